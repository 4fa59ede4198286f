/*
 * Checks the numeric edit table and the rules that turn edit text into record values. NumericEdits
 * gives each edit's offset, width, family, range and text length. NumericEditKeyPasses filters
 * keystrokes. ApplyEditExit parses the text when an edit is left, then stores it, keeps the
 * previous value, or rejects it. CheckAdjustmentRanges and FormatAdjustmentRanges hold a whole
 * record to the same ranges.
 */
#include "factory/AdjustmentFields.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace rvnp4 {
namespace {

TEST(NumericEdits, NamesAreUniqueAndFieldsDoNotOverlap)
{
    std::set<std::string_view> names;
    std::set<std::size_t> bytes;
    for (const auto& e : NumericEdits()) {
        SCOPED_TRACE(e.name);
        EXPECT_TRUE(names.insert(e.name).second) << "duplicate name";
        // The assert stops at a field that runs past the record, before its bytes are counted.
        ASSERT_LE(e.offset + e.width, kAdjustmentDataSize);
        for (std::size_t i = 0; i < e.width; ++i) EXPECT_TRUE(bytes.insert(e.offset + i).second) << "overlap";
        EXPECT_EQ(FindNumericEdit(e.name), &e);
    }
    EXPECT_EQ(FindNumericEdit("eNoSuchEdit"), nullptr);
    EXPECT_EQ(FindNumericEdit(""), nullptr);
}

TEST(NumericEdits, FamiliesGiveWidthRangeAndLength)
{
    // The family fixes width, range and character limit. Deviations are 2 bytes, 0..1023, in 4
    // characters; frequency points are 2 bytes, 130..520, in 3. RSSI takes 2..127, mic gain 0..15,
    // mic gain fine 0..127, PGA 0..31, and plain bytes 0..255.
    struct Row {
        std::string_view name;
        std::size_t offset;
        EditFamily family;
        int width, min, max, maxChars;
    } const rows[] = {
        {"ePinPian_W", 0x23, EditFamily::Deviation, 2, 0, 1023, 4},
        {"ePinPian_N_Spe_2", 0x31, EditFamily::Deviation, 2, 0, 1023, 4},
        {"eDcsPinPian_N", 0x36, EditFamily::ToneDeviation, 1, 0, 63, 2},
        {"eFreq_0", 0x00, EditFamily::FrequencyPoint, 2, 130, 520, 3},
        {"eFreq_4", 0x1C, EditFamily::FrequencyPoint, 2, 130, 520, 3},
        {"eFreq_4_RSSI", 0x22, EditFamily::Rssi, 1, 2, 127, 3},
        {"eFreq_0_H", 0x02, EditFamily::Byte, 1, 0, 255, 3},
        {"eFreq_3_M", 0x18, EditFamily::Byte, 1, 0, 255, 3},
        {"eFreq_2_L", 0x12, EditFamily::Byte, 1, 0, 255, 3},
        {"eFreq_1_Tune", 0x0C, EditFamily::Byte, 1, 0, 255, 3},
        {"eMicGain", 0x46, EditFamily::MicGain, 1, 0, 15, 2},
        {"eMicGainFine", 0x45, EditFamily::MicGainFine, 1, 0, 127, 3},
        {"ePga", 0x47, EditFamily::Pga, 1, 0, 31, 2},
        {"eSQL_L4", 0x38, EditFamily::Byte, 1, 0, 255, 3},
        {"eBatt_L3_Wait", 0x3F, EditFamily::Byte, 1, 0, 255, 3},
        {"eBatt_Tbl_L9", 0x68, EditFamily::Byte, 1, 0, 255, 3},
        {"eBatt_PowerOn", 0x91, EditFamily::Byte, 1, 0, 255, 3},
        {"eNoise_th_nar", 0x50, EditFamily::Byte, 1, 0, 255, 3},
        {"eNoise2_th", 0x4D, EditFamily::Byte, 1, 0, 255, 3},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const NumericEdit* e = FindNumericEdit(r.name);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->offset, r.offset);
        EXPECT_EQ(e->family, r.family);
        EXPECT_EQ(e->width, r.width);
        EXPECT_EQ(e->min, r.min);
        EXPECT_EQ(e->max, r.max);
        EXPECT_EQ(e->maxChars, r.maxChars);
    }
}

TEST(NumericEditKeyPasses, PassesDigitsAndControlKeysOnly)
{
    // Digits, backspace (8), Enter (13), 127, 128 and 0xB0 pass, so the bytes of multi-byte
    // characters get through. Space, punctuation, letters and 126 are stopped.
    for (unsigned code : {unsigned{'0'}, unsigned{'9'}, 8U, 13U, 127U, 128U, 0xB0U}) EXPECT_TRUE(NumericEditKeyPasses(code)) << code;
    for (unsigned code : {unsigned{' '}, unsigned{'.'}, unsigned{'-'}, unsigned{'/'}, unsigned{':'}, unsigned{'a'}, 126U})
        EXPECT_FALSE(NumericEditKeyPasses(code)) << code;
}

class EditExit : public testing::Test {
protected:
    void SetUp() override { LoadAdjustmentDefaults(m_adj, kDefaultBand); }
    AdjustmentData m_adj{};
};

TEST_F(EditExit, StoresInRangeKeepsOutOfRangeRejectsNonNumbers)
{
    using O = EditExitOutcome;
    // Empty text stores 0, even where 0 is outside the range. Numeric text that is out of range,
    // negative or too long keeps the previous value and shows it again. Text that is not a plain
    // number is rejected with a reason: letters, a leading space, a lone minus or multi-byte
    // characters. Leading zeros are dropped, so 007 shows as 7.
    struct Case {
        std::string_view edit;
        std::string_view text;
        O outcome;
        std::uint16_t stored;
        std::string_view shown;
    } const cases[] = {
        {"ePinPian_W", "", O::Stored, 0, "0"},
        {"eFreq_0", "", O::Stored, 0, "0"},  // 0 lies outside 130..520 but clearing zeroes the field
        {"eFreq_0_RSSI", "", O::Stored, 0, "0"},
        {"ePinPian_W", "1023", O::Stored, 1023, "1023"},
        {"ePinPian_W", "1024", O::KeptPrevious, 50, "50"},
        {"eFreq_0", "129", O::KeptPrevious, 400, "400"},
        {"eFreq_0", "130", O::Stored, 130, "130"},
        {"eFreq_0", "520", O::Stored, 520, "520"},
        {"eFreq_0", "521", O::KeptPrevious, 400, "400"},
        {"eFreq_0_RSSI", "1", O::KeptPrevious, 0, "0"},
        {"eFreq_0_RSSI", "2", O::Stored, 2, "2"},
        {"eMicGain", "007", O::Stored, 7, "7"},
        {"eMicGain", "16", O::KeptPrevious, 9, "9"},
        {"ePga", "32", O::KeptPrevious, 20, "20"},
        {"eFreq_0_H", "255", O::Stored, 255, "255"},
        {"eFreq_0_H", "256", O::KeptPrevious, 63, "63"},
        {"ePinPian_W", "-5", O::KeptPrevious, 50, "50"},
        {"ePinPian_W", "99999999999999999999999", O::KeptPrevious, 50, "50"},
        {"ePinPian_W", "abc", O::Rejected, 50, "50"},
        {"ePinPian_W", "12a", O::Rejected, 50, "50"},
        {"ePinPian_W", " 12", O::Rejected, 50, "50"},
        {"ePinPian_W", "-", O::Rejected, 50, "50"},
        {"ePinPian_W", "\xB0\xA1", O::Rejected, 50, "50"},  // a GBK character passes the key filter
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.edit << " \"" << c.text << '"');
        // The loop shares one fixture, so each case first resets the record to the defaults.
        SetUp();
        const NumericEdit* e = FindNumericEdit(c.edit);
        ASSERT_NE(e, nullptr);
        AdjustmentData expected = m_adj;
        auto expectedBytes = RecordBytes(expected);
        // Width-2 fields are stored low byte first, so the expected low byte goes at the offset
        // and the high byte after it.
        expectedBytes[e->offset] = static_cast<std::uint8_t>(c.stored);
        if (e->width == 2) expectedBytes[e->offset + 1] = static_cast<std::uint8_t>(c.stored >> 8);

        const EditExitResult r = ApplyEditExit(m_adj, *e, c.text);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.shownText, c.shown);
        EXPECT_EQ(r.reason.empty(), c.outcome != O::Rejected);
        EXPECT_EQ(ReadEditValue(m_adj, *e), c.stored);

        const auto got = RecordBytes(m_adj);
        // Every byte is compared, which shows an exit changes nothing outside its own field.
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], expectedBytes[i]) << "offset " << i;
    }
}

// What an adjustment file may hold before it is written into a radio: what the dialog's controls
// store, and nothing else.
TEST(AdjustmentRanges, DefaultsPassAndEachControlFamilyIsHeldToItsRange)
{
    // Defaults for two different bands must raise no issue.
    for (const BandWindow band : {BandWindow{400'000'000, 480'000'000}, BandWindow{136'000'000, 174'000'000}}) {
        AdjustmentData adj{};
        LoadAdjustmentDefaults(adj, band);
        EXPECT_TRUE(CheckAdjustmentRanges(adj).empty()) << band.BandMin;
    }
    // Each change puts one field at or just past a limit. An accepted change must give no issues;
    // a refused one must give exactly one, naming the widget and the value.
    const struct {
        const char* label;
        void (*change)(AdjustmentData&);
        const char* field;  // nullptr: the value is accepted
        int value;
    } cases[] = {
        {"deviation at its limit", [](AdjustmentData& a) { a.deviationW.set(1023); }, nullptr, 0},
        {"deviation above", [](AdjustmentData& a) { a.deviationW.set(1024); }, "ePinPian_W", 1024},
        {"point frequency cleared", [](AdjustmentData& a) { a.points[0].freqMhz.set(0); }, nullptr, 0},
        {"point frequency below", [](AdjustmentData& a) { a.points[1].freqMhz.set(129); }, "eFreq_1", 129},
        {"RSSI 1", [](AdjustmentData& a) { a.points[4].rssi = 1; }, "eFreq_4_RSSI", 1},
        {"PGA 32", [](AdjustmentData& a) { a.pga = 32; }, "ePga", 32},
        {"check box 2", [](AdjustmentData& a) { a.pkdetDetect = 2; }, "cPkdet_dten", 2},
        {"squelch offset -50", [](AdjustmentData& a) { a.sqOffsetNarrow[12] = -50; }, nullptr, 0},
        {"squelch offset -51", [](AdjustmentData& a) { a.sqOffsetNarrow[12] = -51; }, "udSQ_offset_nar_12", -51},
        {"crystal item 2", [](AdjustmentData& a) { a.crystal1846 = 2; }, "cb1846Xtal", 2},
        {"status and contrast hold any byte", [](AdjustmentData& a) { a.curBatt = 255; a.lcdContrast = 255; }, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        AdjustmentData adj{};
        LoadAdjustmentDefaults(adj, kDefaultBand);
        c.change(adj);
        const auto issues = CheckAdjustmentRanges(adj);
        if (c.field == nullptr) {
            EXPECT_TRUE(issues.empty()) << FormatAdjustmentRanges(issues, 3);
            continue;
        }
        ASSERT_EQ(issues.size(), 1U) << FormatAdjustmentRanges(issues, 3);
        EXPECT_EQ(issues[0].field, c.field);
        EXPECT_EQ(issues[0].value, c.value);
    }
}

TEST(AdjustmentRanges, RandomBytesAreRefusedNamingTheFirstFieldsInRecordOrder)
{
    AdjustmentData adj{};
    auto bytes = RecordBytes(adj);
    // A fixed linear congruential sequence seeded with 159 fills each byte with the top byte of
    // its state, so the random record is the same on every run.
    std::uint32_t x = 159;
    for (auto& b : bytes) {
        x = x * 1664525U + 1013904223U;
        b = static_cast<std::uint8_t>(x >> 24);
    }
    const auto issues = CheckAdjustmentRanges(adj);
    ASSERT_GT(issues.size(), 3U);
    // Issues must come out in strictly increasing record offset.
    for (std::size_t i = 1; i < issues.size(); ++i) EXPECT_LT(issues[i - 1].offset, issues[i].offset);

    AdjustmentData named{};
    LoadAdjustmentDefaults(named, kDefaultBand);
    named.points[0].freqMhz.set(9);
    named.deviationW.set(2000);
    named.micGain = 16;
    named.sqOffsetWide[0] = 60;
    const auto four = CheckAdjustmentRanges(named);
    // With a limit of 3, only the first three issues in record order are spelled out: frequency at
    // 0x00, deviation at 0x23 and mic gain at 0x46. The squelch offset at 0x69 is only counted, as
    // 1 more.
    EXPECT_EQ(FormatAdjustmentRanges(four, 3),
              "values outside the ranges of the adjustment dialog: eFreq_0 is 9, outside 0 or 130..520; ePinPian_W is "
              "2000, outside 0..1023; eMicGain is 16, outside 0..15; and 1 more");
    TAppLang lang("C");
    SyncAppLangType(lang, 1);
    // After the language is switched to type 1 the message is built in Chinese. With a single
    // issue there is no count of further ones.
    EXPECT_EQ(FormatAdjustmentRanges(std::span(four).first(1), 3, lang),
              "超出调整对话框范围的数值：eFreq_0 为 9，超出 0 或 130..520");
}

}  // namespace
}  // namespace rvnp4
