#include "model/FreqCodec.h"

#include "model/AsciiText.h"

#include <cstdio>
#include <limits>

namespace rvnp4 {

namespace {

constexpr std::uint32_t kStep5k = 5'000;
constexpr std::uint32_t kStep6k25 = 6'250;
constexpr std::uint32_t kMaxOffsetHz = 10'000'000;  // a step of 10 MHz or more is no step

// Radio bands: 136-174, 200-260 and 300-520 MHz. The band dialog pulls typed limits out of the
// wider gap 174-200 / 260-320 MHz; a limit read back from a radio is only checked against the
// bands themselves.
constexpr std::uint32_t kVhfLow = 136'000'000;
constexpr std::uint32_t kVhfHigh = 174'000'000;
constexpr std::uint32_t kMidLow = 200'000'000;
constexpr std::uint32_t kMidHigh = 260'000'000;
constexpr std::uint32_t kUhfLow = 300'000'000;
constexpr std::uint32_t kUhfDialogLow = 320'000'000;
constexpr std::uint32_t kUhfHigh = 520'000'000;

// Channel raster: multiples of 5 kHz stay, anything else falls to the 6.25 kHz raster below.
constexpr std::uint32_t SnapToRaster(std::uint32_t hz)
{
    return hz % kStep5k == 0 ? hz : hz - hz % kStep6k25;
}

bool IsRadioBandFreq(std::uint32_t hz)
{
    return (hz >= kVhfLow && hz <= kVhfHigh) || (hz >= kMidLow && hz <= kMidHigh) ||
           (hz >= kUhfLow && hz <= kUhfHigh);
}

}  // namespace

std::string FormatFreqText(std::uint32_t hz)
{
    if (hz == 0) return "0";
    // Three MHz digits cover every band of the radio; a value of 1000 MHz or more keeps all of
    // its MHz digits rather than losing the leading one.
    char text[16];
    std::snprintf(text, sizeof text, "%03u.%05u", static_cast<unsigned>(hz / kHzPerMHz),
                  static_cast<unsigned>(hz % kHzPerMHz / 10));
    return text;
}

std::string FormatBandText(const BandWindow& band)
{
    return FormatFreqText(band.BandMin) + '-' + FormatFreqText(band.BandMax);
}

std::optional<std::uint32_t> ParseFreqText(std::string_view text)
{
    text = TrimBlanks(text);
    if (text.empty()) return 0U;

    std::uint64_t whole = 0;
    std::uint64_t micro = 0;  // the first six decimals, in Hz
    unsigned decimals = 0;
    bool point = false;
    bool anyDigit = false;
    for (const char c : text) {
        if (c == '.') {
            if (point) return std::nullopt;
            point = true;
            continue;
        }
        if (!IsAsciiDigit(c)) return std::nullopt;
        anyDigit = true;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (!point) {
            whole = whole * 10 + digit;
            if (whole > std::numeric_limits<std::uint32_t>::max() / kHzPerMHz) return std::nullopt;
        } else if (decimals < 6) {
            micro = micro * 10 + digit;
            ++decimals;
        }
        // Decimals below 1 Hz are truncated.
    }
    if (!anyDigit) return std::nullopt;  // "." alone is no number
    for (; decimals < 6; ++decimals) micro *= 10;

    const std::uint64_t hz = whole * kHzPerMHz + micro;
    if (hz > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    return static_cast<std::uint32_t>(hz);
}

std::uint32_t ClampAndSnapFreq(std::uint32_t hz, const BandWindow& band)
{
    if (hz < band.BandMin) {
        hz = band.BandMin;
    } else if (hz > band.BandMax) {
        hz = band.BandMax;
    }
    return SnapToRaster(hz);
}

std::uint32_t SnapOffsetFreq(std::uint32_t hz)
{
    return hz >= kMaxOffsetHz ? 0U : SnapToRaster(hz);
}

std::uint32_t SnapBandLimit(std::uint32_t hz)
{
    if (hz < kVhfLow) {
        hz = kVhfLow;
    } else if (hz > kVhfHigh && hz < kMidLow) {
        hz = kVhfHigh;
    } else if (hz > kMidHigh && hz < kUhfDialogLow) {
        hz = kMidHigh;
    } else if (hz > kUhfHigh) {
        hz = kUhfHigh;
    }
    // Every band edge lies on the raster, so snapping never moves a limit back into a gap.
    return SnapToRaster(hz);
}

BandWindow ValidateRadioBand(std::uint32_t minHz, std::uint32_t maxHz)
{
    if (!IsRadioBandFreq(minHz) || !IsRadioBandFreq(maxHz)) return kDefaultBand;
    return BandWindow{minHz, maxHz};
}

std::array<std::uint8_t, 4> EncodeBcdFreq(std::uint32_t hz)
{
    // Eight decimal digits of 10 Hz reach 999.99999 MHz; a larger value is stored as that
    // largest one instead of silently losing its leading digit.
    std::uint32_t tens = hz / 10;
    if (tens > 99'999'999U) tens = 99'999'999U;
    std::array<std::uint8_t, 4> bytes{};
    for (auto& byte : bytes) {
        const std::uint32_t pair = tens % 100;
        byte = static_cast<std::uint8_t>(((pair / 10) << 4) | (pair % 10));
        tens /= 100;
    }
    return bytes;
}

std::optional<std::uint32_t> TryDecodeBcdFreq(std::span<const std::uint8_t, 4> bytes)
{
    std::uint32_t tens = 0;
    for (std::size_t i = bytes.size(); i-- > 0;) {
        const unsigned high = bytes[i] >> 4;
        const unsigned low = bytes[i] & 0x0FU;
        if (high > 9 || low > 9) return std::nullopt;
        tens = tens * 100 + high * 10 + low;
    }
    return tens * 10;
}

std::uint32_t DecodeBcdFreq(std::span<const std::uint8_t, 4> bytes)
{
    // A field with a nibble above 9 is not a packed decimal number (erased memory reads FF FF FF
    // FF); it decodes to 0 Hz, "no frequency", instead of an invented value.
    return TryDecodeBcdFreq(bytes).value_or(0);
}

}  // namespace rvnp4
