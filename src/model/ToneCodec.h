#pragma once
// Sub-audio tones: the texts the editors accept and show, the standard lists, and the byte forms
// of the radio's memory layouts. All functions are pure.

#include "model/RadioConfig.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace rvnp4 {

struct Tone {
    std::uint8_t type = kToneOff;  // ToneType
    std::uint16_t code = 0;        // CTCSS in 0.1 Hz, or 0x2800 + octal DCS code; 0 or 0xFFFF when off
    friend bool operator==(const Tone&, const Tone&) = default;
};

inline constexpr std::uint16_t kToneCodeNone = 0xFFFF;  // the -1 that "Off" and "" parse to
inline constexpr std::uint16_t kDcsBase = 0x2800;       // a DCS tone code is 0x2800 + the 9-bit octal code
inline constexpr std::uint16_t kCtcssMin = 300;         // 30.0 Hz, the lowest CTCSS tone a channel takes
inline constexpr std::uint16_t kCtcssMax = 2600;        // 260.0 Hz, the highest

extern const std::array<std::uint16_t, 50> kCtcssTones;  // 0.1 Hz, in list order
extern const std::array<std::uint16_t, 105> kDcsCodes;   // 9-bit values of the octal codes, in list order

// A rejected text gives nullopt; the caller keeps the old tone.
std::optional<Tone> ParseToneText(std::string_view text);
std::string FormatToneText(std::uint16_t code, std::uint8_t type);
bool IsStandardTone(std::uint16_t code, std::uint8_t type);

// The 23-bit Golay DCS word as the current radio layout stores it: 7-bit A and 16-bit B.
struct DcsWord {
    std::uint8_t a = 0;
    std::uint16_t b = 0;
    friend bool operator==(const DcsWord&, const DcsWord&) = default;
};
DcsWord EncodeDcsWord(std::uint16_t code, std::uint8_t type);
// Reads only the data bits of the stored bytes a (= A) and b (= high byte of B).
std::uint16_t DecodeDcsWord(std::uint8_t type, std::uint8_t a, std::uint8_t b);

// The second 16-bit CTCSS value of the current layout: tone * 65536 / 10000 on 125 Hz radios,
// tone * 10 on 62.5 Hz radios.
std::uint16_t CtcssSecondValue(std::uint16_t tone, bool unit125Hz);

// Old layout: code low byte, then high byte with the DCS flags. EncodeOldTone does not replace
// 00 00 by FF FF; the packer does.
std::array<std::uint8_t, 2> EncodeOldTone(std::uint8_t type, std::uint16_t code);
Tone DecodeOldTone(std::span<const std::uint8_t, 2> bytes);

}  // namespace rvnp4
