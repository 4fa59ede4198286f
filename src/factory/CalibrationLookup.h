#pragma once
// The per-channel calibration state: five calibration points and two squelch-offset tables,
// refreshed from the radio's factory adjustment block before each configuration write (or from
// the values being written by an adjustment transfer). Packing a channel for the radio turns its
// frequencies into power, tune and squelch-offset bytes with the lookups below.

#include "model/RadioConfig.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace rvnp4 {

// The radio's factory adjustment block: 144 bytes, big-endian words. The calibration points lie
// at its start (5 bytes each: MHz word, high, low, tune), the squelch-offset columns 0..11 at the
// two positions below. AdjustmentBlock codes the whole block; the lookup reads these parts.
inline constexpr std::size_t kAdjBlockSize = 144;
inline constexpr std::size_t kAdjBlockPointStride = 5;
inline constexpr std::size_t kAdjBlockSqOffsetWide = 0x5F;
inline constexpr std::size_t kAdjBlockSqOffsetNarrow = 0x6B;

struct CalibrationLookup {
    struct Point {
        std::uint16_t freqMhz = 0;
        std::uint8_t high = 0, low = 0, tune = 0;
    };
    std::array<Point, 5> points{};
    std::array<std::int8_t, 12> SqOffsetWide{};
    std::array<std::int8_t, 12> SqOffsetNarrow{};
};

enum class CalibrationSelector { HighPower, LowPower, Tune };

// Refreshes the lookup from a copy of the radio's 144-byte adjustment block (big-endian), as it
// lies at ProgramImage offsets 0x1F0..0x27F.
void AnalyseTmpAdjustmentData(std::span<const std::uint8_t, kAdjBlockSize> block, CalibrationLookup& lookup);

std::uint8_t InterpolateCalibration(const CalibrationLookup& lookup, std::uint32_t hz, CalibrationSelector sel);

// Squelch offset of the frequency column that holds hz; columns count from the band minimum.
std::int8_t LookupSqOffset(const CalibrationLookup& lookup, const BandWindow& band, std::uint32_t hz, bool wide);

}  // namespace rvnp4
