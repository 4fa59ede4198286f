/*
 * Checks the message layer. FillPlaceholders puts numbered arguments into a pattern, EnglishText
 * and MessageText render a Message from the language table, and PluralId picks the singular or
 * plural id. Other tests hold the table to account: each message row carries the same placeholders
 * in all three languages, and each id in kCoreMessages renders with its arguments. A scan of the
 * core's source files and the table's TSV makes sure every id the core names is listed in
 * kCoreMessages.
 */
#include "model/Messages.h"

#include "model/LangTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace rvnp4 {
namespace {

TEST(FillPlaceholders, ArgumentsGoWhereTheirNumbersStand)
{
    // The second argument looks like a placeholder, to show that inserted text is not scanned
    // again.
    const std::vector<std::string> args = {"a", "{1}", "c"};
    const struct {
        const char* pattern;
        const char* expected;
    } cases[] = {
        {"{1} and {3}", "a and c"},
        {"{3}{1}{3}", "cac"},
        {"an argument is not read again: {2}", "an argument is not read again: {1}"},
        {"no argument 4: {4}, none 0: {0}", "no argument 4: {4}, none 0: {0}"},
        {"other braces: {} {x} {1x} {-1} {+1} } {", "other braces: {} {x} {1x} {-1} {+1} } {"},
        {"cut at the end: {1", "cut at the end: {1"},
        {"{{1}}", "{a}"},
        {"", ""},
        {"中文{1}中文", "中文a中文"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        // Only a brace, decimal digits from 1 up to the argument count and a closing brace are
        // replaced. Anything else is copied as is, including {0}, signs and unclosed braces. In
        // {{1}} only the inner mark is replaced.
        EXPECT_EQ(FillPlaceholders(c.pattern, args), c.expected);
    }
    // With no arguments, every mark stays.
    EXPECT_EQ(FillPlaceholders("{1}", {}), "{1}");
}

// The English rows are what the command line and the core print today, composed exactly as they
// compose them; these are the messages whose composition is easy to get wrong.
TEST(Messages, EnglishTextIsWhatTheProgramPrints)
{
    // Each case is checked both through EnglishText and through MessageText with a C-locale
    // language. Nested messages are rendered first and passed in as plain arguments.
    const struct {
        Message message;
        const char* expected;
    } cases[] = {
        {{MessageId::TransferSuccess, {}}, "SUCCESS"},
        {{MessageId::CliReadMany, {"3", "400.00000-480.00000", "", "out.Tvd"}},
         "Read 3 channels, band 400.00000-480.00000 MHz, into out.Tvd."},
        {{MessageId::CliReadOne,
          {"1", "400.00000-480.00000", EnglishText({MessageId::CliOldLayoutNote, {}}), "out.Tvd"}},
         "Read 1 channel, band 400.00000-480.00000 MHz (old-layout radio: channels 1..16 only), into out.Tvd."},
        {{MessageId::CsvDuplexUnknown, {"x"}}, "duplex 'x' is not understood (\"\", +, -, split or off)"},
        {{MessageId::CsvNoteLineSkipped, {"12", EnglishText({MessageId::CsvNoFrequency, {}})}},
         "line 12: skipped: no frequency"},
        {{MessageId::CliPortPermissionDenied, {"port 1 (/dev/ttyUSB0)"}},
         "Cannot open port 1 (/dev/ttyUSB0): permission denied. On Linux, serial ports belong to the 'dialout' "
         "group: run 'sudo usermod -aG dialout $USER', then log out and log in again."},
        {{MessageId::CliDataFileWrongSize, {"a.Tvd", "10", "8930"}},
         "Not a data file: a.Tvd is 10 bytes long, a data file is 8930"},
        {{MessageId::CliAdjustmentFileWrongSize, {"a.tvda", "10", "159"}},
         "Not an adjustment file: a.tvda is 10 bytes long, an adjustment file is 159"},
        {{MessageId::FileCannotOpen, {"/x/a.Tvd", "No such file or directory"}},
         "/x/a.Tvd: cannot open: No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(EnglishText(c.message), c.expected);
        EXPECT_EQ(MessageText(TAppLang("C"), c.message), c.expected);
    }
}

TEST(Messages, TextFollowsTheCurrentLanguage)
{
    const Message message{MessageId::CsvLocationRepeated, {"5", "12"}};
    TAppLang lang("en_US.UTF-8");
    // The language type set by SyncAppLangType (1, 2 or 0 here) decides which text MessageText
    // uses, even though the language object was made from an English locale name.
    SyncAppLangType(lang, 1);
    EXPECT_EQ(MessageText(lang, message), "信道号 5 在第 12 行再次出现，该行取代此行");
    SyncAppLangType(lang, 2);
    EXPECT_EQ(MessageText(lang, message), "信道號 5 在第 12 行再次出現，該行取代此行");
    SyncAppLangType(lang, 0);
    EXPECT_EQ(MessageText(lang, message), "location 5 appears again on line 12, which replaces this row");
    // The command line's English does not depend on the language.
    SyncAppLangType(lang, 1);
    EXPECT_EQ(EnglishText(message), "location 5 appears again on line 12, which replaces this row");
}

// Every message row speaks all three languages with the same arguments.
TEST(Messages, EveryMessageRowHasTheSamePlaceholdersInEachLanguage)
{
    const std::regex placeholder(R"(\{[0-9]+\})");
    // A multiset is used so that a placeholder appearing twice must appear twice in each language,
    // not just once.
    auto marks = [&](std::string_view text) {
        std::multiset<std::string> found;
        const std::string s(text);
        for (auto it = std::sregex_iterator(s.begin(), s.end(), placeholder); it != std::sregex_iterator(); ++it) {
            found.insert(it->str());
        }
        return found;
    };
    TAppLang traditional("C");
    SyncAppLangType(traditional, 2);
    // Only rows from kMainWindowTextCount onward are checked.
    for (std::size_t i = kMainWindowTextCount; i < LangTexts.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        const LangTextRow& row = LangTexts[i];
        EXPECT_FALSE(row.english.empty());
        EXPECT_FALSE(row.simplified.empty());
        EXPECT_EQ(marks(row.simplified), marks(row.english));
        // The row holds English and Simplified text; the Traditional text comes from
        // GetLangTextUtf8 with a language of type 2.
        EXPECT_EQ(marks(GetLangTextUtf8(traditional, static_cast<int>(i))), marks(row.english));
    }
}

// Every message the core produces, with the number of arguments it passes: the path and the
// system's reason of a file failure, a CSV row's values, the line and reason of a CSV note.
struct CoreMessage {
    // The number of arguments the core passes with this id; the render test fills in exactly this
    // many.
    MessageId id;
    std::size_t argCount;
};

// Grouped by the part of the core that uses them; TheCoreMessageListHoldsEveryIdTheCoreNames fails
// when a scanned source names an id that is missing here.
constexpr CoreMessage kCoreMessages[] = {
    // Transfer outcomes
    {MessageId::TransferSuccess, 0},
    {MessageId::CommunicationFalse, 0},
    {MessageId::PasswordError, 0},
    {MessageId::DeviceOldVersion, 0},
    // Data and adjustment files
    {MessageId::FileIsDirectory, 1},
    {MessageId::FileCannotOpen, 2},
    {MessageId::FileReadError, 1},
    {MessageId::FileNotRegular, 1},
    {MessageId::FileReadOnly, 1},
    {MessageId::FileCannotCreateTemporary, 2},
    {MessageId::FileWriteError, 2},
    {MessageId::FileCannotFlush, 2},
    {MessageId::FileCloseError, 2},
    {MessageId::FileCannotReplace, 2},
    {MessageId::UnknownError, 0},
    {MessageId::SaveTargetIsFolder, 0},
    {MessageId::SaveTargetNotRegular, 0},
    {MessageId::SaveTargetReadOnly, 0},
    {MessageId::SaveTargetNoFolder, 1},
    {MessageId::SaveTargetCannotCreate, 2},
    // Configuration file
    {MessageId::IniNotRegular, 1},
    {MessageId::IniTooLarge, 1},
    {MessageId::IniSystemError, 2},
    {MessageId::IniCannotOpen, 1},
    // CSV import: the whole file
    {MessageId::CsvUtf16, 0},
    {MessageId::CsvNotText, 0},
    {MessageId::CsvReadAsGbk, 0},
    {MessageId::CsvNoHeader, 0},
    {MessageId::CsvSemicolons, 0},
    {MessageId::CsvTabs, 0},
    {MessageId::CsvNoLocationOrFrequency, 0},
    {MessageId::CsvBandUnusable, 1},
    {MessageId::CsvQuoteNeverClosed, 1},
    // CSV import: one row, and the frames of a note
    {MessageId::CsvNoLocation, 0},
    {MessageId::CsvLocationNotNumber, 1},
    {MessageId::CsvLocationOutOfRange, 1},
    {MessageId::CsvModeNotSupported, 1},
    {MessageId::CsvRxFreqOutsideBand, 2},
    {MessageId::CsvTxFreqOutsideBand, 2},
    {MessageId::CsvRxFreqOffRaster, 2},
    {MessageId::CsvTxFreqOffRaster, 2},
    {MessageId::CsvFreqNotMhz, 1},
    {MessageId::CsvNoFrequency, 0},
    {MessageId::CsvOffsetNotMhz, 1},
    {MessageId::CsvOffsetTooLarge, 1},
    {MessageId::CsvTxOutOfRange, 0},
    {MessageId::CsvDuplexUnknown, 1},
    {MessageId::CsvTxCtcssInvalid, 1},
    {MessageId::CsvRxCtcssInvalid, 1},
    {MessageId::CsvTxRxCtcssInvalid, 1},
    {MessageId::CsvDcsPolarityInvalid, 1},
    {MessageId::CsvTxDcsInvalid, 1},
    {MessageId::CsvRxDcsInvalid, 1},
    {MessageId::CsvCrossModeNotSupported, 1},
    {MessageId::CsvToneModeNotSupported, 1},
    {MessageId::CsvSkipUnknown, 1},
    {MessageId::CsvPowerUnknown, 1},
    {MessageId::CsvNameCharactersDropped, 1},
    {MessageId::CsvNameCut, 2},
    {MessageId::CsvLocationRepeated, 2},
    {MessageId::CsvNoteLineSkipped, 2},
    {MessageId::CsvNoteLineChanged, 2},
    {MessageId::CsvNoteSkipped, 1},
    {MessageId::CsvNoteChanged, 1},
    // CSV import: encodings, field counts, empty offsets, renumbering and summaries
    {MessageId::CsvOffsetEmpty, 1},
    {MessageId::CsvSplitWithoutTx, 0},
    {MessageId::CsvNotUtf8, 1},
    {MessageId::CsvNotGbk, 1},
    {MessageId::CsvNotUtf8OrGbk, 1},
    {MessageId::CsvTooManyFields, 2},
    {MessageId::CsvNoFreeChannel, 1},
    {MessageId::CsvPlaced, 2},
    {MessageId::CsvNoteLine, 2},
    {MessageId::CsvMoreDuplicateLocations, 1},
    {MessageId::CsvMoreLocationsOutOfRange, 1},
    {MessageId::CsvMoreOutsideBand, 1},
    {MessageId::CsvMoreWithoutFreeChannel, 1},
    {MessageId::CsvMoreSameNote, 1},
    // Adjustment file: values outside the dialog's ranges
    {MessageId::AdjustValueOutOfRange, 3},
    {MessageId::AdjustRangeZeroOr, 1},
    {MessageId::AdjustValuesOutOfRange, 1},
    {MessageId::AdjustMoreOutOfRange, 1},
};

// Each core message, its arguments filled with marked values, reads as a whole sentence in every
// language: every argument in its place, no placeholder left over, no empty text.
TEST(Messages, EveryCoreMessageRendersWithItsArgumentsInEachLanguage)
{
    const std::regex placeholder(R"(\{[0-9]+\})");
    std::vector<TAppLang> languages;
    for (const int language : {0, 1, 2}) {
        TAppLang lang("C");
        SyncAppLangType(lang, language);
        // Each language object is copied into the vector after its type is set.
        languages.push_back(lang);
    }
    for (const CoreMessage& m : kCoreMessages) {
        Message message{m.id, {}};
        // Arguments are numbered markers such as <arg1>, so each is found only if the text uses
        // its own placeholder.
        for (std::size_t n = 1; n <= m.argCount; ++n) message.args.push_back("<arg" + std::to_string(n) + ">");
        for (const TAppLang& lang : languages) {
            SCOPED_TRACE("row " + std::to_string(static_cast<int>(m.id)) + ", language type " +
                         std::to_string(static_cast<int>(lang.langType())));
            const std::string text = MessageText(lang, message);
            EXPECT_FALSE(text.empty());
            // A leftover {n} means the row asks for more arguments than argCount provides.
            EXPECT_FALSE(std::regex_search(text, placeholder)) << text;
            // A missing marker means the row drops an argument the core passes.
            for (const std::string& arg : message.args) EXPECT_NE(text.find(arg), std::string::npos) << text;
        }
    }
}

// The row numbers of the message ids the table's source names.
std::map<std::string, int> MessageIdRows()
{
    // The TSV path is found from where this source file sits, not from the working directory; a
    // file that cannot be opened gives an empty map.
    std::ifstream in(std::filesystem::path(__FILE__).parent_path() / "../../src/model/LangTexts.tsv");
    std::map<std::string, int> rows;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string index;
        std::string id;
        // Each line holds an index, a tab, an id, a tab and more; empty lines, lines starting with
        // '#' and lines with fewer than two fields are skipped.
        if (line.empty() || line[0] == '#' || !std::getline(fields, index, '\t') || !std::getline(fields, id, '\t')) {
            continue;
        }
        // Rows without an id have no MessageId name and are left out; std::stoi throws if the
        // index field is not a number.
        if (!id.empty()) rows[id] = std::stoi(index);
    }
    return rows;
}

// The list above is the whole of what the files, the configuration file, the CSV import and the
// transfer outcomes say: a message id that their sources name and the list lacks is an error.
TEST(Messages, TheCoreMessageListHoldsEveryIdTheCoreNames)
{
    const auto rows = MessageIdRows();
    // An empty map means the TSV could not be read or named no ids.
    ASSERT_FALSE(rows.empty());
    const std::filesystem::path src = std::filesystem::path(__FILE__).parent_path() / "../../src";
    // Captures the name after MessageId::, letters and digits only.
    const std::regex named(R"(MessageId::([A-Za-z0-9]+))");
    std::set<std::string> seen;
    for (const char* file : {"model/RecordFile.cpp", "model/IniFile.cpp", "model/ChirpCsv.cpp", "model/DataFile.cpp",
                             "factory/AdjustmentFile.cpp", "link/TransferKind.h"}) {
        std::ifstream in(src / file);
        // A source file that cannot be opened fails the test at once rather than shrinking the
        // scan.
        ASSERT_TRUE(in) << file;
        std::ostringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (auto it = std::sregex_iterator(source.begin(), source.end(), named); it != std::sregex_iterator(); ++it) {
            seen.insert((*it)[1].str());
        }
    }
    // Requiring at least 40 names guards against a scan that quietly finds too little.
    EXPECT_GE(seen.size(), 40U);
    for (const std::string& name : seen) {
        SCOPED_TRACE(name);
        const auto row = rows.find(name);
        ASSERT_NE(row, rows.end());
        // kCoreMessages holds enum values and the TSV holds names, so they are matched by number.
        // The test relies on each id's value being its row index in the table.
        EXPECT_TRUE(std::any_of(std::begin(kCoreMessages), std::end(kCoreMessages),
                                [&](const CoreMessage& m) { return static_cast<int>(m.id) == row->second; }));
    }
}

TEST(Messages, PluralIdPicksOneOnlyForOne)
{
    EXPECT_EQ(PluralId(1, MessageId::CliExportedOne, MessageId::CliExportedMany), MessageId::CliExportedOne);
    // Zero takes the plural id too.
    for (const std::size_t count : {0U, 2U, 99U}) {
        EXPECT_EQ(PluralId(count, MessageId::CliExportedOne, MessageId::CliExportedMany), MessageId::CliExportedMany);
    }
}

TEST(Messages, IdOutsideTheTableGivesNoText)
{
    // kLangTextCount is one past the last row, so this is the first id with no row.
    const Message message{static_cast<MessageId>(kLangTextCount), {"x"}};
    EXPECT_EQ(EnglishText(message), "");
    EXPECT_EQ(MessageText(TAppLang("C"), message), "");
}

}  // namespace
}  // namespace rvnp4
