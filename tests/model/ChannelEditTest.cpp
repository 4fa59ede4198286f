/*
 * Tests the channel table editor. Each commit function takes typed text or a list index for one
 * cell of one channel, writes it into the RadioConfig and returns an EditResult with an outcome
 * (Stored, Adjusted, Unchanged or Rejected) and the text the cell should now show. ChannelCellText
 * reads the same cell back, and the tests compare the two so that commit and display agree. A
 * channel is in use once an RX frequency is committed; clearing RX frees it, and a free row
 * accepts only an RX commit. The fixture starts each test with channel 1 in use; the typing tests
 * cover the key filters and the trimming that come before a commit.
 */
#include "model/ChannelEdit.h"

#include "model/FreqCodec.h"
#include "model/ToneCodec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace rvnp4 {
namespace {

using Col = ChannelColumn;
// 400 to 480 MHz in Hz; RX and TX text outside this window is clamped to its limits, for example
// "500" to 480 000 000 and "145" to 400 000 000.
constexpr BandWindow kBand{400'000'000, 480'000'000};

// A configuration with channel 1 in use at 438.5 MHz, as typed, and every other channel free.
class ChannelEditTest : public testing::Test {
protected:
    void SetUp() override
    {
        // ASSERT in SetUp stops the test if channel 1 was not created, since every later check on
        // channel 1 depends on it.
        ASSERT_EQ(CommitRxFreq(cfg, 1, "438.5", kBand).outcome, EditOutcome::Stored);
    }

    // Direct access to the raw record, so tests can set fields or plant bytes that the editor
    // would never write; the channel number is used as the array index.
    ChannelRecord& ch(int n) { return cfg.channels[static_cast<std::size_t>(n)]; }
    std::string cell(int n, Col c) const { return ChannelCellText(cfg, n, c).literal; }
    // Option columns such as power show a language row instead of literal text, so their cells are
    // compared by row.
    int rowOf(int n, Col c) const { return ChannelCellText(cfg, n, c).langRow; }

    RadioConfig cfg{};
};

TEST_F(ChannelEditTest, FirstRxFrequencyCreatesAChannelWithTheDefaults)
{
    // Filling the record first shows that a new channel takes the defaults below and keeps none of
    // the leftover bits.
    std::memset(&ch(7), 0x5A, sizeof(ChannelRecord));  // whatever a deleted channel left behind
    const EditResult r = CommitRxFreq(cfg, 7, "438.5", kBand);
    EXPECT_EQ(r.outcome, EditOutcome::Stored);
    // The cell shows MHz with five decimal places.
    EXPECT_EQ(r.shown, DisplayText::Literal("438.50000"));

    ASSERT_TRUE(IsChannelUsed(cfg, 7));
    EXPECT_EQ(ch(7).rxFreq.get(), 438'500'000U);
    // A new channel's TX frequency is a copy of its RX frequency.
    EXPECT_EQ(ch(7).txFreq.get(), 438'500'000U);
    EXPECT_FALSE(ch(7).rxToneOn());
    EXPECT_FALSE(ch(7).txToneOn());
    EXPECT_TRUE(ch(7).isHighPower());
    EXPECT_TRUE(ch(7).isWide());
    EXPECT_TRUE(ch(7).isScanAdd());
    EXPECT_FALSE(ch(7).busyLock());
    EXPECT_FALSE(ch(7).hasDtmf());
    EXPECT_EQ(ch(7).squelchMode(), SquelchMode::Carrier);

    // The number cell is zero-padded to two digits.
    EXPECT_EQ(cell(7, Col::Number), "07");
    EXPECT_EQ(cell(7, Col::TxFreq), "438.50000");
    EXPECT_EQ(cell(7, Col::RxTone), "Off");
    EXPECT_EQ(cell(7, Col::TxTone), "Off");
    EXPECT_EQ(rowOf(7, Col::Power), kLangRowHigh);
    EXPECT_EQ(rowOf(7, Col::Bandwidth), kLangRowWide);
    EXPECT_EQ(rowOf(7, Col::Scan), kLangRowAdd);
    EXPECT_EQ(rowOf(7, Col::BusyLock), kLangRowBusyOff);
}

TEST_F(ChannelEditTest, RxFrequencyIsClampedIntoTheBandAndSnappedToTheRaster)
{
    const struct {
        const char* text;
        std::uint32_t stored;
        EditOutcome outcome;
    } cases[] = {
        {"500", 480'000'000, EditOutcome::Adjusted},
        {"145", 400'000'000, EditOutcome::Adjusted},
        {"438.5031", 438'500'000, EditOutcome::Adjusted},  // down to the 6.25 kHz raster
        {"438.125", 438'125'000, EditOutcome::Stored},     // on the 5 kHz raster
        {"438.0625", 438'062'500, EditOutcome::Stored},    // on the 6.25 kHz raster
        {"446.00625", 446'006'250, EditOutcome::Stored},   // exact in decimal, not in binary floating point
        {"450", 450'000'000, EditOutcome::Unchanged},
        {"451\xB0", 450'000'000, EditOutcome::Rejected},  // a byte the filter lets through
        {".", 450'000'000, EditOutcome::Rejected},
    };
    // Example: "438.5031" is 438 503 100 Hz; the raster step below it is 438 500 000 (70 160 × 6
    // 250 Hz), so that value is stored and the commit reports Adjusted.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case starts from RX 450 MHz, so Unchanged means the text parsed to that value, and
        // a rejected text must leave it in place.
        ch(1).rxFreq.set(450'000'000);
        ch(1).txFreq.set(431'900'000);
        const EditResult r = CommitRxFreq(cfg, 1, c.text, kBand);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(ch(1).rxFreq.get(), c.stored);
        // The returned text always equals the cell, a rejected commit included, so the editor
        // shows the stored value again.
        EXPECT_EQ(r.shown.literal, cell(1, Col::RxFreq));
        EXPECT_EQ(ch(1).txFreq.get(), 431'900'000U);  // a channel in use is never filled again
    }
}

TEST_F(ChannelEditTest, EmptyRxDeletesTheChannelAndReenteringFillsItAgain)
{
    // A tone and low power are set first so that re-entering RX below can show whether they come
    // back.
    ASSERT_EQ(CommitTone(cfg, 1, Col::RxTone, "88.5").outcome, EditOutcome::Stored);
    ASSERT_EQ(CommitChannelOption(cfg, 1, Col::Power, 0).outcome, EditOutcome::Stored);

    const EditResult cleared = CommitRxFreq(cfg, 1, "", kBand);
    EXPECT_EQ(cleared.outcome, EditOutcome::Stored);
    EXPECT_EQ(cleared.shown, DisplayText{});
    EXPECT_FALSE(IsChannelUsed(cfg, 1));
    // Every column from index 1 on is blank for a free channel.
    for (int c = 1; c < kChannelColumnCount; ++c) EXPECT_EQ(ChannelCellText(cfg, 1, Col(c)), DisplayText{}) << c;
    EXPECT_EQ(ch(1).rxToneCode.get(), 885);  // hidden, not erased
    // Clearing an already free channel is Unchanged.
    EXPECT_EQ(CommitRxFreq(cfg, 1, "", kBand).outcome, EditOutcome::Unchanged);

    // A free row opens only from its RX column, and only RX commits to it.
    EXPECT_TRUE(CanOpenChannelEditor(cfg, 1, Col::RxFreq));
    EXPECT_FALSE(CanOpenChannelEditor(cfg, 1, Col::TxFreq));
    EXPECT_FALSE(CanOpenChannelEditor(cfg, 1, Col::Number));
    EXPECT_EQ(CommitTxFreq(cfg, 1, "440", kBand).outcome, EditOutcome::Rejected);
    EXPECT_EQ(CommitTone(cfg, 1, Col::TxTone, "88.5").outcome, EditOutcome::Rejected);
    EXPECT_EQ(CommitChannelOption(cfg, 1, Col::Scan, 0).outcome, EditOutcome::Rejected);
    EXPECT_EQ(CommitChannelName(cfg, 1, "X").outcome, EditOutcome::Rejected);

    // Re-entering RX creates the channel afresh: TX is copied from RX and the defaults apply
    // again, so the hidden tone and low power from before stay off.
    EXPECT_EQ(CommitRxFreq(cfg, 1, "440", kBand).outcome, EditOutcome::Stored);
    EXPECT_EQ(ch(1).txFreq.get(), 440'000'000U);
    EXPECT_FALSE(ch(1).rxToneOn());
    EXPECT_TRUE(ch(1).isHighPower());
    EXPECT_TRUE(CanOpenChannelEditor(cfg, 1, Col::TxFreq));
}

TEST_F(ChannelEditTest, TxFrequency)
{
    const struct {
        const char* text;
        std::uint32_t stored;
        const char* shown;
        EditOutcome outcome;
    } cases[] = {
        {"", 0, "0", EditOutcome::Stored},  // receive only
        {"431.9", 431'900'000, "431.90000", EditOutcome::Stored},
        {"431.90001", 431'900'000, "431.90000", EditOutcome::Unchanged},
        {"4..", 431'900'000, "431.90000", EditOutcome::Rejected},
        {"500", 480'000'000, "480.00000", EditOutcome::Adjusted},
    };
    // Cases run in order on one channel, each starting from the value the previous one stored;
    // "431.90001" lands on the 431 900 000 already stored, so it reports Unchanged.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const EditResult r = CommitTxFreq(cfg, 1, c.text, kBand);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(ch(1).txFreq.get(), c.stored);
        EXPECT_EQ(r.shown.literal, c.shown);
        EXPECT_EQ(cell(1, Col::TxFreq), c.shown);
    }
}

TEST_F(ChannelEditTest, ToneCommitsSwitchTheSquelchModeAndFlagNonstandardTones)
{
    // From these cases: an RX tone turned on from Carrier gives CtcDcs and leaves other modes
    // alone; an RX tone turned off gives Dtmf when the DTMF flag is set and the mode combined DTMF
    // with a tone, and gives Carrier otherwise; TX tones never change the mode.
    const struct {
        const char* label;
        Col column;
        const char* before;  // tone text stored first
        bool dtmf;
        SquelchMode modeBefore;
        const char* text;
        EditOutcome outcome;
        const char* shown;
        bool nonstandard;
        SquelchMode modeAfter;
    } cases[] = {
        {"nonstandard CTCSS on carrier", Col::RxTone, "Off", false, SquelchMode::Carrier, "67.5", EditOutcome::Stored,
         "67.5", true, SquelchMode::CtcDcs},
        {"standard CTCSS", Col::RxTone, "Off", false, SquelchMode::Carrier, "67", EditOutcome::Stored, "67.0", false,
         SquelchMode::CtcDcs},
        {"lower-case DCS", Col::RxTone, "Off", false, SquelchMode::Dtmf, "d023n", EditOutcome::Stored, "D023N", false,
         SquelchMode::Dtmf},
        {"nonstandard DCS", Col::RxTone, "Off", false, SquelchMode::Carrier, "D024I", EditOutcome::Stored, "D024I",
         true, SquelchMode::CtcDcs},
        {"tone to tone keeps the mode", Col::RxTone, "88.5", false, SquelchMode::DtmfOrCtcDcs, "D023N",
         EditOutcome::Stored, "D023N", false, SquelchMode::DtmfOrCtcDcs},
        {"off with DTMF and CTC/DCS", Col::RxTone, "88.5", true, SquelchMode::DtmfAndCtcDcs, "",
         EditOutcome::Stored, "Off", false, SquelchMode::Dtmf},
        {"off with DTMF or CTC/DCS", Col::RxTone, "88.5", true, SquelchMode::DtmfOrCtcDcs, "Off",
         EditOutcome::Stored, "Off", false, SquelchMode::Dtmf},
        {"off without the DTMF flag", Col::RxTone, "88.5", false, SquelchMode::DtmfAndCtcDcs, "",
         EditOutcome::Stored, "Off", false, SquelchMode::Carrier},
        {"off from CTC/DCS", Col::RxTone, "88.5", true, SquelchMode::CtcDcs, "", EditOutcome::Stored, "Off", false,
         SquelchMode::Carrier},
        {"off again", Col::RxTone, "Off", false, SquelchMode::Dtmf, "", EditOutcome::Unchanged, "Off", false,
         SquelchMode::Dtmf},
        {"rejected text keeps the tone and its flag", Col::RxTone, "69.0", false, SquelchMode::CtcDcs, "D028N",
         EditOutcome::Rejected, "69.0", true, SquelchMode::CtcDcs},
        {"TX tone never moves the squelch", Col::TxTone, "Off", false, SquelchMode::Carrier, "88.5",
         EditOutcome::Stored, "88.5", false, SquelchMode::Carrier},
        {"nonstandard TX tone", Col::TxTone, "Off", false, SquelchMode::Carrier, "250.0", EditOutcome::Stored,
         "250.0", true, SquelchMode::Carrier},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The check is only for not Rejected, because committing "Off" or the tone already stored
        // returns Unchanged.
        ASSERT_TRUE(CommitTone(cfg, 1, c.column, c.before).outcome != EditOutcome::Rejected);
        // The flag and the mode are set directly after the setup commit, since that commit may
        // itself have changed the mode.
        ch(1).setDtmf(c.dtmf);
        ch(1).setSquelchMode(c.modeBefore);
        const EditResult r = CommitTone(cfg, 1, c.column, c.text);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.shown.literal, c.shown);
        EXPECT_EQ(cell(1, c.column), c.shown);
        EXPECT_EQ(r.nonstandardTone, c.nonstandard);
        // In the rejected case the flag still reads true, so the flag comes from the stored tone
        // and not from the rejected text.
        EXPECT_EQ(ChannelCellIsNonstandard(cfg, 1, c.column), c.nonstandard);
        EXPECT_EQ(ch(1).squelchMode(), c.modeAfter);
    }
}

TEST_F(ChannelEditTest, OptionListsStoreTheirBitsAndShowTheirRows)
{
    EXPECT_EQ(CommitChannelOption(cfg, 1, Col::Power, 0).shown, DisplayText::Row(kLangRowLow));
    EXPECT_FALSE(ch(1).isHighPower());
    EXPECT_EQ(CommitChannelOption(cfg, 1, Col::Bandwidth, 0).shown, DisplayText::Row(kLangRowNarrow));
    EXPECT_FALSE(ch(1).isWide());
    EXPECT_EQ(CommitChannelOption(cfg, 1, Col::Scan, 0).shown, DisplayText::Row(kLangRowDel));
    EXPECT_FALSE(ch(1).isScanAdd());
    EXPECT_EQ(CommitChannelOption(cfg, 1, Col::Scan, 0).outcome, EditOutcome::Unchanged);
    // Index 2 is past the two-item scan list, and an RX tone is not an option column; both are
    // rejected.
    EXPECT_EQ(CommitChannelOption(cfg, 1, Col::Scan, 2).outcome, EditOutcome::Rejected);
    EXPECT_EQ(CommitChannelOption(cfg, 1, Col::RxTone, 0).outcome, EditOutcome::Rejected);

    // Busy lock: index 1 writes mode 2; a mode the editor never writes still shows "CAT" but opens
    // the list on no particular item.
    EXPECT_EQ(CommitChannelOption(cfg, 1, Col::BusyLock, 1).shown, DisplayText::Row(kLangRowBusyCat));
    EXPECT_EQ(ch(1).busyLockMode(), 2);
    EXPECT_EQ(ChannelOptionIndex(cfg, 1, Col::BusyLock), 1);
    // Puts mode 3, which the editor never writes, into the busy-lock bits of optionA and leaves
    // its other bits as they were.
    ch(1).optionA = static_cast<std::uint8_t>((ch(1).optionA & ~kOptABusyLockMask) | (3U << 3));
    EXPECT_EQ(rowOf(1, Col::BusyLock), kLangRowBusyCat);
    EXPECT_EQ(ChannelOptionIndex(cfg, 1, Col::BusyLock), std::nullopt);
    // Index 1 over the unknown mode counts as Stored because it writes mode 2.
    EXPECT_EQ(CommitChannelOption(cfg, 1, Col::BusyLock, 1).outcome, EditOutcome::Stored);
    EXPECT_EQ(ch(1).busyLockMode(), 2);
    // Power index 0 is low, as committed at the start of this test.
    EXPECT_EQ(ChannelOptionIndex(cfg, 1, Col::Power), 0);
    EXPECT_EQ(ch(1).squelchMode(), SquelchMode::Carrier);  // the other bits of the option bytes stay
}

TEST_F(ChannelEditTest, NamesAreSixGbkBytesCutAtACharacterBoundary)
{
    const struct {
        const char* text;
        const char* shown;
        EditOutcome outcome;
    } cases[] = {
        {"Home", "Home", EditOutcome::Stored},
        {"Home", "Home", EditOutcome::Unchanged},
        {"\xE4\xB8\xAD\xE6\x96\x87\xE5\x90\x8D\xE5\xAD\x97", "\xE4\xB8\xAD\xE6\x96\x87\xE5\x90\x8D",
         EditOutcome::Adjusted},                                    // 中文名字 -> 中文名
        {"ABCDE\xE4\xB8\xAD", "ABCDE", EditOutcome::Adjusted},      // 5 + 2 bytes: the character is left off
        {"A\x01" "B", "AB", EditOutcome::Adjusted},                  // control characters are left out
        {"", "", EditOutcome::Stored},
    };
    // Cases share one channel, so the second "Home" is Unchanged because the first one stored it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A name holds at most six GBK bytes: four Chinese characters would need eight, so the
        // last one is dropped whole and the result is Adjusted.
        const EditResult r = CommitChannelName(cfg, 1, c.text);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.shown.literal, c.shown);
        EXPECT_EQ(ChannelNameText(cfg, 1), c.shown);
    }
}

TEST(ChannelEditTyping, KeyFiltersAndTextRules)
{
    // Digits, '.', backspace, delete and byte 0xB0 pass through unchanged; the RX test shows that
    // 0xB0 is then rejected at commit.
    for (const char c : std::string("0123456789.\b\x7F\xB0")) {
        EXPECT_EQ(FreqEditKey(c), c) << int{c};
    }
    for (const char c : std::string("-,aDN e+")) EXPECT_EQ(FreqEditKey(c), std::nullopt) << c;

    for (const char c : std::string("0123456789.DNI\b\x7F\xB0")) EXPECT_EQ(ToneEditKey(c), c) << int{c};
    // The tone filter also passes D, N and I, and turns their lower-case forms into capitals.
    EXPECT_EQ(ToneEditKey('d'), 'D');
    EXPECT_EQ(ToneEditKey('n'), 'N');
    EXPECT_EQ(ToneEditKey('i'), 'I');
    for (const char c : std::string("AOfx-")) EXPECT_EQ(ToneEditKey(c), std::nullopt) << c;

    const struct {
        const char* typed;
        const char* kept;
    } texts[] = {
        {"438.500001", "438.50000"}, {".", ""}, {"438.5.", "438.5"}, {"4.3.8", "4.38"}, {"438", "438"},
    };
    // A second '.' is dropped and later digits are kept ("4.3.8" becomes "4.38"), a lone '.'
    // becomes empty, and digits after the fifth decimal are cut.
    for (const auto& t : texts) EXPECT_EQ(FreqEditText(t.typed), t.kept) << t.typed;
    // Only the first kToneEditMaxChars characters are kept; this case shows five.
    EXPECT_EQ(LimitEditText("D023NX", kToneEditMaxChars), "D023N");
}

TEST(ChannelEditTyping, ToneListHoldsOffTheCtcssTonesAndBothDcsPolarities)
{
    const auto& items = ToneEditorItems();
    // 261 items: Off, 50 CTCSS tones (items 1 to 50), then 105 DCS codes in N polarity and the
    // same 105 in I.
    ASSERT_EQ(items.size(), 261U);
    EXPECT_EQ(items[0], "Off");
    EXPECT_EQ(items[1], "67.0");
    EXPECT_EQ(items[50], "254.1");
    EXPECT_EQ(items[51], "D023N");
    EXPECT_EQ(items[155], "D754N");
    EXPECT_EQ(items[156], "D023I");
    EXPECT_EQ(items[260], "D754I");
    // Every item parses and counts as standard, so picking from the list never raises the
    // nonstandard flag.
    for (const auto& text : items) {
        const auto tone = ParseToneText(text);
        ASSERT_TRUE(tone) << text;
        EXPECT_FALSE(IsNonstandardTone(tone->type, tone->code)) << text;
    }
}

TEST(ChannelEditBand, OnlyABandARadioCoversIsUsable)
{
    const struct {
        BandWindow band;
        bool usable;
    } cases[] = {
        {{400'000'000, 480'000'000}, true},
        {{136'000'000, 174'000'000}, true},
        {{1'000, 480'000'000}, false},  // a clamp to it would snap to 0 Hz
        {{0, 0}, false},
        {{480'000'000, 400'000'000}, false},
        {{400'000'000, 600'000'000}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(FormatBandText(c.band));
        EXPECT_EQ(IsUsableBand(c.band), c.usable);
    }

    // Even in such a band the editor makes no channel at 0 Hz.
    RadioConfig cfg{};
    // 0.001 MHz is 1 000 Hz, the band's own minimum, yet it would snap to 0 Hz, so the commit is
    // rejected and channel 3 stays free.
    EXPECT_EQ(CommitRxFreq(cfg, 3, "0.001", BandWindow{1'000, 480'000'000}).outcome, EditOutcome::Rejected);
    EXPECT_FALSE(IsChannelUsed(cfg, 3));
}

}  // namespace
}  // namespace rvnp4
