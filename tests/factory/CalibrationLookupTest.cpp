#include "factory/CalibrationLookup.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace rvnp4 {
namespace {

using Sel = CalibrationSelector;

CalibrationLookup MakeLookup(std::array<CalibrationLookup::Point, 5> points)
{
    CalibrationLookup lookup;
    lookup.points = points;
    return lookup;
}

TEST(InterpolateCalibration, AscendingPoints)
{
    // {MHz, high, low, tune}
    const auto lookup = MakeLookup({{{400, 60, 30, 5}, {470, 95, 10, 5}, {480, 100, 10, 9}, {490, 100, 20, 9},
                                     {500, 110, 10, 9}}});
    struct Case {
        const char* name;
        std::uint32_t hz;
        Sel sel;
        int expected;
    } const cases[] = {
        {"rising line: 60 + (35 * 35) / 70", 435'000'000, Sel::HighPower, 77},
        {"fraction of a MHz is dropped", 435'999'999, Sel::HighPower, 77},
        {"falling line: 10 + (20 * 35) / 70", 435'000'000, Sel::LowPower, 20},
        {"equal end bytes", 435'000'000, Sel::Tune, 5},
        {"exactly on point 1", 470'000'000, Sel::HighPower, 95},
        {"exactly on point 0", 400'000'000, Sel::HighPower, 60},
        {"below point 0 takes point 0", 399'999'999, Sel::HighPower, 60},
        {"zero frequency takes point 0", 0, Sel::LowPower, 30},
        {"above point 4 extends points 3-4", 505'000'000, Sel::HighPower, 115},
        // Falling bytes above point 4: the distance 500 - 505 wraps to 251, so 10 + (10 * 251) / 10
        // = 261, kept as a byte.
        {"above point 4, falling, wraps modulo 256", 505'000'000, Sel::LowPower, 5},
        {"top of the frequency range", 0xFFFF'FFFF, Sel::Tune, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(InterpolateCalibration(lookup, c.hz, c.sel), c.expected);
    }
}

// The distance from the lower point is kept to a byte (modulo 256) on every segment, not only
// above point 4: two points 384 MHz apart put 400 MHz at distance 264, read as 8.
TEST(InterpolateCalibration, DistanceBeyond255MHzWrapsModulo256)
{
    const auto lookup = MakeLookup({{{136, 0, 200, 0}, {520, 255, 0, 0}, {520, 0, 0, 0}, {520, 0, 0, 0},
                                     {520, 0, 0, 0}}});
    struct Case {
        const char* name;
        std::uint32_t hz;
        Sel sel;
        int expected;
    } const cases[] = {
        {"rising: 0 + (255 * (264 mod 256)) / 384", 400'000'000, Sel::HighPower, 5},
        {"falling: 0 + (200 * 120) / 384, no wrap needed", 400'000'000, Sel::LowPower, 62},
        {"rising below the wrap: 0 + (255 * 200) / 384", 336'000'000, Sel::HighPower, 132},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(InterpolateCalibration(lookup, c.hz, c.sel), c.expected);
    }
}

// The defaults leave points 3 and 4 at 0 MHz: above point 2 every frequency gets point 4's byte,
// and the coinciding zero points must not divide by zero.
TEST(InterpolateCalibration, ZeroPointsThreeAndFourYieldPointFour)
{
    const auto lookup = MakeLookup({{{400, 63, 0, 0}, {440, 63, 0, 0}, {480, 63, 0, 0}, {0, 0, 0, 0}, {0, 7, 8, 9}}});
    EXPECT_EQ(InterpolateCalibration(lookup, 480'000'000, Sel::HighPower), 63);
    EXPECT_EQ(InterpolateCalibration(lookup, 481'000'000, Sel::HighPower), 7);
    EXPECT_EQ(InterpolateCalibration(lookup, 520'000'000, Sel::LowPower), 8);
    EXPECT_EQ(InterpolateCalibration(lookup, 0xFFFF'FFFF, Sel::Tune), 9);
}

TEST(InterpolateCalibration, UnsetOrDisorderedLookupGivesAByteWithoutFault)
{
    const CalibrationLookup empty{};
    EXPECT_EQ(InterpolateCalibration(empty, 145'000'000, Sel::HighPower), 0);

    // Point 4 below point 3: the divisor is negative; the result is some byte, never a trap.
    const auto disordered = MakeLookup({{{400, 1, 1, 1}, {420, 2, 2, 2}, {440, 3, 3, 3}, {500, 4, 200, 4},
                                         {100, 250, 5, 4}}});
    for (std::uint32_t mhz : {600U, 4000U}) {
        SCOPED_TRACE(mhz);
        (void)InterpolateCalibration(disordered, mhz * 1'000'000, Sel::HighPower);
        (void)InterpolateCalibration(disordered, mhz * 1'000'000, Sel::LowPower);
        EXPECT_EQ(InterpolateCalibration(disordered, mhz * 1'000'000, Sel::Tune), 4);
    }
}

TEST(LookupSqOffset, ColumnsCountFromTheBandMinimum)
{
    CalibrationLookup lookup;
    for (int i = 0; i < 12; ++i) {
        lookup.SqOffsetWide[i] = static_cast<std::int8_t>(10 + i);
        lookup.SqOffsetNarrow[i] = static_cast<std::int8_t>(-10 - i);
    }
    struct Case {
        std::uint32_t bandMin;
        std::uint32_t hz;
        int column;
    } const cases[] = {
        {400'000'000, 400'000'000, 0},
        {400'000'000, 409'999'999, 0},
        {400'000'000, 410'000'000, 1},
        {400'000'000, 509'999'999, 10},
        {400'000'000, 510'000'000, 11},
        {400'000'000, 0xFFFF'FFFF, 11},
        {400'000'000, 100'000'000, 0},  // below the band
        {405'000'000, 409'999'999, 0},  // 10 MHz columns start at the next whole 10 MHz
        {405'000'000, 410'000'000, 1},
        // Below 200 MHz the columns are 5 MHz wide; the first one ends at the next multiple of 5.
        // From 136 MHz that edge is 140 MHz itself, so 140 MHz already lies in column 1 (the
        // edge test is "edge <= frequency", the same rule that puts 410 MHz in column 1 above).
        {136'000'000, 139'999'999, 0},
        {136'000'000, 140'000'000, 1},
        {136'000'000, 141'000'000, 1},
        {136'000'000, 145'000'000, 2},
        // Crossing 200 MHz the steps widen to 10 MHz.
        {190'000'000, 195'000'000, 1},
        {190'000'000, 199'999'999, 1},
        {190'000'000, 200'000'000, 2},
        {190'000'000, 209'999'999, 2},
        {190'000'000, 210'000'000, 3},
        {4'290'000'000, 0xFFFF'FFFF, 0},  // the edges run past 32 bits without wrapping
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "BandMin " << c.bandMin << ", " << c.hz << " Hz");
        const BandWindow band{c.bandMin, 480'000'000};
        EXPECT_EQ(LookupSqOffset(lookup, band, c.hz, true), 10 + c.column);
        EXPECT_EQ(LookupSqOffset(lookup, band, c.hz, false), -10 - c.column);
    }
}

TEST(AnalyseTmpAdjustmentData, ReadsPointsAndSignedOffsetsFromTheBlock)
{
    std::array<std::uint8_t, 144> block{};
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(0x80 + i);
    const std::uint8_t points[] = {0x01, 0x90, 60, 30, 5,  0x01, 0xD6, 95, 10, 6,  0x02, 0x08, 1, 2, 3,
                                   0x00, 0x00, 0, 0,  0,   0xFF, 0xFF, 255, 254, 253};
    std::copy(std::begin(points), std::end(points), block.begin());
    block[0x5F] = 0xFB;  // wide column 0 = -5
    block[0x6A] = 0x32;  // wide column 11 = 50
    block[0x6B] = 0xCE;  // narrow column 0 = -50
    block[0x76] = 0x01;  // narrow column 11 = 1

    CalibrationLookup lookup;
    AnalyseTmpAdjustmentData(block, lookup);

    const CalibrationLookup::Point expected[] = {{400, 60, 30, 5}, {470, 95, 10, 6}, {520, 1, 2, 3}, {0, 0, 0, 0},
                                                 {0xFFFF, 255, 254, 253}};
    for (int p = 0; p < 5; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(lookup.points[p].freqMhz, expected[p].freqMhz);
        EXPECT_EQ(lookup.points[p].high, expected[p].high);
        EXPECT_EQ(lookup.points[p].low, expected[p].low);
        EXPECT_EQ(lookup.points[p].tune, expected[p].tune);
    }
    EXPECT_EQ(lookup.SqOffsetWide[0], -5);
    EXPECT_EQ(lookup.SqOffsetWide[1], static_cast<std::int8_t>(0x80 + 0x60));
    EXPECT_EQ(lookup.SqOffsetWide[11], 50);
    EXPECT_EQ(lookup.SqOffsetNarrow[0], -50);
    EXPECT_EQ(lookup.SqOffsetNarrow[11], 1);
}

}  // namespace
}  // namespace rvnp4
