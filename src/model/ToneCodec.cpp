#include "model/ToneCodec.h"

#include "model/AsciiText.h"

#include <algorithm>

namespace rvnp4 {

const std::array<std::uint16_t, 50> kCtcssTones = {
    670,  693,  719,  744,  770,  797,  825,  854,  885,  915,  948,  974,  1000, 1035, 1072, 1109, 1148,
    1188, 1230, 1273, 1318, 1365, 1413, 1462, 1514, 1567, 1598, 1622, 1655, 1679, 1713, 1738, 1773, 1799,
    1835, 1862, 1899, 1928, 1966, 1995, 2035, 2065, 2107, 2181, 2257, 2291, 2336, 2418, 2503, 2541,
};

// Octal literals (leading 0): each entry reads as the code's name (0023 is D023).
const std::array<std::uint16_t, 105> kDcsCodes = {
    0023, 0025, 0026, 0031, 0032, 0036, 0043, 0047, 0051, 0053, 0054, 0065, 0071, 0072, 0073,
    0074, 0114, 0115, 0116, 0122, 0125, 0131, 0132, 0134, 0143, 0145, 0152, 0155, 0156, 0162,
    0165, 0172, 0174, 0205, 0212, 0223, 0225, 0226, 0243, 0244, 0245, 0246, 0251, 0252, 0255,
    0261, 0263, 0265, 0266, 0271, 0274, 0306, 0311, 0315, 0325, 0331, 0332, 0343, 0346, 0351,
    0356, 0364, 0365, 0371, 0411, 0412, 0413, 0423, 0431, 0432, 0445, 0446, 0452, 0454, 0455,
    0462, 0464, 0465, 0466, 0503, 0506, 0516, 0523, 0526, 0532, 0546, 0565, 0606, 0612, 0624,
    0627, 0631, 0632, 0645, 0654, 0662, 0664, 0703, 0712, 0723, 0731, 0732, 0734, 0743, 0754,
};

namespace {

constexpr std::uint32_t kGolayGenerator = 0xC75;  // x^11 + x^10 + x^6 + x^5 + x^4 + x^2 + 1

bool IsDigitOrPoint(char c) { return IsAsciiDigit(c) || c == '.'; }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// "Dooo" followed by the polarity letter: the four leading characters must be D and three octal
// digits; anything after the letter is ignored.
std::optional<Tone> parseDcsText(std::string_view s, std::uint8_t type)
{
    if (s[0] != 'D' || !IsOctalDigit(s[1]) || !IsOctalDigit(s[2]) || !IsOctalDigit(s[3])) return std::nullopt;
    const auto octal = static_cast<std::uint16_t>((s[1] - '0') * 64 + (s[2] - '0') * 8 + (s[3] - '0'));
    return Tone{type, static_cast<std::uint16_t>(kDcsBase + octal)};
}

// The character shape a CTCSS text must have before it is read as a number: two to five
// characters, no leading 3, 4 or 5, a digit second, and from four characters on exactly the
// decimal point form ("67.0", "100.", "254.1").
bool HasCtcssShape(std::string_view s)
{
    const std::size_t len = s.size();
    if (len < 2 || len > 5) return false;
    if (s[0] == '3' || s[0] == '4' || s[0] == '5' || !IsAsciiDigit(s[1])) return false;
    if (len == 3) return IsDigitOrPoint(s[2]);
    if (len >= 4) {
        if (!IsDigitOrPoint(s[2]) || !IsDigitOrPoint(s[3])) return false;
        if (s[2] == '.' && s[3] == '.') return false;
        if (s[2] != '.' && s[3] != '.') return false;
        if (len == 5 && !IsAsciiDigit(s[4])) return false;
    }
    return true;
}

// Reads a shaped CTCSS text as a tone in 0.1 Hz. A text has at most four digits, so the value
// stays far below 16 bits. The tenths digit is taken as such; a hundredths digit other than 0
// cannot be stored in 0.1 Hz and makes the text unreadable ("67.05", and also "25.41", which a
// plain digit concatenation would misread as 254.1 Hz).
// Leading zeros are read as digits: "050" is 50.0 Hz, although the shape rule refuses the text
// "50.0" that the same tone formats to. Both are the editor's established rules; kept as they are.
std::optional<std::uint16_t> ReadCtcssValue(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && IsSpace(s[i])) ++i;
    std::uint32_t value = 0;
    while (i < s.size() && IsAsciiDigit(s[i])) value = value * 10 + static_cast<std::uint32_t>(s[i++] - '0');
    if (i < s.size() && s[i] == '.') ++i;
    value *= 10;
    if (i < s.size() && IsAsciiDigit(s[i])) value += static_cast<std::uint32_t>(s[i++] - '0');
    while (i < s.size() && IsAsciiDigit(s[i])) {
        if (s[i++] != '0') return std::nullopt;
    }
    if (value > 0xFFFF) return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

// Remainder of x^(11+k) divided by the generator, for data bit k.
constexpr std::uint32_t GolayParityOfBit(unsigned k)
{
    std::uint32_t r = 1U << 11;  // x^11 mod g = g - x^11 after the first reduction below
    r ^= kGolayGenerator;
    for (unsigned i = 0; i < k; ++i) {
        r <<= 1;
        if (r & (1U << 11)) r ^= kGolayGenerator;
    }
    return r;
}
static_assert(GolayParityOfBit(0) == 0x475 && GolayParityOfBit(1) == 0x49F && GolayParityOfBit(11) == 0x63A);

constexpr std::uint32_t GolayParity(std::uint32_t data)
{
    std::uint32_t p = 0;
    for (unsigned k = 0; k < 12; ++k) {
        if (data & (1U << k)) p ^= GolayParityOfBit(k);
    }
    return p;
}

constexpr std::uint32_t Reverse23(std::uint32_t v)
{
    std::uint32_t r = 0;
    for (unsigned i = 0; i < 23; ++i) {
        if (v & (1U << i)) r |= 1U << (22 - i);
    }
    return r;
}

}  // namespace

std::optional<Tone> ParseToneText(std::string_view text)
{
    if (text == "Off") return Tone{kToneOff, kToneCodeNone};
    const char fifth = text.size() >= 5 ? text[4] : '\0';
    if (fifth == 'N') return parseDcsText(text, kToneDcsNormal);
    if (fifth == 'I') return parseDcsText(text, kToneDcsInverted);

    if (text.empty()) return Tone{kToneOff, kToneCodeNone};
    if (!HasCtcssShape(text)) return std::nullopt;
    const auto value = ReadCtcssValue(text);
    if (!value || *value < kCtcssMin || *value > kCtcssMax) return std::nullopt;
    return Tone{kToneCtcss, *value};
}

std::string FormatToneText(std::uint16_t code, std::uint8_t type)
{
    if (code == 0 || code == kToneCodeNone) return "Off";
    if (type == kToneCtcss) return std::to_string(code / 10) + '.' + static_cast<char>('0' + code % 10);
    if (type == kToneDcsNormal || type == kToneDcsInverted) {
        // The low three octal digits; clearing the inverted flag (bit 15) does not touch them.
        const unsigned octal = code & 0x1FFU;
        std::string text = "D000";
        text[1] = static_cast<char>('0' + ((octal >> 6) & 7U));
        text[2] = static_cast<char>('0' + ((octal >> 3) & 7U));
        text[3] = static_cast<char>('0' + (octal & 7U));
        text += type == kToneDcsNormal ? 'N' : 'I';
        return text;
    }
    return {};
}

bool IsStandardTone(std::uint16_t code, std::uint8_t type)
{
    switch (type) {
    case kToneOff:
        return true;
    case kToneCtcss:
        return std::find(kCtcssTones.begin(), kCtcssTones.end(), code) != kCtcssTones.end();
    case kToneDcsNormal:
    case kToneDcsInverted:
        return code >= kDcsBase &&
               std::find(kDcsCodes.begin(), kDcsCodes.end(), code - kDcsBase) != kDcsCodes.end();
    default:
        return false;
    }
}

DcsWord EncodeDcsWord(std::uint16_t code, std::uint8_t type)
{
    const std::uint32_t data = (code & 0xFFFU) | 0x800U;
    const std::uint32_t word = Reverse23(data | (GolayParity(data) << 12));
    auto a = static_cast<std::uint8_t>(word >> 16);
    auto b = static_cast<std::uint16_t>(word & 0xFFFFU);
    if (type == kToneDcsInverted) {
        a = static_cast<std::uint8_t>(~a & 0x7FU);
        b = static_cast<std::uint16_t>(~b);
    }
    return {a, b};
}

std::uint16_t DecodeDcsWord(std::uint8_t type, std::uint8_t a, std::uint8_t b)
{
    if (type == kToneDcsInverted) {
        a = static_cast<std::uint8_t>(~a);
        b = static_cast<std::uint8_t>(~b);
    }
    // After the 23-bit reversal, a holds code bits 0..6 from its bit 6 down to bit 0, and the
    // top two bits of b hold code bits 7 and 8.
    unsigned octal = 0;
    for (unsigned i = 0; i < 7; ++i) {
        if (a & (1U << (6 - i))) octal |= 1U << i;
    }
    if (b & 0x80U) octal |= 1U << 7;
    if (b & 0x40U) octal |= 1U << 8;
    return static_cast<std::uint16_t>(kDcsBase + octal);
}

std::uint16_t CtcssSecondValue(std::uint16_t tone, bool unit125Hz)
{
    // Real tones (at most 260.0 Hz) fit easily; a larger code saturates instead of wrapping
    // into an unrelated value.
    const std::uint32_t value = unit125Hz ? std::uint32_t{tone} * 65536U / 10000U : std::uint32_t{tone} * 10U;
    return static_cast<std::uint16_t>(std::min<std::uint32_t>(value, 0xFFFFU));
}

std::array<std::uint8_t, 2> EncodeOldTone(std::uint8_t type, std::uint16_t code)
{
    auto high = static_cast<std::uint8_t>(code >> 8);
    if (type == kToneDcsNormal) high = static_cast<std::uint8_t>((high | 0x28U) & 0x7FU);
    if (type == kToneDcsInverted) high = static_cast<std::uint8_t>(high | 0x28U | 0x80U);
    return {static_cast<std::uint8_t>(code & 0xFFU), high};
}

Tone DecodeOldTone(std::span<const std::uint8_t, 2> bytes)
{
    std::uint8_t high = bytes[1];
    if (high == 0x00 || high == 0xFF) return Tone{kToneOff, 0};
    std::uint8_t type = kToneCtcss;
    if ((high & 0x28U) == 0x28U) {
        type = (high & 0x80U) ? kToneDcsInverted : kToneDcsNormal;
        high = static_cast<std::uint8_t>(high & 0x7FU);
    }
    return Tone{type, static_cast<std::uint16_t>((high << 8) | bytes[0])};
}

}  // namespace rvnp4
