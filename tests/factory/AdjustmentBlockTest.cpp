/*
 * Checks how an adjustment record is turned into the fixed-size block sent to the radio, and back.
 * GetAdjustmentData encodes a record into a block and fills a CalibrationLookup, and it also
 * rewrites some fields of the record it is given. SetAdjustmentData decodes a block into a record,
 * and AnalyseTmpAdjustmentData builds a lookup from a block alone. The table builders and
 * ThresholdWord are tested on their own first, then through whole-block comparisons and round
 * trips. Decoding of the status reply and stepping of serial-number text are checked last.
 */
#include "factory/AdjustmentBlock.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <set>
#include <string>

namespace rvnp4 {
namespace {

using Block = std::array<std::uint8_t, kAdjBlockSize>;

// Each test starts from the record LoadAdjustmentDefaults gives for kDefaultBand, whose first
// three points are 400, 440 and 480 MHz.
AdjustmentData Defaults()
{
    AdjustmentData adj;
    LoadAdjustmentDefaults(adj, kDefaultBand);
    return adj;
}

TEST(BuildSquelchTables, FillsBetweenTheThreeLevels)
{
    // The expected opens at steps 1, 5 and 9 are 137 minus each level: 137 - 126 = 11, 137 - 112 =
    // 25 and 137 - 107 = 30. Each close is 2 below its open. The steps between are filled in
    // quarters and rounded down, so open[2] = 11 + 14 × 1/4 = 14.5 is kept as 14, and open[3] =
    // 18.
    struct Case {
        const char* name;
        std::uint8_t level1, level5, level9;
        SquelchTable open, close;
    } const cases[] = {
        {"defaults", 126, 112, 107, {0, 11, 14, 18, 21, 25, 26, 27, 28, 30}, {0, 9, 12, 16, 19, 23, 24, 25, 26, 28}},
        // Rising levels make open[1] the larger end: the fill still rises from the smaller end, so
        // open[2] lies nearest open[5] and open[4] nearest open[1].
        {"rising levels", 100, 120, 130, {0, 37, 22, 27, 32, 17, 9, 12, 14, 7}, {0, 35, 20, 25, 30, 15, 7, 10, 12, 5}},
        // Byte arithmetic: 137 - 140 wraps to 253, and 0 - 2 to 254.
        {"levels above 137 wrap", 140, 137, 137, {0, 253, 63, 126, 189, 0, 0, 0, 0, 0},
         {0, 251, 61, 124, 187, 254, 254, 254, 254, 254}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto adj = Defaults();
        adj.squelchLevel1 = c.level1;
        adj.squelchLevel5 = c.level5;
        adj.squelchLevel9 = c.level9;
        SquelchTable open;
        SquelchTable close;
        // Both tables are filled with 0xEE first, so any entry the builder does not write, entry 0
        // included, shows up in the comparison.
        open.fill(0xEE);
        close.fill(0xEE);
        BuildSquelchTables(adj, open, close);
        EXPECT_EQ(open, c.open);
        EXPECT_EQ(close, c.close);
    }
}

TEST(BuildVoxTable, StepsEvenlyFromLevelOneToLevelNine)
{
    // Entries step from level 1 toward level 9 by (level9 - level1) / 8, with the fraction
    // dropped. Entry 9 is then set to level 9 exactly. For 200 down to 45 the step is -155 / 8,
    // which gives -19, so entry 8 is 67 and entry 9 is 45 rather than 48. For 0 up to 255 the step
    // is 31.
    struct Case {
        const char* name;
        std::uint8_t level1, level9;
        SquelchTable vox;
    } const cases[] = {
        {"defaults, falling", 200, 40, {0, 200, 180, 160, 140, 120, 100, 80, 60, 40}},
        {"rising", 40, 200, {0, 40, 60, 80, 100, 120, 140, 160, 180, 200}},
        {"step rounds down, last level exact", 200, 45, {0, 200, 181, 162, 143, 124, 105, 86, 67, 45}},
        {"equal", 90, 90, {0, 90, 90, 90, 90, 90, 90, 90, 90, 90}},
        {"full range", 0, 255, {0, 0, 31, 62, 93, 124, 155, 186, 217, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto adj = Defaults();
        adj.voxLevel1 = c.level1;
        adj.voxLevel9 = c.level9;
        EXPECT_EQ(BuildVoxTable(adj), c.vox);
    }
}

// The radio keeps a 7-bit threshold in bits 13..7 and (threshold - d) in bits 6..0; values outside
// 2..127 do not survive the trip (0 comes back as 1 because 0 - 2 sets bit 7).
TEST(ThresholdWord, KeepsTheThresholdAboveItsReducedCopy)
{
    // Each expected word is v shifted left by 7 and ORed with the byte v - d. For 58 this is
    // 0x1D00 | 56 = 0x1D38, and for 255 it is 0x7F80 | 0xFD = 0x7FFD. For 128 the shift lands in
    // bit 14, so bits 13..7 are left at 0.
    struct Case {
        std::uint8_t v, d;
        std::uint16_t word;
    } const cases[] = {
        {58, 2, 0x1D38}, {2, 2, 0x0100}, {127, 2, 0x3FFD}, {25, 1, 0x0C98},
        {0, 2, 0x00FE},  {1, 1, 0x0080}, {128, 2, 0x407E}, {255, 2, 0x7FFD},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "v " << int{c.v} << ", d " << int{c.d});
        EXPECT_EQ(ThresholdWord(c.v, c.d), c.word);
    }
}

TEST(SetAdjustmentData, NoiseThresholdReadsBackFromItsWord)
{
    // Only the wide noise threshold varies. It goes out as a word at 0x51, high byte first, and is
    // decoded from that word.
    struct Case {
        std::uint8_t written;
        std::uint8_t hi, lo;
        std::uint8_t readBack;
    } const cases[] = {
        {58, 0x1D, 0x38, 58}, {2, 0x01, 0x00, 2}, {127, 0x3F, 0xFD, 127},
        {0, 0x00, 0xFE, 1},   {128, 0x40, 0x7E, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int{c.written});
        auto adj = Defaults();
        adj.noiseThreshold = c.written;
        Block block{};
        CalibrationLookup lookup;
        GetAdjustmentData(adj, false, block, lookup);
        EXPECT_EQ(block[0x51], c.hi);
        EXPECT_EQ(block[0x52], c.lo);

        // The field is overwritten with 0x55 before decoding, so the read-back value can only come
        // from the block.
        adj.noiseThreshold = 0x55;
        SetAdjustmentData(block, false, adj);
        // 128 reads back as 0 because its top bit is shifted into bit 14, outside the 7-bit field.
        EXPECT_EQ(adj.noiseThreshold, c.readBack);
    }
}

// The block a 62.5 Hz ("S") radio receives for the adjustment defaults, byte for byte.
TEST(GetAdjustmentData, DefaultsGiveTheKnownBlock)
{
    // Multi-byte values in the block are high byte first: point 0's 400 MHz is 0x01, 0x90. The
    // record stores the same frequency low byte first.
    const Block expected = {
        0x01, 0x90, 63, 0, 0,                      // 0x00 point 0: 400 MHz, high 63
        0x01, 0xB8, 63, 0, 0,                      // 0x05 point 1: 440 MHz
        0x01, 0xE0, 63, 0, 0,                      // 0x0A point 2: 480 MHz
        0, 0, 0, 0, 0,                             // 0x0F point 3
        0, 0, 0, 0, 0,                             // 0x14 point 4
        0, 11, 14, 18, 21, 25, 26, 27, 28, 30,     // 0x19 squelch open
        0, 9, 12, 16, 19, 23, 24, 25, 26, 28,      // 0x23 squelch close
        0, 200, 180, 160, 140, 120, 100, 80, 60, 40,  // 0x2D VOX
        214,                                       // 0x37 standby low voltage
        214, 0, 0, 0, 0, 0, 0, 0, 0, 0,            // 0x38 battery table
        214, 0,                                    // 0x42 transmit low voltage, 0x43
        0x00, 0x32, 0x00, 0x41, 0x00, 0x35,        // 0x44 deviations 50, 65, 53
        14, 13, 0,                                 // 0x4A CTCSS, DCS deviation, crystal offset
        0, 20, 9, 0,                               // 0x4D mic gain fine, mic gain x 256
        0x1D, 0x38, 0, 0,                          // 0x51 wide noise T(58, 2), 0x53
        0x1F, 0xBD, 0x0C, 0x98, 0x10, 0x1E,        // 0x55 T(63, 2), T(25, 1), T(32, 2)
        0x00, 0x00, 0x00, 0x20,                    // 0x5B detection words
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,        // 0x5F wide squelch offsets
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,        // 0x6B narrow squelch offsets
        0x1D, 0x38, 0x05, 0x00, 1,                 // 0x77 narrow noise, PGA 20 x 64, crystal
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40,          // 0x7C volume steps, contrast
        0x1F, 0xBD, 0, 0, 0, 0, 0, 0, 0,           // 0x87 narrow receive modulation, 0x89..
    };
    auto adj = Defaults();
    Block block{};
    CalibrationLookup lookup;
    GetAdjustmentData(adj, false, block, lookup);
    // Comparing byte by byte reports the first differing offset in hex, instead of one mismatch
    // for the whole array.
    for (std::size_t i = 0; i < block.size(); ++i) EXPECT_EQ(block[i], expected[i]) << "offset 0x" << std::hex << i;
}

TEST(GetAdjustmentData, LeavesUnlistedBytesAndYDeviationSecondBytesAlone)
{
    // The block is pre-filled with 0xEE, so a listed offset that still holds 0xEE was never
    // written. A Y radio also skips the second byte of each of the three deviations in 0x44..0x49.
    struct Case {
        const char* name;
        bool unit125Hz;
        std::set<std::size_t> untouched;
    } const cases[] = {
        {"S radio", false, {0x43, 0x53, 0x54, 0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F}},
        {"Y radio", true, {0x43, 0x45, 0x47, 0x49, 0x53, 0x54, 0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto adj = Defaults();
        Block block;
        block.fill(0xEE);
        CalibrationLookup lookup;
        GetAdjustmentData(adj, c.unit125Hz, block, lookup);
        for (std::size_t i = 0; i < block.size(); ++i) {
            if (c.untouched.count(i) != 0) {
                EXPECT_EQ(block[i], 0xEE) << "offset 0x" << std::hex << i;
            }
        }
    }
}

TEST(GetAdjustmentData, YRadioTakesEachDeviationAsItsLowByte)
{
    // A Y radio gets only the low byte of each deviation. 300 is 0x12C, so 0x2C goes out and 44
    // comes back, while 50 and 127 fit in a byte and survive unchanged.
    auto adj = Defaults();
    adj.deviationW.set(50);
    adj.specialDeviation1W.set(127);
    adj.specialDeviation2W.set(300);
    Block block;
    block.fill(0xEE);
    CalibrationLookup lookup;
    GetAdjustmentData(adj, true, block, lookup);
    const std::uint8_t expected[] = {50, 0xEE, 127, 0xEE, 300 & 0xFF, 0xEE};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(block[0x44 + i], expected[i]) << i;

    SetAdjustmentData(block, true, adj);
    EXPECT_EQ(adj.deviationW.get(), 50);
    EXPECT_EQ(adj.specialDeviation1W.get(), 127);
    EXPECT_EQ(adj.specialDeviation2W.get(), 300 & 0xFF);
}

// PGA goes out as pga × 64, high byte first at 0x79: 31 × 64 = 1984 = 0x07C0. Mic gain fine and
// mic gain take single bytes at 0x4E and 0x4F. Setting moduDetect and clearing pkdetDetect puts
// 0x04 at 0x5B and clears the 0x20 that the defaults leave at 0x5E.
TEST(GetAdjustmentData, EncodesPgaGainsAndDetectionWords)
{
    auto adj = Defaults();
    adj.pga = 31;
    adj.micGain = 15;
    adj.micGainFine = 127;
    adj.moduDetect = 1;
    adj.pkdetDetect = 0;
    Block block{};
    CalibrationLookup lookup;
    GetAdjustmentData(adj, false, block, lookup);
    EXPECT_EQ(block[0x79], 0x07);
    EXPECT_EQ(block[0x7A], 0xC0);
    EXPECT_EQ(block[0x4D], 0x00);
    EXPECT_EQ(block[0x4E], 127);
    EXPECT_EQ(block[0x4F], 15);
    EXPECT_EQ(block[0x50], 0x00);
    EXPECT_EQ(block[0x5B], 0x04);
    EXPECT_EQ(block[0x5C], 0x00);
    EXPECT_EQ(block[0x5D], 0x00);
    EXPECT_EQ(block[0x5E], 0x00);
}

TEST(GetAdjustmentData, RewritesBatteryEntriesAndVolumeStepZeroInTheRecord)
{
    // Encoding also changes the source record. Entries 0..3 of battTable become battStandbyLow and
    // the three battLevels, and volume step 0 is forced to 0 in both the record and the block.
    auto adj = Defaults();
    adj.battStandbyLow = 200;
    adj.battLevels = {201, 202, 203};
    adj.battTable = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    adj.volumeSteps[0] = 5;
    Block block{};
    CalibrationLookup lookup;
    GetAdjustmentData(adj, false, block, lookup);

    const std::array<std::uint8_t, 10> table = {200, 201, 202, 203, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(adj.battTable, table);
    EXPECT_TRUE(std::equal(table.begin(), table.end(), block.begin() + 0x38));
    EXPECT_EQ(adj.volumeSteps[0], 0);
    EXPECT_EQ(block[0x7C], 0);
}

// The lookup built from the values being written must equal the one a later configuration write
// derives from the same block read back from the radio.
TEST(GetAdjustmentData, FillsTheLookupAsTheBlockReadBackWould)
{
    // Each point and each offset column gets a distinct value, so an index mix-up between the two
    // lookup paths cannot go unnoticed.
    auto adj = Defaults();
    for (int p = 0; p < kCalibrationPointCount; ++p) {
        adj.points[p].freqMhz.set(static_cast<std::uint16_t>(136 + 40 * p));
        adj.points[p].high = static_cast<std::uint8_t>(100 + p);
        adj.points[p].low = static_cast<std::uint8_t>(20 + p);
        adj.points[p].tune = static_cast<std::uint8_t>(50 + p);
    }
    for (int i = 0; i < kSqOffsetColumns; ++i) {
        adj.sqOffsetWide[i] = static_cast<std::int8_t>(-50 + 8 * i);
        adj.sqOffsetNarrow[i] = static_cast<std::int8_t>(50 - 8 * i);
    }
    Block block{};
    CalibrationLookup fromValues;
    GetAdjustmentData(adj, false, block, fromValues);
    CalibrationLookup fromBlock;
    AnalyseTmpAdjustmentData(block, fromBlock);

    for (int p = 0; p < kCalibrationPointCount; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(fromValues.points[p].freqMhz, 136 + 40 * p);
        EXPECT_EQ(fromValues.points[p].freqMhz, fromBlock.points[p].freqMhz);
        EXPECT_EQ(fromValues.points[p].high, fromBlock.points[p].high);
        EXPECT_EQ(fromValues.points[p].low, fromBlock.points[p].low);
        EXPECT_EQ(fromValues.points[p].tune, fromBlock.points[p].tune);
    }
    EXPECT_EQ(fromValues.SqOffsetWide, fromBlock.SqOffsetWide);
    EXPECT_EQ(fromValues.SqOffsetNarrow, fromBlock.SqOffsetNarrow);
    // Column 11 holds -50 + 8 × 11 = 38 and 50 - 88 = -38, so the sign of an offset survives the
    // byte encoding.
    EXPECT_EQ(fromValues.SqOffsetWide[11], 38);
    EXPECT_EQ(fromValues.SqOffsetNarrow[11], -38);
}

// Writing a record and reading the block back restores every field the block carries and leaves
// every other byte of the receiving record as it was.
TEST(SetAdjustmentData, RoundTripRestoresTheCarriedFields)
{
    struct Case {
        const char* name;
        bool unit125Hz;
        std::uint16_t dev, dev1, dev2;
    } const cases[] = {
        {"S radio, 10-bit deviations", false, 1023, 512, 300},
        {"Y radio, byte deviations", true, 255, 128, 7},
    };
    // These are the record offsets the block carries. For each 7-byte point they are bytes 0 and 1
    // (frequency), 2 (high), 4 (low) and 5 (tune). Medium at +3 and RSSI at +6 are not carried, so
    // point 3's medium at 0x18 must keep the fill.
    std::set<std::size_t> carried;
    for (std::size_t p = 0; p < 5; ++p)
        for (std::size_t k : {0U, 1U, 2U, 4U, 5U}) carried.insert(7 * p + k);
    const auto addRange = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) carried.insert(i);
    };
    addRange(0x23, 0x29);  // deviations
    addRange(0x2B, 0x2D);  // CTCSS and DCS deviation
    addRange(0x37, 0x41);  // squelch, VOX, battery thresholds
    addRange(0x44, 0x49);  // crystal offset, gains, PGA, wide noise
    addRange(0x4A, 0x51);  // receive modulation, weak signal, detection, narrow noise
    addRange(0x5F, 0x75);  // battery table, wide offsets 0..11
    addRange(0x7D, 0x89);  // narrow offsets 0..11
    addRange(0x93, 0x9F);  // crystal, volume steps, contrast

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fields are set away from their defaults and away from 0x5A. Several sit on range edges:
        // 1023, 127, 15 and 31.
        auto src = Defaults();
        for (int p = 0; p < kCalibrationPointCount; ++p) {
            auto& pt = src.points[p];
            pt.freqMhz.set(static_cast<std::uint16_t>(130 + 90 * p));
            pt.high = static_cast<std::uint8_t>(10 + p);
            pt.medium = static_cast<std::uint8_t>(200 + p);
            pt.low = static_cast<std::uint8_t>(20 + p);
            pt.tune = static_cast<std::uint8_t>(30 + p);
            pt.rssi = static_cast<std::uint8_t>(40 + p);
        }
        src.deviationW.set(c.dev);
        src.specialDeviation1W.set(c.dev1);
        src.specialDeviation2W.set(c.dev2);
        src.ctcssDeviationW = 63;
        src.dcsDeviationW = 1;
        src.squelchLevel1 = 120;
        src.squelchLevel5 = 90;
        src.squelchLevel9 = 140;
        src.voxLevel1 = 10;
        src.voxLevel9 = 250;
        src.battStandbyLow = 201;
        src.battLevels = {202, 203, 204};
        src.battTxLow = 205;
        src.crystalOffset = 206;
        src.micGainFine = 127;
        src.micGain = 15;
        src.pga = 31;
        src.noiseThreshold = 2;
        src.noiseThresholdN = 127;
        src.pkdetThreshold = 100;
        src.pkdetThresholdN = 3;
        src.rssi3Threshold = 50;
        src.noise2Threshold = 77;
        src.moduDetect = 1;
        src.pkdetDetect = 0;
        src.battTable = {0, 0, 0, 0, 11, 12, 13, 14, 15, 16};
        for (int i = 0; i < kSqOffsetColumns; ++i) {
            src.sqOffsetWide[i] = static_cast<std::int8_t>(-50 + 9 * i);
            src.sqOffsetNarrow[i] = static_cast<std::int8_t>(50 - 9 * i);
        }
        src.crystal1846 = 0;
        // Volume step 0 is not set because encoding forces it to 0 in any case.
        for (int i = 1; i < 10; ++i) src.volumeSteps[i] = static_cast<std::uint8_t>(245 + i);
        src.lcdContrast = 255;

        Block block{};
        CalibrationLookup lookup;
        GetAdjustmentData(src, c.unit125Hz, block, lookup);

        AdjustmentData dst;
        // The receiving record is filled with 0x5A, so any byte the decoder does not write still
        // reads 0x5A.
        std::memset(&dst, 0x5A, sizeof dst);
        SetAdjustmentData(block, c.unit125Hz, dst);

        const auto want = RecordBytes(src);
        const auto got = RecordBytes(dst);
        for (std::size_t i = 0; i < got.size(); ++i) {
            if (carried.count(i) != 0) {
                EXPECT_EQ(got[i], want[i]) << "carried offset 0x" << std::hex << i;
            } else {
                EXPECT_EQ(got[i], 0x5A) << "offset 0x" << std::hex << i << " should keep its value";
            }
        }
    }
}

TEST(SetAdjustmentData, MasksMicGainAndForcesVolumeStepZero)
{
    // The block is zeroed except for mic gain and volume step 0. The mic gain byte 0xF7 is masked
    // down to 7, and volume step 0 decodes as 0 whatever the block holds. A zero squelch entry
    // gives level 137.
    Block block{};
    block[0x4F] = 0xF7;
    block[0x7C] = 9;
    auto adj = Defaults();
    SetAdjustmentData(block, false, adj);
    EXPECT_EQ(adj.micGain, 7);
    EXPECT_EQ(adj.volumeSteps[0], 0);
    EXPECT_EQ(adj.squelchLevel1, 137);  // 137 - 0
    EXPECT_EQ(adj.moduDetect, 0);
}

TEST(Set1846StatucData, DecodesTheStatusReply)
{
    // The reply is 11 bytes. Bytes 0..2 are battery, RSSI and noise. W1 is bytes 3..4 and W2 is
    // bytes 5..6, each high byte first. Byte 8 is moduDb, and bytes 9..10 are the offset, high
    // byte first. pkdetRx is W2's low 7 bits: 0x85 & 0x7F = 5.
    struct Case {
        const char* name;
        std::array<std::uint8_t, kStatusDataSize> status;
        std::uint8_t moduCmp, rssiCmp1, noiseCmp1, noiseCmp2, rssiCmp3, pkdetCmp, pkdetRx;
    } const cases[] = {
        {"W1 0xA800, W2 0x8085", {0x70, 0x33, 0x44, 0xA8, 0x00, 0x80, 0x85, 0xFF, 0x5A, 0x12, 0x34},
         1, 1, 1, 0, 1, 1, 0x05},
        {"W1 0x5400, W2 0x7F7F", {0x70, 0x33, 0x44, 0x54, 0x00, 0x7F, 0x7F, 0xFF, 0x5A, 0x12, 0x34},
         0, 0, 0, 1, 0, 0, 0x7F},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdjustmentData adj;
        // The record is filled with 0xA5 and then compared against its copy, which shows exactly
        // which bytes decoding touches.
        std::memset(&adj, 0xA5, sizeof adj);
        const AdjustmentData before = adj;
        Set1846StatucData(c.status, adj);

        EXPECT_EQ(adj.curBatt, 0x70);
        EXPECT_EQ(adj.rssiDb, 0x33);
        EXPECT_EQ(adj.noiseDb, 0x44);
        EXPECT_EQ(adj.moduCmp, c.moduCmp);
        EXPECT_EQ(adj.rssiCmp1, c.rssiCmp1);
        EXPECT_EQ(adj.noiseCmp1, c.noiseCmp1);
        EXPECT_EQ(adj.noiseCmp2, c.noiseCmp2);
        EXPECT_EQ(adj.rssiCmp3, c.rssiCmp3);
        EXPECT_EQ(adj.pkdetCmp, c.pkdetCmp);
        EXPECT_EQ(adj.pkdetRx, c.pkdetRx);
        EXPECT_EQ(adj.moduDb, 0x5A);
        EXPECT_EQ(adj.offset.get(), 0x1234);

        // Only the status fields change; sPkdet_rssi (0x5B) is not part of the reply.
        const auto a = RecordBytes(before);
        const auto b = RecordBytes(adj);
        for (std::size_t i = 0; i < b.size(); ++i) {
            if (i >= 0x51 && i <= 0x5E && i != 0x5B) continue;
            EXPECT_EQ(b[i], a[i]) << "offset 0x" << std::hex << i;
        }
    }
}

TEST(StepSerialNumber, CountsWithinTheTextLength)
{
    // The text works as a counter over its own characters. A carry moves left and stops at the
    // first character, so 9999 wraps to 0000 instead of growing. A non-digit such as 'A' just
    // takes the carry and becomes the next character.
    struct Case {
        std::string text;
        bool up;
        std::string expected;
    } const cases[] = {
        {"0999", true, "1000"},
        {"9999", true, "0000"},
        {"1000", false, "0999"},
        {"0000", false, "9999"},
        {"12345678", true, "12345679"},
        {"", true, ""},
        {"", false, ""},
        {"A9", true, "B0"},
        {std::string("\x01"), false, std::string("\x01")},  // never steps to a zero byte
        {std::string("\xFF"), true, std::string("\xFF")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" " << (c.up ? "up" : "down"));
        std::string text = c.text;
        StepSerialNumber(text, c.up);
        EXPECT_EQ(text, c.expected);
    }
}

}  // namespace
}  // namespace rvnp4
