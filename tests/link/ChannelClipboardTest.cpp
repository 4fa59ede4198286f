// The channel grid's clipboard: tab-separated blocks both ways, copied rows pasted elsewhere giving
// the same channels, the commit rules applied to pasted cells with a note for every cell stored
// differently or not taken, a paste and a delete as one undo step each.

#include "link/ChannelClipboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace rvnp4::test {
namespace {

// Option texts, notes and report messages in the tests below are matched against this English
// language object.
TAppLang English()
{
    TAppLang lang("C");
    lang.fSetLangType(TLangType::English);
    return lang;
}

TEST(ChannelClipboard, ParsesTabSeparatedText)
{
    // Each case pairs a name for the trace with the input text and the rows and cells it must
    // give.
    struct Case {
        const char* name;
        std::string text;
        CellBlock block;
    };
    // Tabs split cells and CR LF or LF ends a row. A final line end adds no empty row, and two
    // tabs give three empty cells. A doubled quote inside quotes is one quote, and quoted tabs and
    // line ends stay in the cell. Empty text gives no rows.
    const Case cases[] = {
        {"one row, last line end ignored", "438.50000\tOff\n", {{"438.50000", "Off"}}},
        {"CR LF rows, no last line end", "1\t2\r\n3", {{"1", "2"}, {"3"}}},
        {"empty cells kept", "\t\t\n", {{"", "", ""}}},
        {"quoted cell holding a tab and a quote", "\"a\tb\"\"c\"\tz\n", {{"a\tb\"c", "z"}}},
        {"quoted cell holding a line end", "\"x\ny\"\n", {{"x\ny"}}},
        {"nothing", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseCellBlock(c.text), c.block);
    }
    // Each row is written with its own cell count, and every row, the last one too, ends in a bare
    // LF.
    EXPECT_EQ(FormatCellBlock({{"a", "b"}, {"c"}}), "a\tb\nc\n");
}

TEST(ChannelClipboard, FindsOptionItemsByTheirTextInAnyLanguage)
{
    struct Case {
        ChannelColumn column;
        const char* text;
        std::optional<int> index;
    };
    // Matching ignores case and surrounding spaces (" low " gives 0, "ADD" gives 1) and accepts
    // simplified or traditional Chinese. A word from another column's list, an empty text, or a
    // column without options such as RxFreq gives nullopt.
    const Case cases[] = {
        {ChannelColumn::Power, "High", 1},       {ChannelColumn::Power, " low ", 0},
        {ChannelColumn::Bandwidth, "窄带", 0},   {ChannelColumn::Bandwidth, "寬帶", 1},
        {ChannelColumn::Scan, "ADD", 1},         {ChannelColumn::BusyLock, "cat", 1},
        {ChannelColumn::BusyLock, "OFF", 0},     {ChannelColumn::Power, "Wide", std::nullopt},
        {ChannelColumn::Scan, "", std::nullopt}, {ChannelColumn::RxFreq, "High", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ChannelOptionIndexOfText(c.column, c.text), c.index);
    }
}

// Channels 1 to 3 are in use with different tones, power and busy lock, so a copy of them carries
// more than frequencies.
class ChannelPaste : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc.commitChannelText(1, ChannelColumn::RxFreq, "438.5");
        doc.commitChannelText(2, ChannelColumn::RxFreq, "439.0125");
        doc.commitChannelText(2, ChannelColumn::RxTone, "67.5");
        doc.commitChannelOption(2, ChannelColumn::Power, 0);
        doc.commitChannelText(3, ChannelColumn::RxFreq, "440");
        doc.commitChannelText(3, ChannelColumn::TxTone, "D023N");
        doc.commitChannelOption(3, ChannelColumn::BusyLock, 1);
    }

    // The whole record is compared byte for byte, together with the in-use flag, so one differing
    // field fails the match.
    static bool SameChannel(const RadioConfig& cfg, int a, int b)
    {
        return IsChannelUsed(cfg, a) == IsChannelUsed(cfg, b) &&
               std::memcmp(&cfg.channels[static_cast<std::size_t>(a)], &cfg.channels[static_cast<std::size_t>(b)],
                           sizeof(ChannelRecord)) == 0;
    }

    ConfigDocument doc;
    TAppLang lang = English();
};

TEST_F(ChannelPaste, CopiedRowsPastedElsewhereGiveTheSameChannels)
{
    // Rows 1 to 3 go through the text form and back, the same path a clipboard paste takes, and
    // land from channel 10 and the RX column on.
    const std::string text = FormatCellBlock(CopyChannelCells(doc.config(), lang, {1, 3}));
    // The count is taken first, so the check below shows that the paste adds exactly one undo
    // step.
    const std::size_t steps = doc.undoCount();
    const PasteReport report = PasteChannelCells(doc, 10, ChannelColumn::RxFreq, ParseCellBlock(text),
                                                 StepDescription{MessageId::StepPaste, {}});
    EXPECT_TRUE(report.notes.empty());
    EXPECT_TRUE(report.changed);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(SameChannel(doc.config(), 1 + i, 10 + i)) << "channel " << 10 + i;
    EXPECT_EQ(doc.undoCount(), steps + 1);
    // A single undo takes back the whole paste, so channel 10 is out of use again.
    ASSERT_TRUE(doc.undo());
    EXPECT_FALSE(IsChannelUsed(doc.config(), 10));
}

TEST_F(ChannelPaste, NotesEveryCellStoredDifferentlyOrNotTaken)
{
    const CellBlock block{
        {"500", "145", "Off"},          // channel 20: RX clamped, TX clamped
        {"abc", "438"},                 // channel 21 (not in use): RX no number, TX of no channel
        {"", "438"},                    // channel 22: emptied RX, nothing else
    };
    // Trace: 500 is stored as 480 and 145 as 400, and "Off" is taken without a note. "abc" is
    // rejected, so channel 21 stays unused and its TX cell has no channel to go on. Emptying RX on
    // channel 22 gives no note, for 4 notes in all.
    const PasteReport report = PasteChannelCells(doc, 20, ChannelColumn::RxFreq, block, StepDescription{MessageId::StepPaste, {}});
    ASSERT_EQ(report.notes.size(), 4U);
    EXPECT_EQ(report.notes[0].result.outcome, EditOutcome::Adjusted);
    EXPECT_EQ(report.notes[0].result.shown.literal, "480.00000");
    EXPECT_EQ(report.notes[1].column, ChannelColumn::TxFreq);
    EXPECT_EQ(report.notes[1].result.shown.literal, "400.00000");
    EXPECT_EQ(report.notes[2].result.outcome, EditOutcome::Rejected);
    EXPECT_EQ(report.notes[3].column, ChannelColumn::TxFreq);
    EXPECT_EQ(doc.config().channels[20].rxFreq.get(), 480'000'000U);
    EXPECT_FALSE(IsChannelUsed(doc.config(), 21));

    // Each note becomes one message in the language given, naming the channel, the column and the
    // pasted text.
    const auto messages = PasteReportMessages(report, lang);
    ASSERT_EQ(messages.size(), 4U);
    EXPECT_EQ(EnglishText(messages[0]), "Channel 20, RX Freq.: 500 was stored as 480.00000");
    EXPECT_EQ(EnglishText(messages[2]), "Channel 21, RX Freq.: abc was not taken");
}

TEST_F(ChannelPaste, TakesOptionWordsAndCountsCellsBeyondTheGrid)
{
    // Pasting from the last channel, two of the three cells fall outside the grid; they are
    // counted in leftOut and not stored.
    const PasteReport report = PasteChannelCells(doc, 99, ChannelColumn::BusyLock,
                                                 {{"", "x"}, {"y"}}, StepDescription{MessageId::StepPaste, {}});
    EXPECT_EQ(report.leftOut, 2U);
    // "低", "Narrow" and "DEL" match index 0 of power, bandwidth and scan, and "CAT" matches index
    // 1 of busy lock, so the mixed-language words are taken without notes.
    const PasteReport words = PasteChannelCells(doc, 1, ChannelColumn::Power, {{"低", "Narrow", "DEL", "CAT"}},
                                                StepDescription{MessageId::StepPaste, {}});
    EXPECT_TRUE(words.notes.empty());
    for (const auto column : {ChannelColumn::Power, ChannelColumn::Bandwidth, ChannelColumn::Scan}) {
        EXPECT_EQ(ChannelOptionIndex(doc.config(), 1, column), 0);
    }
    EXPECT_EQ(ChannelOptionIndex(doc.config(), 1, ChannelColumn::BusyLock), 1);
}

TEST_F(ChannelPaste, ClearingCellsEmptiesThemByTheEditorsRulesInOneStep)
{
    const std::size_t steps = doc.undoCount();
    const RadioConfig before = doc.config();
    // Clears channels 2 and 3 from TX frequency to busy lock. Frequencies become 0, tones read
    // "Off", and option cells keep their stored value.
    ClearChannelCells(doc, {2, 3, ChannelColumn::TxFreq, ChannelColumn::BusyLock}, StepDescription{MessageId::StepDelete, {}});
    EXPECT_EQ(doc.config().channels[2].txFreq.get(), 0U);
    EXPECT_EQ(ChannelCellText(doc.config(), 2, ChannelColumn::RxTone).literal, "Off");
    EXPECT_EQ(ChannelOptionIndex(doc.config(), 3, ChannelColumn::BusyLock), 1);  // options keep their value
    // Clearing channel 1 alone takes it out of use. Each clear call is one undo step, so two undos
    // restore the records byte for byte.
    ClearChannelCells(doc, {1, 1}, StepDescription{MessageId::StepDelete, {}});
    EXPECT_FALSE(IsChannelUsed(doc.config(), 1));
    EXPECT_EQ(doc.undoCount(), steps + 2);
    doc.undo();
    doc.undo();
    EXPECT_EQ(std::memcmp(&doc.config(), &before, sizeof(RadioConfig)), 0);
}

}  // namespace
}  // namespace rvnp4::test
