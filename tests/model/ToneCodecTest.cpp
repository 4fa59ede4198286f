#include "model/ToneCodec.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace rvnp4 {
namespace {

struct ParseCase {
    const char* text;
    std::optional<Tone> expected;  // nullopt: rejected, the caller keeps its tone
};

TEST(ToneCodec, ParseToneTextAcceptsAndRejectsByCharacterRules)
{
    const Tone off{kToneOff, kToneCodeNone};
    const ParseCase cases[] = {
        {"D023N", Tone{kToneDcsNormal, 0x2813}},
        {"D023I", Tone{kToneDcsInverted, 0x2813}},
        {"D754N", Tone{kToneDcsNormal, 0x2800 + 0754}},
        {"D023Nxyz", Tone{kToneDcsNormal, 0x2813}},  // characters after the polarity are ignored
        {"D777I", Tone{kToneDcsInverted, 0x2800 + 0777}},  // nonstandard, still accepted
        {"D028N", std::nullopt},  // 8 is not octal
        {"d023N", std::nullopt},  // lower-case d
        {"X023N", std::nullopt},  // a polarity letter makes it a DCS text: no CTCSS fallback
        {"D023", std::nullopt},   // no polarity: read as CTCSS, four digits without a point
        {"67.0", Tone{kToneCtcss, 670}},
        {"67", Tone{kToneCtcss, 670}},
        {"67.", Tone{kToneCtcss, 670}},
        {"100", Tone{kToneCtcss, 1000}},
        {"100.0", Tone{kToneCtcss, 1000}},
        {"254.1", Tone{kToneCtcss, 2541}},
        {"260.0", Tone{kToneCtcss, 2600}},  // upper limit included
        {"260.1", std::nullopt},
        {" 67", Tone{kToneCtcss, 670}},  // leading white space is skipped
        {"25", std::nullopt},            // 25.0 Hz is below 30.0 Hz
        {"300.0", std::nullopt},         // leading 3
        {"35.0", std::nullopt},          // leading 3
        {"45", std::nullopt},            // leading 4
        {"1000", std::nullopt},          // four characters need a point
        {"1..0", std::nullopt},          // two points
        {"6.7", std::nullopt},           // second character must be a digit
        {"67.05", std::nullopt},         // hundredths cannot be stored in 0.1 Hz
        {"25.41", std::nullopt},         // 25.41 Hz, not 254.1 Hz
        {"67.00", Tone{kToneCtcss, 670}},
        {"1000.0", std::nullopt},  // six characters
        {"7", std::nullopt},       // one character
        {"6a", std::nullopt},
        {"-67", std::nullopt},
        {"off", std::nullopt},
        {"", off},
        {"Off", off},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseToneText(c.text), c.expected);
    }
}

TEST(ToneCodec, FormatToneText)
{
    struct Case {
        std::uint16_t code;
        std::uint8_t type;
        const char* text;
    };
    const Case cases[] = {
        {0x2813, kToneDcsNormal, "D023N"},
        {0x2813, kToneDcsInverted, "D023I"},
        {0xA813, kToneDcsInverted, "D023I"},  // inverted flag in bit 15
        {0x2800 + 0754, kToneDcsNormal, "D754N"},
        {0x2800 + 07, kToneDcsNormal, "D007N"},  // padded to three digits
        {670, kToneCtcss, "67.0"},
        {2541, kToneCtcss, "254.1"},
        {0, kToneCtcss, "Off"},
        {kToneCodeNone, kToneDcsNormal, "Off"},
        {0, kToneOff, "Off"},
        {670, 7, ""},  // unknown type
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatToneText(c.code, c.type), c.text);
    }
}

TEST(ToneCodec, ListsHoldTheStandardValuesInOrder)
{
    EXPECT_EQ(FormatToneText(kCtcssTones.front(), kToneCtcss), "67.0");
    EXPECT_EQ(FormatToneText(kCtcssTones[12], kToneCtcss), "100.0");
    EXPECT_EQ(FormatToneText(kCtcssTones.back(), kToneCtcss), "254.1");
    const auto dcsText = [](std::size_t i) {
        return FormatToneText(static_cast<std::uint16_t>(0x2800 + kDcsCodes[i]), kToneDcsNormal);
    };
    EXPECT_EQ(dcsText(0), "D023N");
    EXPECT_EQ(dcsText(16), "D114N");
    EXPECT_EQ(dcsText(40), "D245N");
    EXPECT_EQ(dcsText(104), "D754N");
    for (std::size_t i = 1; i < kDcsCodes.size(); ++i) {
        EXPECT_LT(kDcsCodes[i - 1], kDcsCodes[i]);
        EXPECT_LE(kDcsCodes[i], 0777);  // three octal digits
    }
    for (std::size_t i = 1; i < kCtcssTones.size(); ++i) EXPECT_LT(kCtcssTones[i - 1], kCtcssTones[i]);
}

TEST(ToneCodec, EveryListedToneFormatsAndParsesBack)
{
    for (const auto tone : kCtcssTones) {
        const std::string text = FormatToneText(tone, kToneCtcss);
        SCOPED_TRACE(text);
        EXPECT_EQ(ParseToneText(text), (Tone{kToneCtcss, tone}));
        EXPECT_TRUE(IsStandardTone(tone, kToneCtcss));
    }
    for (const auto dcs : kDcsCodes) {
        const auto code = static_cast<std::uint16_t>(0x2800 + dcs);
        for (const std::uint8_t type : {kToneDcsNormal, kToneDcsInverted}) {
            const std::string text = FormatToneText(code, type);
            SCOPED_TRACE(text);
            EXPECT_EQ(ParseToneText(text), (Tone{type, code}));
            EXPECT_TRUE(IsStandardTone(code, type));
        }
    }
}

TEST(ToneCodec, IsStandardTone)
{
    EXPECT_TRUE(IsStandardTone(0x2800 + 0245, kToneDcsNormal));
    EXPECT_TRUE(IsStandardTone(0x2800 + 0245, kToneDcsInverted));
    EXPECT_FALSE(IsStandardTone(0x2800 + 0777, kToneDcsNormal));
    EXPECT_FALSE(IsStandardTone(0245, kToneDcsNormal));  // the 0x2800 base is part of the code
    EXPECT_FALSE(IsStandardTone(671, kToneCtcss));
    EXPECT_FALSE(IsStandardTone(0x2813, kToneCtcss));
    EXPECT_TRUE(IsStandardTone(1234, kToneOff));
    EXPECT_FALSE(IsStandardTone(670, 4));
}

TEST(ToneCodec, DcsWordKnownValues)
{
    EXPECT_EQ(EncodeDcsWord(0x2813, kToneDcsNormal), (DcsWord{0x64, 0x0E37}));
    EXPECT_EQ(EncodeDcsWord(0x2813, kToneDcsInverted), (DcsWord{0x1B, 0xF1C8}));
    EXPECT_EQ(DecodeDcsWord(kToneDcsNormal, 0x64, 0x0E), 0x2813);
    EXPECT_EQ(DecodeDcsWord(kToneDcsInverted, 0x1B, 0xF1), 0x2813);
}

TEST(ToneCodec, DcsWordRoundTripsEveryCodeInBothPolarities)
{
    for (const auto dcs : kDcsCodes) {
        const auto code = static_cast<std::uint16_t>(0x2800 + dcs);
        for (const std::uint8_t type : {kToneDcsNormal, kToneDcsInverted}) {
            SCOPED_TRACE(FormatToneText(code, type));
            const DcsWord w = EncodeDcsWord(code, type);
            EXPECT_LE(w.a, 0x7F);
            EXPECT_EQ(DecodeDcsWord(type, w.a, static_cast<std::uint8_t>(w.b >> 8)), code);
        }
        // The inverted word is the bitwise complement of the normal one.
        const DcsWord n = EncodeDcsWord(code, kToneDcsNormal);
        const DcsWord i = EncodeDcsWord(code, kToneDcsInverted);
        EXPECT_EQ(n.a ^ i.a, 0x7F);
        EXPECT_EQ(n.b ^ i.b, 0xFFFF);
    }
}

TEST(ToneCodec, CtcssSecondValueDependsOnFrequencyUnit)
{
    EXPECT_EQ(CtcssSecondValue(670, true), 4390);   // 670 * 65536 / 10000, truncated
    EXPECT_EQ(CtcssSecondValue(670, false), 6700);
    EXPECT_EQ(CtcssSecondValue(2541, true), 16652);
    EXPECT_EQ(CtcssSecondValue(2541, false), 25410);
    EXPECT_EQ(CtcssSecondValue(0xFFFF, false), 0xFFFF);  // saturates, never wraps
}

TEST(ToneCodec, OldToneBytesBothWays)
{
    struct Case {
        Tone tone;
        std::array<std::uint8_t, 2> bytes;
    };
    const Case cases[] = {
        {{kToneCtcss, 670}, {0x9E, 0x02}},
        {{kToneCtcss, 2541}, {0xED, 0x09}},
        {{kToneDcsNormal, 0x2813}, {0x13, 0x28}},
        {{kToneDcsInverted, 0x2813}, {0x13, 0xA8}},
        {{kToneDcsNormal, 0x2800 + 0754}, {0xEC, 0x29}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(FormatToneText(c.tone.code, c.tone.type));
        EXPECT_EQ(EncodeOldTone(c.tone.type, c.tone.code), c.bytes);
        EXPECT_EQ(DecodeOldTone(c.bytes), c.tone);
    }
}

TEST(ToneCodec, OldToneNoneAndFlagBits)
{
    // The packer turns 00 00 into FF FF; both read back as no tone.
    EXPECT_EQ(EncodeOldTone(kToneOff, 0), (std::array<std::uint8_t, 2>{0x00, 0x00}));
    const std::array<std::uint8_t, 2> erased{0xFF, 0xFF};
    const std::array<std::uint8_t, 2> zero{0x00, 0x00};
    const std::array<std::uint8_t, 2> lowOnly{0x9E, 0x00};
    EXPECT_EQ(DecodeOldTone(erased), (Tone{kToneOff, 0}));
    EXPECT_EQ(DecodeOldTone(zero), (Tone{kToneOff, 0}));
    EXPECT_EQ(DecodeOldTone(lowOnly), (Tone{kToneOff, 0}));
    // A code that lacks the 0x28 flags still gets them, and a stray bit 15 is cleared for normal.
    EXPECT_EQ(EncodeOldTone(kToneDcsNormal, 0x8013), (std::array<std::uint8_t, 2>{0x13, 0x28}));
}

}  // namespace
}  // namespace rvnp4
