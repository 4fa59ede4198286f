#include "model/Messages.h"

#include "model/LangTexts.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

namespace rvnp4 {
namespace {

TEST(FillPlaceholders, ArgumentsGoWhereTheirNumbersStand)
{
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
        EXPECT_EQ(FillPlaceholders(c.pattern, args), c.expected);
    }
    EXPECT_EQ(FillPlaceholders("{1}", {}), "{1}");
}

// The English rows are what the command line and the core print today, composed exactly as they
// compose them; these are the messages whose composition is easy to get wrong.
TEST(Messages, EnglishTextIsWhatTheProgramPrints)
{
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
    for (std::size_t i = kMainWindowTextCount; i < LangTexts.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        const LangTextRow& row = LangTexts[i];
        EXPECT_FALSE(row.english.empty());
        EXPECT_FALSE(row.simplified.empty());
        EXPECT_EQ(marks(row.simplified), marks(row.english));
        EXPECT_EQ(marks(GetLangTextUtf8(traditional, static_cast<int>(i))), marks(row.english));
    }
}

TEST(Messages, PluralIdPicksOneOnlyForOne)
{
    EXPECT_EQ(PluralId(1, MessageId::CliExportedOne, MessageId::CliExportedMany), MessageId::CliExportedOne);
    for (const std::size_t count : {0U, 2U, 99U}) {
        EXPECT_EQ(PluralId(count, MessageId::CliExportedOne, MessageId::CliExportedMany), MessageId::CliExportedMany);
    }
}

TEST(Messages, IdOutsideTheTableGivesNoText)
{
    const Message message{static_cast<MessageId>(kLangTextCount), {"x"}};
    EXPECT_EQ(EnglishText(message), "");
    EXPECT_EQ(MessageText(TAppLang("C"), message), "");
}

}  // namespace
}  // namespace rvnp4
