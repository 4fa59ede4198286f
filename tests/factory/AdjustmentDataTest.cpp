/*
 * Checks LoadAdjustmentDefaults, which fills an adjustment record for a frequency band. The band
 * sets the frequencies of the first three calibration points. Every other byte takes a fixed
 * default or 0.
 */
#include "factory/AdjustmentData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace rvnp4 {
namespace {

TEST(AdjustmentDefaults, PointsSpanTheBand)
{
    // Point 0 is the lower limit in MHz rounded down, point 2 the upper limit rounded up, and
    // point 1 their midpoint rounded down. So 400,000,000 to 470,000,001 Hz gives 400, 435 and
    // 471. The widest window shows the midpoint is taken without 32-bit overflow: it gives 2147,
    // half of 0xFFFFFFFF.
    struct Case {
        const char* name;
        BandWindow band;
        std::array<std::uint16_t, 5> freqMhz;
    } const cases[] = {
        {"default band", {400'000'000, 480'000'000}, {400, 440, 480, 0, 0}},
        {"upper limit just above a whole MHz rounds up", {400'000'000, 470'000'001}, {400, 435, 471, 0, 0}},
        {"lower limit and middle round down", {136'500'000, 173'999'999}, {136, 155, 174, 0, 0}},
        {"reversed window does not wrap", {480'000'000, 400'000'000}, {480, 440, 400, 0, 0}},
        {"widest window", {0, 0xFFFF'FFFF}, {0, 2147, 4295, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdjustmentData adj;
        LoadAdjustmentDefaults(adj, c.band);
        for (int p = 0; p < kCalibrationPointCount; ++p) {
            EXPECT_EQ(adj.points[p].freqMhz.get(), c.freqMhz[p]) << "point " << p;
            EXPECT_EQ(adj.points[p].high, p < 3 ? 63 : 0) << "point " << p;
        }
    }
}

// New must leave no trace of the previous record: every byte is either a listed default or 0.
TEST(AdjustmentDefaults, EveryByteIsADefaultOrZero)
{
    AdjustmentData adj;
    // The 0xA5 fill exposes any byte the loader leaves unwritten.
    std::memset(&adj, 0xA5, sizeof adj);
    LoadAdjustmentDefaults(adj, kDefaultBand);

    // Frequencies are stored low byte first, so 400 MHz appears as 0x90 then 0x01.
    const std::map<std::size_t, std::uint8_t> nonZero = {
        {0x00, 0x90}, {0x01, 0x01}, {0x02, 63},   // point 0: 400 MHz, high 63
        {0x07, 0xB8}, {0x08, 0x01}, {0x09, 63},   // point 1: 440 MHz
        {0x0E, 0xE0}, {0x0F, 0x01}, {0x10, 63},   // point 2: 480 MHz
        {0x23, 50},   {0x25, 65},   {0x27, 53},   {0x29, 127}, {0x2A, 127}, {0x2B, 14}, {0x2C, 13},
        {0x2D, 50},   {0x2F, 65},   {0x31, 53},   {0x33, 127}, {0x34, 127}, {0x35, 14}, {0x36, 13},
        {0x37, 126},  {0x38, 112},  {0x39, 107},  {0x3A, 200}, {0x3B, 40},
        {0x3C, 214},  {0x40, 214},
        {0x45, 20},   {0x46, 9},    {0x47, 20},   {0x48, 58},  {0x49, 110}, {0x4A, 63}, {0x4B, 63},
        {0x4C, 25},   {0x4D, 32},   {0x4F, 1},    {0x50, 58},
        {0x92, 1},    {0x93, 1},    {0x9E, 40},
    };
    const auto bytes = RecordBytes(adj);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto it = nonZero.find(i);
        EXPECT_EQ(bytes[i], it == nonZero.end() ? 0 : it->second) << "offset 0x" << std::hex << i;
    }
}

}  // namespace
}  // namespace rvnp4
