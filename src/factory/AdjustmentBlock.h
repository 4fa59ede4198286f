#pragma once
// The radio's 144-byte calibration block at 0x41F0..0x427F (big-endian) and its encoding from and
// to AdjustmentData; the transceiver status reply; the serial-number stepping.

#include "factory/AdjustmentData.h"
#include "factory/CalibrationLookup.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace rvnp4 {

// The block's size (kAdjBlockSize) and the positions it shares with the calibration lookup are
// named in CalibrationLookup.h.

using SquelchTable = std::array<std::uint8_t, 10>;

// Builds the block in `block` (bytes the block does not set keep their content) and refreshes
// `lookup` from the values being written. Also forces adj.volumeSteps[0] to 0 and rewrites battery
// table entries 0..3. unit125Hz: the radio answered "Y" (deviations as single bytes).
void GetAdjustmentData(AdjustmentData& adj, bool unit125Hz, std::span<std::uint8_t, kAdjBlockSize> block,
                       CalibrationLookup& lookup);
// Decodes a block read from the radio into `adj` (medium power, RSSI and other fields the block
// does not carry keep their values).
void SetAdjustmentData(std::span<const std::uint8_t, kAdjBlockSize> block, bool unit125Hz, AdjustmentData& adj);

void BuildSquelchTables(const AdjustmentData& adj, SquelchTable& open, SquelchTable& close);
SquelchTable BuildVoxTable(const AdjustmentData& adj);
// T(v, d) = (v * 128) | ((v - d) mod 256), 16 bits.
std::uint16_t ThresholdWord(std::uint8_t v, std::uint8_t d);

inline constexpr std::size_t kStatusDataSize = 11;
void Set1846StatucData(std::span<const std::uint8_t, kStatusDataSize> status, AdjustmentData& adj);

// Counts a digit text up or down by one, keeping its length ("0999" up -> "1000").
void StepSerialNumber(std::string& digits, bool up);

}  // namespace rvnp4
