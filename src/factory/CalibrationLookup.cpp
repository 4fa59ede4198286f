#include "factory/CalibrationLookup.h"

#include "model/ByteOrder.h"
#include "model/FreqCodec.h"

#include <cstddef>
#include <cstdint>

namespace rvnp4 {

namespace {

// Below 200 MHz the squelch-offset columns are 5 MHz wide, from there on 10 MHz.
constexpr std::uint64_t kNarrowColumnsBelowHz = 200'000'000;
constexpr std::uint64_t kNarrowColumnHz = 5'000'000;
constexpr std::uint64_t kWideColumnHz = 10'000'000;

std::uint8_t PointByte(const CalibrationLookup::Point& p, CalibrationSelector sel)
{
    switch (sel) {
    case CalibrationSelector::HighPower: return p.high;
    case CalibrationSelector::LowPower: return p.low;
    case CalibrationSelector::Tune: return p.tune;
    }
    return p.tune;
}

std::int64_t Mod256(std::int64_t v)
{
    return ((v % 256) + 256) % 256;
}

}  // namespace

void AnalyseTmpAdjustmentData(std::span<const std::uint8_t, kAdjBlockSize> block, CalibrationLookup& lookup)
{
    const ConstByteView in(block);
    for (std::size_t p = 0; p < lookup.points.size(); ++p) {
        const std::size_t at = kAdjBlockPointStride * p;
        auto& point = lookup.points[p];
        point.freqMhz = in.u16be(at);
        point.high = block[at + 2];
        point.low = block[at + 3];
        point.tune = block[at + 4];
    }
    for (std::size_t i = 0; i < lookup.SqOffsetWide.size(); ++i) {
        lookup.SqOffsetWide[i] = static_cast<std::int8_t>(block[kAdjBlockSqOffsetWide + i]);
        lookup.SqOffsetNarrow[i] = static_cast<std::int8_t>(block[kAdjBlockSqOffsetNarrow + i]);
    }
}

std::uint8_t InterpolateCalibration(const CalibrationLookup& lookup, std::uint32_t hz, CalibrationSelector sel)
{
    const std::int64_t m = hz / kHzPerMHz;
    const auto& pts = lookup.points;

    std::size_t i = pts.size() - 1;
    for (std::size_t k = 0; k < pts.size(); ++k) {
        if (pts[k].freqMhz >= m) {
            i = k;
            break;
        }
    }
    if (i == 0) return PointByte(pts[0], sel);

    // Linear interpolation between points i-1 and i. Above point 4 the line through points 3 and
    // 4 is extended, with the frequency distance kept to a byte (modulo 256), so far above the
    // last point the result wraps instead of saturating. Coinciding points (the 0 MHz of unset
    // points) give point i's byte instead of dividing by zero; points out of order give some
    // byte, never a fault.
    const std::int64_t lo = pts[i - 1].freqMhz;
    const std::int64_t hi = pts[i].freqMhz;
    const std::int64_t a = PointByte(pts[i - 1], sel);
    const std::int64_t b = PointByte(pts[i], sel);
    if (hi == lo) return static_cast<std::uint8_t>(b);

    const std::int64_t span = hi - lo;
    const std::int64_t result = a <= b ? a + ((b - a) * Mod256(m - lo)) / span
                                       : b + ((a - b) * Mod256(hi - m)) / span;
    return static_cast<std::uint8_t>(Mod256(result));
}

std::int8_t LookupSqOffset(const CalibrationLookup& lookup, const BandWindow& band, std::uint32_t hz, bool wide)
{
    const std::uint64_t low = band.BandMin;
    std::uint64_t edge = low < kNarrowColumnsBelowHz ? (low / kNarrowColumnHz) * kNarrowColumnHz + kNarrowColumnHz
                                                     : (low / kWideColumnHz) * kWideColumnHz + kWideColumnHz;
    const auto& offsets = wide ? lookup.SqOffsetWide : lookup.SqOffsetNarrow;

    std::size_t column = 0;
    while (edge <= hz && column < offsets.size()) {
        edge += edge < kNarrowColumnsBelowHz ? kNarrowColumnHz : kWideColumnHz;
        ++column;
    }
    if (column >= offsets.size()) column = offsets.size() - 1;
    return offsets[column];
}

}  // namespace rvnp4
