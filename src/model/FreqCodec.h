#pragma once
// Frequencies: texts, the band clamp and snap of the channel editor, the band-limit rules and the
// old layout's BCD form. Frequencies are unsigned 32-bit Hz everywhere.

#include "model/RadioConfig.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace rvnp4 {

inline constexpr std::uint32_t kHzPerMHz = 1'000'000;

// "DDD.DDDDD" (down to 10 Hz), or "0" for 0 Hz.
std::string FormatFreqText(std::uint32_t hz);
// "MIN-MAX" in the form above.
std::string FormatBandText(const BandWindow& band);

// A typed decimal MHz text to Hz, truncated toward zero; parsed in integer arithmetic so that
// "145.02" is exactly 145,020,000. Empty text is 0. Anything that is not a decimal number, or is
// above 4294.967295 MHz, gives nullopt.
std::optional<std::uint32_t> ParseFreqText(std::string_view text);

// Clamp into the band window, then keep a multiple of 5 kHz or round down to a multiple of 6.25 kHz.
std::uint32_t ClampAndSnapFreq(std::uint32_t hz, const BandWindow& band);
// Step values: 10 MHz and above give 0; otherwise the 5 kHz / 6.25 kHz rule without clamping.
std::uint32_t SnapOffsetFreq(std::uint32_t hz);
// A band limit typed in the band dialog: pulled out of the gaps and into 136..520 MHz, then snapped.
std::uint32_t SnapBandLimit(std::uint32_t hz);
// A band read from a radio: each limit must lie in 136-174, 200-260 or 300-520 MHz (limits
// included), otherwise the default band 400-480 MHz is used.
BandWindow ValidateRadioBand(std::uint32_t minHz, std::uint32_t maxHz);

// Old layout: Hz / 10 as eight packed decimal digits, least significant pair first.
std::array<std::uint8_t, 4> EncodeBcdFreq(std::uint32_t hz);
std::uint32_t DecodeBcdFreq(std::span<const std::uint8_t, 4> bytes);
// The same, or nothing when a nibble is above 9 (the field is not a packed decimal number).
std::optional<std::uint32_t> TryDecodeBcdFreq(std::span<const std::uint8_t, 4> bytes);

}  // namespace rvnp4
