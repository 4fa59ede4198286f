/*
 * Checks IniFile, which parses configuration text into sections and keys, reads typed values with
 * fallbacks, and edits entries while keeping every other line byte for byte. Lookups ignore case
 * and the spaces around section and key names. Setters refuse names the format cannot hold and
 * turn line breaks in values into spaces. The disk tests load and save in a per-process temporary
 * directory and check the load status for missing, non-regular, oversized and empty files.
 */
#include "model/IniFile.h"

#include "support/MessagePrinter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include <unistd.h>

namespace rvnp4 {
namespace {

namespace fs = std::filesystem;

// A configuration file as another program or a hand edit might leave it: byte-order mark, CRLF,
// comments of both kinds, spaces around '=', a key above every section, lines that are no
// entry, quoted values, a section that appears twice.
const std::string kMessyFile =
    "\xEF\xBB\xBF; written by hand\r\n"
    "orphan=1\r\n"
    "[config]\r\n"
    "Port=3\r\n"
    "  AutoSeachPort = 0  \r\n"
    "# another comment\r\n"
    "this line is no entry\r\n"
    "[broken\r\n"
    "=no key\r\n"
    "Language=\r\n"
    "\r\n"
    "[ Band ]\r\n"
    "band Selete=2\r\n"
    "band-1 min = 136000000\r\n"
    "[chs]\r\n"
    "AppName=\" \"\r\n"
    "Company='Acme'\r\n"
    "Note=a ; not a comment\r\n"
    "[CONFIG]\r\n"
    "Extra=7\r\n";

TEST(IniFile, LooksUpSectionsAndKeysTheWayWindowsDoes)
{
    // The unclosed "[broken" line is no header, so Language below it still belongs to [config];
    // the orphan key before the first header belongs to no section.
    const IniFile ini = IniFile::parse(kMessyFile);
    struct Case {
        const char* section;
        const char* key;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"config", "Port", "3"},
        {"CONFIG", "port", "3"},
        {"config", "autoseachport", "0"},
        {"config", "Language", ""},  // present but empty
        {"config", "Extra", "7"},    // from the second copy of the section
        {"Band", "BAND SELETE", "2"},
        {"band", "band-1 min", "136000000"},
        {"chs", "AppName", " "},
        {"chs", "Company", "Acme"},
        {"chs", "Note", "a ; not a comment"},
        {"", "orphan", std::nullopt},  // above every section: belongs to none
        {"config", "orphan", std::nullopt},
        {"config", "this line is no entry", std::nullopt},
        {"config", "", std::nullopt},
        {"config", "Missing", std::nullopt},
        {"Missing", "Port", std::nullopt},
        {"broken", "Language", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + " / " + c.key);
        EXPECT_EQ(ini.value(c.section, c.key), c.expected);
        // hasKey must agree with value: it is true exactly when a value, even an empty one, is
        // found.
        EXPECT_EQ(ini.hasKey(c.section, c.key), c.expected.has_value());
    }
    EXPECT_TRUE(ini.hasSection("band"));
    EXPECT_FALSE(ini.hasSection("broken"));
    // Untouched, the text comes back byte for byte.
    EXPECT_EQ(ini.text(), kMessyFile);
}

// getInt accepts a sign, surrounding spaces and a 0x prefix, but not trailing text or decimals.
// getUInt32 rejects negatives and takes values up to 4294967295. getBool reads true or false in
// any case and otherwise any number it can read, with nonzero meaning true; the 23-digit value is
// too big even for that and falls back.
TEST(IniFile, TypedReadsFallBackOnAnythingTheyCannotRead)
{
    struct Case {
        const char* line;  // the entry line, or "" for a missing key
        std::optional<int> asInt;
        std::optional<std::uint32_t> asUInt32;
        std::optional<bool> asBool;
    };
    const Case cases[] = {
        {"k=12", 12, 12U, true},
        {"k= -5 ", -5, std::nullopt, true},
        {"k=+7", 7, 7U, true},
        {"k=0", 0, 0U, false},
        {"k=0x1F", 31, 31U, true},
        {"k=480000000", 480000000, 480000000U, true},
        {"k=4294967295", std::nullopt, 4294967295U, true},
        {"k=4294967296", std::nullopt, std::nullopt, true},
        {"k=99999999999999999999999", std::nullopt, std::nullopt, std::nullopt},
        {"k=TRUE", std::nullopt, std::nullopt, true},
        {"k=false", std::nullopt, std::nullopt, false},
        {"k=yes", std::nullopt, std::nullopt, std::nullopt},
        {"k=12abc", std::nullopt, std::nullopt, std::nullopt},
        {"k=1.5", std::nullopt, std::nullopt, std::nullopt},
        {"k=-", std::nullopt, std::nullopt, std::nullopt},
        {"k=0x", std::nullopt, std::nullopt, std::nullopt},
        {"k=", std::nullopt, std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Each case gets a file of its own with the entry under [s]; an empty line string leaves
        // the key missing.
        const IniFile ini = IniFile::parse(std::string("[s]\n") + c.line + "\n");
        // Two different fallbacks tell a read value from a fallback.
        EXPECT_EQ(ini.getInt("s", "k", 42), c.asInt.value_or(42));
        EXPECT_EQ(ini.getInt("s", "k", -42), c.asInt.value_or(-42));
        EXPECT_EQ(ini.getUInt32("s", "k", 42U), c.asUInt32.value_or(42U));
        EXPECT_EQ(ini.getUInt32("s", "k", 43U), c.asUInt32.value_or(43U));
        EXPECT_EQ(ini.getBool("s", "k", true), c.asBool.value_or(true));
        EXPECT_EQ(ini.getBool("s", "k", false), c.asBool.value_or(false));
    }
    // A default-constructed IniFile has no entries, so every read falls back.
    const IniFile empty;
    EXPECT_EQ(empty.getString("config", "Port", "fallback"), "fallback");
}

TEST(IniFile, SettingKeepsEveryOtherLineAsItWas)
{
    IniFile ini = IniFile::parse(kMessyFile);
    EXPECT_TRUE(ini.setBool("Config", "AUTOSEACHPORT", true));       // in place, spacing kept
    EXPECT_TRUE(ini.setInt("config", "Extra", -1));                  // in the second copy
    EXPECT_TRUE(ini.setInt("config", "Language", 0));                // empty value filled
    EXPECT_TRUE(ini.setInt("band", "band max", 480000000));          // new key after the last one
    // A value of one space is written inside double quotes, so reading, which strips one pair of
    // quotes, gives the space back.
    EXPECT_TRUE(ini.setString("eng", "AppName", " "));               // new section at the end
    // A value already in quotes gets another pair for the same reason, and reads back unchanged.
    EXPECT_TRUE(ini.setString("eng", "Company", "\"quoted\""));

    // Changed values stay in place, and the old trailing spaces after AutoSeachPort's value are
    // gone. The new key follows band-1 min as the last entry of [ Band ], and the new section
    // comes after a blank line. Every added line uses the file's CRLF endings.
    const std::string expected =
        "\xEF\xBB\xBF; written by hand\r\n"
        "orphan=1\r\n"
        "[config]\r\n"
        "Port=3\r\n"
        "  AutoSeachPort = 1\r\n"
        "# another comment\r\n"
        "this line is no entry\r\n"
        "[broken\r\n"
        "=no key\r\n"
        "Language=0\r\n"
        "\r\n"
        "[ Band ]\r\n"
        "band Selete=2\r\n"
        "band-1 min = 136000000\r\n"
        "band max=480000000\r\n"
        "[chs]\r\n"
        "AppName=\" \"\r\n"
        "Company='Acme'\r\n"
        "Note=a ; not a comment\r\n"
        "[CONFIG]\r\n"
        "Extra=-1\r\n"
        "\r\n"
        "[eng]\r\n"
        "AppName=\" \"\r\n"
        "Company=\"\"quoted\"\"\r\n";
    EXPECT_EQ(ini.text(), expected);
    EXPECT_EQ(ini.getString("eng", "AppName", "x"), " ");
    EXPECT_EQ(ini.getString("eng", "Company", "x"), "\"quoted\"");
}

TEST(IniFile, NewFileIsPlainLinesWithLf)
{
    IniFile ini;
    ini.setInt("config", "Port", 1);
    ini.setBool("config", "AutoSeachPort", false);
    ini.setString("Band", "band Selete", "4");
    // A new file gets LF endings, no blank line before its first section, and a blank line between
    // the two sections.
    EXPECT_EQ(ini.text(), "[config]\nPort=1\nAutoSeachPort=0\n\n[Band]\nband Selete=4\n");
}

TEST(IniFile, RefusesNamesTheFileCannotHoldAndFlattensLineBreaksInValues)
{
    IniFile ini = IniFile::parse("[s]\nk=1\n");
    const std::string before = ini.text();
    // Refused names are empty keys, keys holding '=', keys starting with '[', ';', '#' or a space,
    // names with line breaks, sections holding ']' and sections starting with a space.
    const std::pair<const char*, const char*> refused[] = {
        {"s", ""}, {"s", "a=b"}, {"s", "[x"}, {"s", ";x"}, {"s", "#x"}, {"s", " k"}, {"s", "k\nj=2"},
        {"a]b", "k"}, {"s\n[t", "k"}, {" s", "k"},
    };
    for (const auto& [section, key] : refused) {
        SCOPED_TRACE(std::string(section) + " / " + key);
        EXPECT_FALSE(ini.setString(section, key, "v"));
    }
    // The refused calls leave the text unchanged.
    EXPECT_EQ(ini.text(), before);

    // A value cannot start a new line and so cannot smuggle in a key or section.
    EXPECT_TRUE(ini.setString("s", "k", "a\r\n[t]\nj=2"));
    // Each CR and each LF becomes one space, so the CRLF pair gives two spaces.
    EXPECT_EQ(ini.getString("s", "k", ""), "a  [t] j=2");
    EXPECT_FALSE(ini.hasSection("t"));
    // Bytes that are not ASCII (GBK text) pass through unchanged.
    EXPECT_TRUE(ini.setString("chs", "AppName", "\xD6\xD0\xCE\xC4"));
    // Parsing the text again shows the GBK bytes stored as given.
    EXPECT_EQ(IniFile::parse(ini.text()).getString("chs", "AppName", ""), "\xD6\xD0\xCE\xC4");
}

class IniFileOnDisk : public ::testing::Test {
protected:
    // The directory name carries the process id so that test processes running at the same time
    // don't share it; TearDown removes it with all its files.
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("rvnp4-ini-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Binary mode keeps the CRLF line endings unchanged for the comparison.
    static std::string ReadAll(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    fs::path m_dir;
};

TEST_F(IniFileOnDisk, SaveAndReloadKeepsUnrelatedLines)
{
    const fs::path path = m_dir / "_config.ini";
    std::ofstream(path, std::ios::binary) << kMessyFile;

    IniLoadResult loaded = IniFile::load(path);
    ASSERT_EQ(loaded.status, IniLoadStatus::Loaded) << EnglishText(loaded.error);
    loaded.ini.setInt("config", "Port", 5);
    ASSERT_TRUE(loaded.ini.save(path).ok);

    std::string expected = kMessyFile;
    // Only the six characters of Port=3 change; the rest of the messy file must survive the save.
    expected.replace(expected.find("Port=3"), 6, "Port=5");
    EXPECT_EQ(ReadAll(path), expected);
    const IniLoadResult reloaded = IniFile::load(path);
    ASSERT_EQ(reloaded.status, IniLoadStatus::Loaded);
    EXPECT_EQ(reloaded.ini.getInt("config", "Port", 1), 5);
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator{}), 1)
        << "no temporary file is left beside the configuration";
}

TEST_F(IniFileOnDisk, LoadTellsAMissingFileFromAnUnreadableOne)
{
    // A path that does not exist is Missing, not Unreadable.
    EXPECT_EQ(IniFile::load(m_dir / "_config.ini").status, IniLoadStatus::Missing);

    // A directory loads as Unreadable, with the path as the message's one argument.
    const IniLoadResult directory = IniFile::load(m_dir);
    EXPECT_EQ(directory.status, IniLoadStatus::Unreadable);
    EXPECT_EQ(directory.error, (Message{MessageId::IniNotRegular, {m_dir.string()}}));

    const fs::path huge = m_dir / "huge.ini";
    // One byte over kMaxFileBytes is enough for the file to be refused.
    std::ofstream(huge, std::ios::binary) << std::string(IniFile::kMaxFileBytes + 1, 'x');
    const IniLoadResult tooLarge = IniFile::load(huge);
    EXPECT_EQ(tooLarge.status, IniLoadStatus::Unreadable);
    EXPECT_EQ(tooLarge.error, (Message{MessageId::IniTooLarge, {huge.string()}}));
    // As the command line words them after "Warning: the configuration file is ignored: ".
    EXPECT_EQ(EnglishText(directory.error), m_dir.string() + ": not a regular file");
    EXPECT_EQ(EnglishText(tooLarge.error), huge.string() + ": too large for a configuration file");

    const fs::path empty = m_dir / "empty.ini";
    std::ofstream(empty, std::ios::binary).flush();
    // An empty file is a loaded, empty configuration, so reads fall back.
    const IniLoadResult none = IniFile::load(empty);
    ASSERT_EQ(none.status, IniLoadStatus::Loaded);
    EXPECT_EQ(none.ini.getInt("config", "Port", 1), 1);
}

}  // namespace
}  // namespace rvnp4
