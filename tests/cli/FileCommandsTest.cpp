// End-to-end tests of the file commands: the built rvnp4-cli runs on files in a temporary folder.

#include "support/ProgramRun.h"

#include <gtest/gtest.h>


#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace rvnp4::test {
namespace {

namespace fs = std::filesystem;

// A strict JSON reader that only checks the grammar: nesting, commas, string escapes, literals.
class JsonChecker {
public:
    // Keeps a view of the text, not a copy, so the string passed in must outlive the checker;
    // m_pos starts at 0 and is never reset, so each checker makes one pass.
    explicit JsonChecker(std::string_view text) : m_text(text) {}

    // Succeeds only if exactly one value, with optional whitespace around it, covers the whole
    // text; for "{} x" the value ends early, m_pos stays short of the size, and the result is
    // false.
    bool valid()
    {
        skipSpace();
        if (!value(0)) return false;
        skipSpace();
        return m_pos == m_text.size();
    }

private:
    // Chooses the parser from the first character. The depth limit of 64 bounds the recursion, so
    // very deep nesting fails instead of using up the stack.
    bool value(int depth)
    {
        if (depth > 64 || m_pos >= m_text.size()) return false;
        const char c = m_text[m_pos];
        if (c == '{') return container('}', depth, true);
        if (c == '[') return container(']', depth, false);
        if (c == '"') return string();
        if (c == '-' || (c >= '0' && c <= '9')) return number();
        // Literals are matched as prefixes, so "nullx" consumes "null" and leaves 'x' for the
        // caller to reject.
        for (const std::string_view literal : {"true", "false", "null"}) {
            if (m_text.substr(m_pos, literal.size()) == literal) {
                m_pos += literal.size();
                return true;
            }
        }
        return false;
    }

    // Objects and arrays share this loop; for objects, each value needs a string key and a colon
    // before it. An empty container closes at once. Otherwise each value must be followed by a
    // comma or the closing character, so "[1,]" fails because value() then sees ']'.
    bool container(char close, int depth, bool object)
    {
        // Steps over the opening brace or bracket that value() has already seen.
        ++m_pos;
        skipSpace();
        if (peek() == close) {
            ++m_pos;
            return true;
        }
        while (true) {
            skipSpace();
            if (object) {
                // peek() gives '\0' at the end of the text, so a truncated object fails here
                // instead of reading past the end.
                if (peek() != '"' || !string()) return false;
                skipSpace();
                if (peek() != ':') return false;
                ++m_pos;
                skipSpace();
            }
            if (!value(depth + 1)) return false;
            skipSpace();
            if (peek() == ',') {
                ++m_pos;
                continue;
            }
            if (peek() != close) return false;
            ++m_pos;
            return true;
        }
    }

    // Starts with m_pos on the opening quote. It returns true after it consumes the closing quote
    // and false if the text ends first.
    bool string()
    {
        ++m_pos;
        while (m_pos < m_text.size()) {
            const auto c = static_cast<unsigned char>(m_text[m_pos++]);
            if (c == '"') return true;
            if (c < 0x20) return false;  // control characters must be escaped
            if (c == '\\') {
                if (m_pos >= m_text.size()) return false;
                const char e = m_text[m_pos++];
                if (e == 'u') {
                    for (int i = 0; i < 4; ++i) {
                        if (m_pos >= m_text.size() || !std::isxdigit(static_cast<unsigned char>(m_text[m_pos++])))
                            return false;
                    }
                } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
                    // An escape letter outside the JSON set, such as \x, is rejected.
                    return false;
                }
            }
        }
        return false;
    }

    // Accepts an optional minus and then a run of digits. For "-12", m_pos moves 3 and the last
    // character is '2', so the result is true. A lone "-" moves 1 but ends on '-', so the result
    // is false.
    bool number()
    {
        const std::size_t start = m_pos;
        if (peek() == '-') ++m_pos;
        while (m_pos < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_pos]))) ++m_pos;
        return m_pos > start && std::isdigit(static_cast<unsigned char>(m_text[m_pos - 1]));
    }

    // Gives '\0' past the end so callers can compare without a bounds check; '\0' never equals a
    // close character, quote, colon or comma.
    char peek() const { return m_pos < m_text.size() ? m_text[m_pos] : '\0'; }
    // Skips only the four JSON whitespace characters.
    void skipSpace()
    {
        while (m_pos < m_text.size() && std::string_view(" \t\r\n").find(m_text[m_pos]) != std::string_view::npos)
            ++m_pos;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
};

// The CSV header row that import-csv reads and export-csv writes, with CRLF line ends; the tests
// put it before their data rows.
constexpr const char* kHeader =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
    "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n";

// Creates a data file with an explicit band, checks its fixed size, and checks that show prints
// the band with five decimals and the defaults of an empty file.
TEST(FileCommands, NewMakesADataFileThatShowDescribes)
{
    TempDir dir;
    const ProgramRun created = RunCli(dir, {"new", "--out", dir / "new.Tvd", "--band", "136.5-174"});
    ASSERT_EQ(created.status, 0) << created.err;
    EXPECT_EQ(created.lastErrLine(), "SUCCESS");
    // Every new data file in these tests is 8930 bytes; the usage-error test checks the same size
    // again.
    EXPECT_EQ(fs::file_size(dir / "new.Tvd"), 8930U);

    const ProgramRun shown = RunCli(dir, {"show", dir / "new.Tvd"});
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(shown.lastErrLine(), "SUCCESS");
    for (const char* line : {"Band: 136.50000-174.00000 MHz", "Channels in use: 0", "Squelch level: 5",
                             "TOT: 180 s", "VOX: off", "Alarm code: 60 Hz", "ANI code: (empty)",
                             "Side key (key 1), short press: Monitor Momentary"}) {
        EXPECT_NE(shown.out.find(line), std::string::npos) << line << "\n" << shown.out;
    }
}

TEST(FileCommands, ImportThenExportGivesTheSameCsvAndReportsChangedRows)
{
    TempDir dir;
    // Row 2 has a quoted name holding a comma and a doubled quote. Rows 7 and 8 are meant to be
    // skipped: one has a frequency outside the default band and one uses AM mode.
    const std::string csv = std::string(kHeader) +
                            "1,Home,438.500000,-,7.600000,TSQL,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,\r\n"
                            "2,\"a,\"\"b\",446.006250,,0.000000,Cross,88.5,88.5,023,NR,754,Tone->DTCS,NFM,6.25,S,Low,,,,,\r\n"
                            "7,Far,145.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,\r\n"
                            "8,Air,440.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,AM,5.00,,High,,,,,\r\n";
    WriteText(dir / "in.csv", csv);

    // Rows were skipped: the file is written, and the status says so.
    const ProgramRun imported = RunCli(dir, {"import-csv", dir / "in.csv", "--out", dir / "a.Tvd"});
    // Status 4 means the file was written but some rows were skipped, as opposed to 0 for an
    // import with no problems.
    ASSERT_EQ(imported.status, 4) << imported.err;
    EXPECT_EQ(imported.lastErrLine(),
              "Imported 2 channels from " + (dir / "in.csv").string() + " into " + (dir / "a.Tvd").string() +
                  ", skipped 2 rows");
    EXPECT_NE(imported.err.find("line 4: skipped: RX frequency 145.000000 MHz is outside the band"), std::string::npos)
        << imported.err;
    EXPECT_NE(imported.err.find("line 5: skipped: mode AM"), std::string::npos) << imported.err;

    const ProgramRun exported = RunCli(dir, {"export-csv", dir / "a.Tvd", "--out", dir / "a.csv"});
    ASSERT_EQ(exported.status, 0) << exported.err;
    const std::string first = ReadText(dir / "a.csv");
    // The export must rebuild the quoted field, with its escaped quote, and keep the cross-mode
    // fields exactly.
    EXPECT_NE(first.find("2,\"a,\"\"b\",446.006250,,0.000000,Cross,88.5,88.5,023,NR,754,Tone->DTCS,NFM,6.25,S,Low"),
              std::string::npos)
        << first;

    // The export, imported over the data file and exported again, is the same file.
    const ProgramRun again = RunCli(dir, {"import-csv", dir / "a.csv", "--out", dir / "b.Tvd", "--base", dir / "a.Tvd"});
    ASSERT_EQ(again.status, 0) << again.err;
    ASSERT_EQ(RunCli(dir, {"export-csv", dir / "b.Tvd", "--out", dir / "b.csv"}).status, 0);
    EXPECT_EQ(ReadText(dir / "b.csv"), first);
    EXPECT_EQ(ReadText(dir / "b.Tvd"), ReadText(dir / "a.Tvd"));
}

TEST(FileCommands, UsageErrorsExitWith64)
{
    TempDir dir;
    ASSERT_EQ(RunCli(dir, {"new", "--out", dir / "ok.Tvd"}).status, 0);
    // Each case has bad arguments: none, an unknown command, a missing --out, bad --band values,
    // an extra path, an unknown flag, a flag without its value, or an export onto its own input.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"new"},
        {"new", "--out", dir / "x.Tvd", "--band", "480-400"},
        {"new", "--out", dir / "x.Tvd", "--band", "400"},
        {"new", "--out", dir / "x.Tvd", "--band", "100-480"},
        {"show"},
        {"show", dir / "ok.Tvd", dir / "ok.Tvd"},
        {"show", dir / "ok.Tvd", "--colour"},
        {"export-csv", dir / "ok.Tvd"},
        {"import-csv", dir / "in.csv", "--out"},
        {"export-csv", dir / "ok.Tvd", "--out", dir / "ok.Tvd"},
    };
    for (const auto& args : cases) {
        std::string label;
        // Joins the arguments into a trace label so a failure names its case.
        for (const auto& a : args) label += a + " ";
        SCOPED_TRACE(label);
        const ProgramRun run = RunCli(dir, args);
        EXPECT_EQ(run.status, 64);
        // rfind at position 0 checks that the last stderr line starts with the prefix.
        EXPECT_EQ(run.lastErrLine().rfind("Usage error: ", 0), 0U) << run.err;
    }
    // None of the rejected new commands may create x.Tvd, so usage errors stop the run before any
    // write.
    EXPECT_FALSE(fs::exists(dir / "x.Tvd"));
    EXPECT_EQ(fs::file_size(dir / "ok.Tvd"), 8930U);  // not overwritten by its own export
}

TEST(FileCommands, UnreadableInputExitsWith65AndWritesNothing)
{
    TempDir dir;
    ASSERT_EQ(RunCli(dir, {"new", "--out", dir / "ok.Tvd"}).status, 0);
    // A 100-byte file is much shorter than the 8930-byte data file, and show must report its
    // length.
    WriteText(dir / "short.Tvd", std::string(100, '\x5A'));
    WriteText(dir / "semicolon.csv", "Location;Name;Frequency\n1;A;440.000000\n");
    // The length 13 is given explicitly because the literal holds a NUL byte, which would
    // otherwise end the string early.
    WriteText(dir / "garbage.csv", std::string("\x7F" "ELF\x02\x01\x01\x00 junk", 13));
    const struct {
        std::vector<std::string> args;
        const char* messageHas;
    } cases[] = {
        {{"show", dir / "missing.Tvd"}, "missing.Tvd: no such file"},
        {{"show", dir / "short.Tvd"}, "is 100 bytes long"},
        {{"export-csv", dir / "short.Tvd", "--out", dir / "out.csv"}, "Not a data file"},
        {{"import-csv", dir / "missing.csv", "--out", dir / "out.Tvd"}, "missing.csv: no such file"},
        {{"import-csv", dir / "semicolon.csv", "--out", dir / "out.Tvd"}, "semicolons"},
        {{"import-csv", dir / "garbage.csv", "--out", dir / "out.Tvd"}, "not a text file"},
        {{"import-csv", dir / "semicolon.csv", "--out", dir / "out.Tvd", "--base", dir / "short.Tvd"}, "Not a data file"},
    };
    for (const auto& c : cases) {
        // args[1] is the input path, which names the case in the trace.
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        const ProgramRun run = RunCli(dir, c.args);
        EXPECT_EQ(run.status, 65);
        EXPECT_NE(run.lastErrLine().find(c.messageHas), std::string::npos) << run.err;
    }
    // Every case fails before it writes, so neither output path may exist afterward.
    EXPECT_FALSE(fs::exists(dir / "out.csv"));
    EXPECT_FALSE(fs::exists(dir / "out.Tvd"));
}

// What the core reports (a file that cannot be written, a CSV file that is no channel list, the
// notes of an import) ends the run word for word as it always has.
TEST(FileCommands, CoreMessagesArePrintedWordForWord)
{
    TempDir dir;
    ASSERT_EQ(RunCli(dir, {"new", "--out", dir / "ok.Tvd"}).status, 0);
    const std::string readOnly = dir / "read-only.Tvd";
    WriteText(readOnly, "keep");
    // Removes every write bit, so new --force, which would overwrite the file, must fail with 73
    // and the read-only message.
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::create_directory(dir / "folder");
    const std::string quote = dir / "quote.csv";
    // The quote opened in row 2 is still open at the end of the file.
    WriteText(quote, std::string(kHeader) + "1,\"open,440.000000\r\n");
    const std::string utf16 = dir / "utf16.csv";
    // The length is explicit because the bytes hold NULs; the file starts with a UTF-16 byte order
    // mark, which the expected message names.
    WriteText(utf16, std::string("\xFF\xFEL\0o\0", 6));
    const struct {
        std::vector<std::string> args;
        int status;
        std::string lastLine;
    } cases[] = {
        {{"new", "--out", readOnly, "--force"}, 73, "Cannot write " + readOnly + ": the file is read-only"},
        {{"export-csv", dir / "ok.Tvd", "--out", dir / "folder"}, 73,
         "Cannot write " + (dir / "folder").string() + ": it is a folder"},
        {{"import-csv", quote, "--out", dir / "x.Tvd"}, 65,
         "Cannot import " + quote + ": a quoted field that starts on line 2 is never closed"},
        {{"import-csv", utf16, "--out", dir / "x.Tvd"}, 65,
         "Cannot import " + utf16 + ": the file is UTF-16 text; save it as UTF-8 CSV"},
    };
    // Each case compares the whole last stderr line with its status, so any change to the wording
    // fails the test.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lastLine);
        const ProgramRun run = RunCli(dir, c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.lastErrLine(), c.lastLine) << run.err;
    }

    // A GBK file from a spreadsheet, with a row that is changed and one that is skipped: refused as
    // UTF-8, naming the line and the way to read it, and imported with --encoding gbk.
    const std::string gbk = dir / "gbk.csv";
    // Row 1 has a name that is not UTF-8 and a skip value of 'Q'; row 2 uses AM mode.
    WriteText(gbk, std::string(kHeader) +
                       "1,\xD6\xD0,440.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,Q,High,,,,,\r\n"
                       "2,,440.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,AM,5.00,,High,,,,,\r\n");
    const ProgramRun asUtf8 = RunCli(dir, {"import-csv", gbk, "--out", dir / "gbk.Tvd"});
    EXPECT_EQ(asUtf8.status, 65);
    // The whole stderr is compared, so a UTF-8 refusal must print this single line and no notes
    // for single rows.
    EXPECT_EQ(asUtf8.err, "Cannot import " + gbk +
                              ": line 2 is not UTF-8 \xE2\x80\x94 is the file GBK? Give --encoding gbk to read a GBK file.\n");
    EXPECT_FALSE(fs::exists(dir / "gbk.Tvd"));
    // With --encoding gbk the file is read: row 1 is kept with a note and row 2 is skipped, which
    // gives status 4.
    const ProgramRun imported = RunCli(dir, {"import-csv", gbk, "--out", dir / "gbk.Tvd", "--encoding", "gbk"});
    EXPECT_EQ(imported.status, 4);
    EXPECT_EQ(imported.err, gbk + ": line 2: changed: skip 'Q' is not understood; the channel stays in the scan list\n" +
                                gbk + ": line 3: skipped: mode AM is not supported (FM or NFM only)\n" +
                                "Imported 1 channel from " + gbk + " into " + (dir / "gbk.Tvd").string() +
                                ", skipped 1 row\n");
    const ProgramRun shown = RunCli(dir, {"show", dir / "gbk.Tvd"});
    // show must print the converted name as UTF-8 followed by a newline.
    EXPECT_NE(shown.out.find("\xE4\xB8\xAD\n"), std::string::npos) << shown.out;
}

TEST(FileCommands, ShowWordsEveryStoredValueIncludingOnesNoListHolds)
{
    TempDir dir;
    ASSERT_EQ(RunCli(dir, {"new", "--out", dir / "a.Tvd"}).status, 0);
    std::string bytes = ReadText(dir / "a.Tvd");
    const struct {
        std::size_t offset;
        unsigned char value;
    } patches[] = {
        {8718, 3},           // voice prompt: no such item
        {8746, 181},         // TOT between two steps
        {8790, 7},           // group code that is no DTMF digit
        {8779, 2},           // DTMF encode mode "End"
        {8828, 2},           // remote status
        {8873, 0},           // side key short press: a long-press function
        {8875, 26},          // function key short press: a short-press function
        {8876, 99},          // no function at all
        {8840, 16}, {8850, 1},  // ANI: one byte that is no digit code
    };
    // Each patch overwrites one byte of a new file with a value that the known lists lack or that
    // falls between their steps.
    for (const auto& p : patches) bytes[p.offset] = static_cast<char>(p.value);
    WriteText(dir / "a.Tvd", bytes);

    const ProgramRun shown = RunCli(dir, {"show", dir / "a.Tvd"});
    ASSERT_EQ(shown.status, 0) << shown.err;
    // show must print such values as "unknown (n)", "code n", "?" or the exact seconds instead of
    // failing, and it must still word the values it knows.
    for (const char* line : {"Voice prompt: unknown (3)\n", "TOT: 181 s\n", "Group code: unknown (7)\n",
                             "PTT ID send mode: End\n", "Status: Remote Stun\n",
                             "Side key (key 1), short press: Unassigned\n", "Func key (key 2), short press: Flashlight\n",
                             "Key 2, long press: code 99\n", "ANI code: ?\n", "Squelch mode: DTMF and CTC/DCS\n"}) {
        EXPECT_NE(shown.out.find(line), std::string::npos) << line << shown.out;
    }
}

TEST(FileCommands, ImportRefusesABaseFileWhoseBandNoRadioCovers)
{
    TempDir dir;
    ASSERT_EQ(RunCli(dir, {"new", "--out", dir / "base.Tvd"}).status, 0);
    // Band minimum 1 kHz (bytes 8894..8897, little-endian): below one raster step, so a clamped
    // frequency would be stored as a channel at 0 Hz that no export could import again.
    std::string base = ReadText(dir / "base.Tvd");
    // Writes the band-minimum value from the comment above into its four bytes.
    base.replace(8894, 4, std::string("\xE8\x03\x00\x00", 4));
    WriteText(dir / "base.Tvd", base);
    WriteText(dir / "in.csv", std::string(kHeader) +
                                  "1,,0.001000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,\r\n");

    // The base must be refused before any row is imported, so the output file never appears.
    const ProgramRun run = RunCli(dir, {"import-csv", dir / "in.csv", "--out", dir / "out.Tvd", "--base", dir / "base.Tvd"});
    EXPECT_EQ(run.status, 65);
    EXPECT_NE(run.lastErrLine().find("holds the band 000.00100-480.00000 MHz, which no radio covers"), std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(dir / "out.Tvd"));
}

TEST(FileCommands, AnOutputThatCannotBeWrittenIsNoSuccess)
{
    TempDir dir;
    // The parent folder does not exist, so the write fails and the status is 73.
    const ProgramRun run = RunCli(dir, {"new", "--out", dir / "no-such-folder/new.Tvd"});
    EXPECT_EQ(run.status, 73);
    EXPECT_NE(run.lastErrLine().find("Cannot write"), std::string::npos) << run.err;

    // What show prints is its result: standard output on a full disk is no success either.
    ASSERT_EQ(RunCli(dir, {"new", "--out", dir / "ok.Tvd"}).status, 0);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"show", dir / "ok.Tvd"}, std::vector<std::string>{"show", dir / "ok.Tvd", "--json"}}) {
        SCOPED_TRACE(args.back());
        // /dev/full opens normally but every write to it fails with ENOSPC, so the program's
        // standard output can never be written.
        const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
        // Stderr goes to a real file so its text can be read after the child exits.
        const int err = ::open((dir / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(full, 0);
        ASSERT_GE(err, 0);
        // Spawns the program itself instead of calling RunCli, so standard output can point to
        // /dev/full.
        std::vector<std::string> argv{Program("rvnp4-cli")};
        argv.insert(argv.end(), args.begin(), args.end());
        ProgramRun shown;
        {
            // Scoped so the Child object is destroyed before the descriptors are closed and
            // err.txt is read.
            Child child;
            ASSERT_TRUE(child.spawn(argv, full, err));
            // Waits up to 60 seconds for the exit status.
            shown.status = child.wait(std::chrono::seconds(60));
        }
        ::close(full);
        ::close(err);
        shown.err = ReadText(dir / "err.txt");
        // Text output and JSON output must both report the failed write with status 73, never as
        // success.
        EXPECT_EQ(shown.status, 73) << shown.err;
        EXPECT_EQ(shown.lastErrLine().rfind("Cannot write the output", 0), 0U) << shown.err;
    }
}

TEST(FileCommands, ShowPrintsOffForTheTxOfAReceiveOnlyChannel)
{
    TempDir dir;
    WriteText(dir / "in.csv", std::string(kHeader) +
                                  "5,WX,440.000000,off,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,\r\n");
    ASSERT_EQ(RunCli(dir, {"import-csv", dir / "in.csv", "--out", dir / "a.Tvd"}).status, 0);
    const ProgramRun shown = RunCli(dir, {"show", dir / "a.Tvd"});
    // The regex accepts the channel number with or without a leading zero and any run of spaces,
    // and it requires Off in the TX column after 440.00000.
    EXPECT_TRUE(std::regex_search(shown.out, std::regex(R"(\n0?5 +440\.00000 +Off )"))) << shown.out;
}

TEST(FileCommands, ShowJsonIsValidJsonWithEscapedNames)
{
    TempDir dir;
    // After CSV unescaping, row 3's name is q, a quote, a backslash and a space, and row 3 uses
    // DTCS. Row 4's name is multibyte UTF-8.
    WriteText(dir / "in.csv", std::string(kHeader) +
                                  "3,\"q\"\"\\ \",440.000000,,0.000000,DTCS,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,"
                                  "High,,,,,\r\n"
                                  "4,\xE4\xB8\xAD\xE6\x96\x87,440.100000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,"
                                  "5.00,,High,,,,,\r\n");
    ASSERT_EQ(RunCli(dir, {"import-csv", dir / "in.csv", "--out", dir / "a.Tvd"}).status, 0);

    const ProgramRun run = RunCli(dir, {"show", dir / "a.Tvd", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.lastErrLine(), "SUCCESS");
    // The grammar check finds unescaped quotes or control characters that a plain find() would
    // miss.
    EXPECT_TRUE(JsonChecker(run.out).valid()) << run.out;
    // The quote and the backslash in the name must both appear escaped in the JSON.
    EXPECT_NE(run.out.find("\"name\": \"q\\\"\\\\ \""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"name\": \"\xE4\xB8\xAD\xE6\x96\x87\""), std::string::npos);
    EXPECT_NE(run.out.find("\"schema\": \"rvnp4-show/1\""), std::string::npos);
    // D023N is the tone text expected for row 3's DTCS setting with code 023 and polarity NN.
    EXPECT_NE(run.out.find("\"text\": \"D023N\""), std::string::npos);
    EXPECT_NE(run.out.find("\"totSeconds\": 180"), std::string::npos);
}

}  // namespace
}  // namespace rvnp4::test
