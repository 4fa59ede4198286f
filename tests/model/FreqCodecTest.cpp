/*
 * Tests for frequency conversions: hertz to MHz text and back, snapping frequencies, offsets and
 * band limits to allowed values, checking a band read from the radio, and four-byte BCD storage.
 * Each test runs a table of inputs and expected outputs through one function, naming the case with
 * SCOPED_TRACE. The band dialog test chains ParseFreqText, SnapBandLimit and FormatFreqText, the
 * way a typed limit travels.
 */
#include "model/FreqCodec.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace rvnp4 {
namespace {

TEST(FreqCodec, FormatFreqText)
{
    struct Case {
        std::uint32_t hz;
        const char* text;
    };
    // The text is MHz with at least three integer digits and five decimals in 10 Hz units, cut
    // rather than rounded. For example, 145'012'500 Hz gives 145 and 01250. Only 0 shows as a
    // plain "0".
    const Case cases[] = {
        {145'012'500, "145.01250"},
        {45'000'000, "045.00000"},
        {0, "0"},
        {5, "000.00000"},  // below 10 Hz is dropped, but the value is not 0
        {520'000'000, "520.00000"},
        {4'294'967'295, "4294.96729"},  // no MHz digit is lost
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatFreqText(c.hz), c.text);
    }
    EXPECT_EQ(FormatBandText(BandWindow{400'000'000, 470'000'000}), "400.00000-470.00000");
}

TEST(FreqCodec, ParseFreqTextUsesExactDecimalArithmetic)
{
    struct Case {
        const char* text;
        std::optional<std::uint32_t> hz;
    };
    // Parsing uses integer decimal arithmetic, so no rounding error appears. Blank text gives 0
    // Hz, outer spaces are ignored and digits below 1 Hz are dropped. Signs, exponents, inner
    // spaces, a second dot, a lone dot or a value above 4'294'967'295 give no frequency.
    const Case cases[] = {
        {"145.02", 145'020'000},  // 145.02 * 1e6 in double is 145019999.99...
        {"145.0135", 145'013'500},
        {"438.5", 438'500'000},
        {"145.0000019", 145'000'001},  // decimals beyond 1 Hz are truncated
        {"0.0000009", 0},
        {"400", 400'000'000},
        {"400.", 400'000'000},
        {".5", 500'000},
        {"  145.02 ", 145'020'000},
        {"", 0},
        {"   ", 0},
        {"4294.967295", 4'294'967'295},
        {"4294.967296", std::nullopt},  // one Hz above 32 bits
        {"4295", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"abc", std::nullopt},
        {"1.2.3", std::nullopt},
        {".", std::nullopt},
        {"-1", std::nullopt},
        {"1e3", std::nullopt},
        {"14 5", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseFreqText(c.text), c.hz);
    }
}

TEST(FreqCodec, ClampAndSnapFreq)
{
    const BandWindow band{400'000'000, 480'000'000};
    const BandWindow vhf{136'000'000, 174'000'000};
    struct Case {
        std::uint32_t in;
        BandWindow band;
        std::uint32_t out;
    };
    // A value outside the band goes to its nearest edge. Inside the band, a multiple of 5 kHz or
    // 6.25 kHz stays and any other drops to the 6.25 kHz step below. So 145'008'000 becomes
    // 145'006'250, not 145'005'000.
    const Case cases[] = {
        {390'000'000, band, 400'000'000},
        {500'000'000, band, 480'000'000},
        {490'000'000, band, 480'000'000},
        {433'002'500, band, 433'000'000},
        {433'006'250, band, 433'006'250},
        {400'000'000, band, 400'000'000},  // edges stay
        {480'000'000, band, 480'000'000},
        {145'012'500, vhf, 145'012'500},  // multiple of 6.25 kHz, kept
        {145'003'000, vhf, 145'000'000},
        {145'008'000, vhf, 145'006'250},
        {145'005'000, vhf, 145'005'000},  // multiple of 5 kHz, kept
        {0, vhf, 136'000'000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(ClampAndSnapFreq(c.in, c.band), c.out);
    }
}

TEST(FreqCodec, SnapOffsetFreq)
{
    // An offset of 10 MHz or more becomes 0. Smaller ones drop to the 6.25 kHz step below:
    // 9'999'000 / 6'250 is 1599.84, giving 1599 × 6'250 = 9'993'750.
    EXPECT_EQ(SnapOffsetFreq(600'000), 600'000u);
    EXPECT_EQ(SnapOffsetFreq(12'500), 12'500u);
    EXPECT_EQ(SnapOffsetFreq(7'000), 6'250u);
    EXPECT_EQ(SnapOffsetFreq(9'999'000), 9'993'750u);
    EXPECT_EQ(SnapOffsetFreq(10'000'000), 0u);
    EXPECT_EQ(SnapOffsetFreq(145'000'000), 0u);
}

TEST(FreqCodec, SnapBandLimit)
{
    struct Case {
        std::uint32_t in;
        std::uint32_t out;
    };
    // Limits are pulled into 136–174, 200–260 or 320–520 MHz. A value below 136 rises to 136, and
    // one in a gap or above 520 falls to the top of the range below. Inside a range, multiples of
    // 5 kHz or 6.25 kHz stay, so 145'013'500 becomes 145'012'500.
    const Case cases[] = {
        {0, 136'000'000},
        {100'000'000, 136'000'000},
        {145'013'500, 145'012'500},
        {145'020'000, 145'020'000},
        {174'000'000, 174'000'000},
        {180'000'000, 174'000'000},
        {200'000'000, 200'000'000},
        {260'000'000, 260'000'000},
        {300'000'000, 260'000'000},
        {319'999'999, 260'000'000},
        {320'000'000, 320'000'000},
        {520'000'000, 520'000'000},
        {600'000'000, 520'000'000},
        {4'294'967'295, 520'000'000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(SnapBandLimit(c.in), c.out);
    }
}

TEST(FreqCodec, TypedBandLimitsAsTheBandDialogReadsThem)
{
    struct Case {
        const char* text;
        const char* shown;
    };
    // Empty text parses to 0 and so snaps up to 136.00000. 300 lies in the gap and falls to 260.
    const Case cases[] = {
        {"145.0135", "145.01250"}, {"145.02", "145.02000"}, {"300", "260.00000"},
        {"600", "520.00000"},      {"100", "136.00000"},    {"", "136.00000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto hz = ParseFreqText(c.text);
        ASSERT_TRUE(hz.has_value());
        EXPECT_EQ(FormatFreqText(SnapBandLimit(*hz)), c.shown);
    }
}

TEST(FreqCodec, ValidateRadioBand)
{
    struct Case {
        std::uint32_t min, max;
        BandWindow out;
    };
    const BandWindow fallback{400'000'000, 480'000'000};
    // A pair is kept when each end lies in 136–174, 200–260 or 300–520 MHz, even in different
    // ranges or in reverse order. If either end lies outside, the 400–480 MHz fallback is
    // returned.
    const Case cases[] = {
        {180'000'000, 190'000'000, fallback},
        {136'000'000, 520'000'000, {136'000'000, 520'000'000}},
        {136'000'000, 174'000'000, {136'000'000, 174'000'000}},
        {200'000'000, 260'000'000, {200'000'000, 260'000'000}},
        {300'000'000, 300'000'000, {300'000'000, 300'000'000}},
        {135'999'999, 174'000'000, fallback},
        {136'000'000, 174'000'001, fallback},
        {199'999'999, 260'000'000, fallback},
        {200'000'000, 260'000'001, fallback},
        {299'999'999, 400'000'000, fallback},
        {400'000'000, 520'000'001, fallback},
        {520'000'001, 480'000'000, fallback},
        {480'000'000, 400'000'000, {480'000'000, 400'000'000}},  // order is not checked here
        {0, 0, fallback},
        {0xFFFFFFFF, 0xFFFFFFFF, fallback},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(FormatBandText({c.min, c.max}));
        EXPECT_EQ(ValidateRadioBand(c.min, c.max), c.out);
    }
}

TEST(FreqCodec, BcdFreqBothWays)
{
    struct Case {
        std::uint32_t hz;
        std::array<std::uint8_t, 4> bytes;
    };
    // Each frequency is stored in 10 Hz units as eight BCD digits, lowest pair first. For example,
    // 145'125'000 is 14512500, written as 00, 25, 51, 14.
    const Case cases[] = {
        {145'125'000, {0x00, 0x25, 0x51, 0x14}},
        {438'506'250, {0x25, 0x06, 0x85, 0x43}},
        {0, {0x00, 0x00, 0x00, 0x00}},
        {999'999'990, {0x99, 0x99, 0x99, 0x99}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hz);
        EXPECT_EQ(EncodeBcdFreq(c.hz), c.bytes);
        EXPECT_EQ(DecodeBcdFreq(c.bytes), c.hz);
    }
    // The last digit of 145'125'009 is below 10 Hz and is dropped.
    EXPECT_EQ(EncodeBcdFreq(145'125'009), (std::array<std::uint8_t, 4>{0x00, 0x25, 0x51, 0x14}));
    // Beyond eight digits the largest storable value is written, not a wrapped one.
    EXPECT_EQ(EncodeBcdFreq(1'450'000'000), (std::array<std::uint8_t, 4>{0x99, 0x99, 0x99, 0x99}));
}

TEST(FreqCodec, BcdFreqWithANonDecimalNibbleIsNoFrequency)
{
    // A nibble above 9, in the low or the high byte, makes the whole value decode to 0, so an
    // all-FF field reads as no frequency.
    const std::array<std::uint8_t, 4> erased{0xFF, 0xFF, 0xFF, 0xFF};
    const std::array<std::uint8_t, 4> lowNibble{0x0A, 0x25, 0x51, 0x14};
    const std::array<std::uint8_t, 4> highNibble{0x00, 0x25, 0x51, 0xA4};
    EXPECT_EQ(DecodeBcdFreq(erased), 0u);
    EXPECT_EQ(DecodeBcdFreq(lowNibble), 0u);
    EXPECT_EQ(DecodeBcdFreq(highNibble), 0u);
}

}  // namespace
}  // namespace rvnp4
