/*
 * Tests the mapping between a RadioConfig and the radio's ProgramImage in two record layouts. In
 * the current layout, GetDataForWrite packs channels, tones, option bits, calibration bytes,
 * settings, band, programming time and the password block, and SetDataToSoftware reads them back.
 * The round trip must also leave untouched every target field that the image does not carry.
 * ReAnalyseChInfor must rewrite only the calibration bytes of used records. The old layout is
 * checked through GetDataForWrite_old and SetDataToSoftware_old. MakeConfig builds configurations
 * from ChannelSpec rows, the fixture packs them into a heap image, and Rec/OldRec, U24 and Bytes
 * read the results.
 */
#include "link/ImageMapping.h"

#include "link/PasswordBlock.h"
#include "model/ToneCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace rvnp4 {
namespace {

// Values for the unit125Hz flag. Y divides hertz by 125 and S by 62.5, so the same frequency is
// twice as many units on S: 438.5 MHz is 3,508,000 on Y and 7,016,000 on S.
constexpr bool kUnitY = true;   // 125 Hz
constexpr bool kUnitS = false;  // 62.5 Hz

// Offset of the current-layout record for channel n, counted from 1. Channel 1 starts at
// kImgChannelRecords, and each later channel follows one record size further on.
std::size_t Rec(int n) { return kImgChannelRecords + kImgChannelRecordSize * static_cast<std::size_t>(n - 1); }
// Old-layout records are 16 bytes, with channel n at 16*n. Channel 1 is at 16, and a 17th channel
// would fall at 272, which is where the old settings bytes begin.
std::size_t OldRec(int n) { return 16 * static_cast<std::size_t>(n); }

// Reads a big-endian 24-bit value. For example, 0x35 0x87 0x20 gives 0x358720, which is 3,508,000.
std::uint32_t U24(const ProgramImage& img, std::size_t off)
{
    return (std::uint32_t{img[off]} << 16) | (std::uint32_t{img[off + 1]} << 8) | img[off + 2];
}

std::vector<std::uint8_t> Bytes(const ProgramImage& img, std::size_t off, std::size_t n)
{
    return {img.begin() + static_cast<std::ptrdiff_t>(off), img.begin() + static_cast<std::ptrdiff_t>(off + n)};
}

// One channel to set up: n is the channel number from 1, rx and tx are in hertz, and
// optionA/optionB are raw option bytes copied into the record.
struct ChannelSpec {
    int n;
    std::uint32_t rx, tx;
    Tone rxTone, txTone;
    std::uint8_t optionA, optionB;
};

// A configuration fresh from File New with the given channels in use.
std::unique_ptr<RadioConfig> MakeConfig(const std::vector<ChannelSpec>& channels)
{
    // Heap-allocated because the configuration is large. It is reset to defaults first, so
    // unlisted channels are unused.
    auto cfg = std::make_unique<RadioConfig>();
    ProgrammingTime t;
    ResetConfigToDefaults(*cfg, t);
    for (const auto& c : channels) {
        SetChannelUsed(*cfg, c.n, true);
        ChannelRecord& ch = cfg->channels[static_cast<std::size_t>(c.n)];
        // InitNewChannel runs before the spec's fields are assigned, so tx, tones and option bytes
        // override whatever it set. Fields the spec does not name keep its values.
        InitNewChannel(ch, c.rx);
        ch.txFreq.set(c.tx);
        ch.rxToneType = c.rxTone.type;
        ch.rxToneCode.set(c.rxTone.code);
        ch.txToneType = c.txTone.type;
        ch.txToneCode.set(c.txTone.code);
        ch.optionA = c.optionA;
        ch.optionB = c.optionB;
    }
    return cfg;
}

// Image buffers are large; the fixture keeps them off the stack and packs with fixed inputs.
class ImageMappingTest : public ::testing::Test {
protected:
    // Every test starts from a zero image. Tests that need to see which bytes a call writes refill
    // it with 0xAA.
    void SetUp() override { image->fill(0); }

    // The image is not cleared between Pack calls. Packing the same configuration twice in one
    // test overwrites only the bytes the packer writes.
    void Pack(const RadioConfig& cfg, bool unit125Hz)
    {
        GetDataForWrite(cfg, band, cal, unit125Hz, now, *image);
    }

    std::unique_ptr<ProgramImage> image = std::make_unique<ProgramImage>();
    BandWindow band{};
    CalibrationLookup cal{};
    // The fixed time lets the round trip compare the time it reads back with the one it packed.
    ProgrammingTime now{2024, 5, 17, 13, 45};
};

constexpr Tone kOff{kToneOff, 0};
// An off tone whose code is kToneCodeNone. On read-back, off tones come back with code 0 whatever
// code was packed.
constexpr Tone kOffMinus1{kToneOff, kToneCodeNone};
constexpr Tone kCtcss670{kToneCtcss, 670};
constexpr Tone kCtcss2541{kToneCtcss, 2541};
// DCS codes are 0x2800 plus the octal code number, so D023 is 0x2800 + 023 = 0x2813. Normal and
// inverted share the code and differ only in the type.
constexpr Tone kD023N{kToneDcsNormal, 0x2813};
constexpr Tone kD023I{kToneDcsInverted, 0x2813};
constexpr Tone kD245I{kToneDcsInverted, 0x2800 + 0245};
constexpr Tone kD754N{kToneDcsNormal, 0x2800 + 0754};

// ---- Current layout: frequencies, tones, byte 14 ---------------------------------------------

TEST_F(ImageMappingTest, FrequenciesAreStoredInTheRadiosUnitAndReadBackExactly)
{
    struct Case {
        const char* name;
        bool unit125Hz;
        std::uint32_t hz;
        std::uint32_t units;
    };
    // 145.00625 MHz is 145,006,250 / 125 = 1,160,050 units on Y and twice that on S. The band
    // edges 136 and 520 MHz are included.
    const Case cases[] = {
        {"438.5 MHz on Y", kUnitY, 438'500'000, 3'508'000},
        {"438.5 MHz on S", kUnitS, 438'500'000, 7'016'000},
        {"145.00625 MHz on Y", kUnitY, 145'006'250, 1'160'050},
        {"145.00625 MHz on S", kUnitS, 145'006'250, 2'320'100},
        {"136 MHz on S", kUnitS, 136'000'000, 2'176'000},
        {"520 MHz on Y", kUnitY, 520'000'000, 4'160'000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto cfg = MakeConfig({{1, c.hz, c.hz, kOff, kOff, 0, kNewChannelOptionB}});
        Pack(*cfg, c.unit125Hz);
        // The RX frequency sits at record offset 0 and the TX frequency at offset 3, each in 24
        // bits.
        EXPECT_EQ(U24(*image, Rec(1) + 0), c.units);
        EXPECT_EQ(U24(*image, Rec(1) + 3), c.units);

        auto back = MakeConfig({});
        BandWindow b;
        ProgrammingTime t;
        // Reading into a fresh configuration must mark channel 1 in use and restore the exact
        // hertz value from the units.
        SetDataToSoftware(*image, c.unit125Hz, *back, b, t);
        ASSERT_TRUE(IsChannelUsed(*back, 1));
        EXPECT_EQ(back->channels[1].rxFreq.get(), c.hz);
        EXPECT_EQ(back->channels[1].txFreq.get(), c.hz);
    }

    // The byte form of the two documented cases.
    auto cfg = MakeConfig({{1, 438'500'000, 438'500'000, kOff, kOff, 0, 0}});
    Pack(*cfg, kUnitY);
    // 0x358720 is 3,508,000 (Y) and 0x6B0E40 is 7,016,000 (S), the same 438.5 MHz in the two
    // units.
    EXPECT_EQ(Bytes(*image, Rec(1), 3), (std::vector<std::uint8_t>{0x35, 0x87, 0x20}));
    Pack(*cfg, kUnitS);
    EXPECT_EQ(Bytes(*image, Rec(1), 3), (std::vector<std::uint8_t>{0x6B, 0x0E, 0x40}));
}

TEST_F(ImageMappingTest, ToneBytesAndTypesOfEveryKind)
{
    struct Case {
        const char* name;
        bool unit125Hz;
        Tone tone;
        std::vector<std::uint8_t> bytes;  // record bytes 6..9 (RX) and 10..13 (TX)
    };
    const Case cases[] = {
        {"CTCSS 67.0 on Y", kUnitY, kCtcss670, {0x02, 0x9E, 0x11, 0x26}},
        {"CTCSS 67.0 on S", kUnitS, kCtcss670, {0x02, 0x9E, 0x1A, 0x2C}},
        {"D023N", kUnitY, kD023N, {0x00, 0x64, 0x0E, 0x37}},
        {"D023I", kUnitS, kD023I, {0x00, 0x1B, 0xF1, 0xC8}},
        {"off with code 0", kUnitY, kOff, {0, 0, 0, 0}},
        {"off with code -1", kUnitS, kOffMinus1, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // RX carries the tone under test, TX a different kind, to see both type fields.
        auto cfg = MakeConfig({{1, 145'000'000, 145'000'000, c.tone, kD754N, 0, 0},
                               {2, 145'000'000, 145'000'000, kCtcss2541, c.tone, 0, 0}});
        // Filling with 0xAA shows that off tones write four zero bytes rather than leaving the
        // area alone.
        image->fill(0xAA);
        Pack(*cfg, c.unit125Hz);
        EXPECT_EQ(Bytes(*image, Rec(1) + 6, 4), c.bytes);
        // RX and TX tone fields use the same four-byte encoding, so one expected vector checks
        // both positions.
        EXPECT_EQ(Bytes(*image, Rec(2) + 10, 4), c.bytes);
        // Byte 14 holds the RX tone type in bits 0-1 and the TX tone type in bits 2-3. Channel 1's
        // TX is D754N, so kToneDcsNormal is shifted into bits 2-3.
        EXPECT_EQ((*image)[Rec(1) + 14] & 0x0F, c.tone.type | (kToneDcsNormal << 2));
        EXPECT_EQ((*image)[Rec(2) + 14] & 0x0F, kToneCtcss | (c.tone.type << 2));
    }
}

// SpecialFreqCode gives a small per-unit code for certain frequencies and 0 for the rest, such as
// 145 MHz and 455.00625 MHz. The same frequency can have different codes on Y and S.
TEST_F(ImageMappingTest, SpecialFrequencyCodesFollowTheUnitsList)
{
    struct Case {
        std::uint32_t hz;
        std::uint8_t codeY, codeS;
    };
    const Case cases[] = {
        {455'000'000, 1, 2}, {409'500'000, 2, 1}, {136'500'000, 1, 1}, {170'625'000, 0, 2},
        {511'875'000, 0, 2}, {477'750'000, 0, 1}, {466'375'000, 1, 1}, {455'006'250, 0, 0},
        {145'000'000, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hz);
        EXPECT_EQ(SpecialFreqCode(c.hz, kUnitY), c.codeY);
        EXPECT_EQ(SpecialFreqCode(c.hz, kUnitS), c.codeS);
    }

    // RX code in bits 4-5, TX code in bits 6-7 of byte 14.
    auto cfg = MakeConfig({{1, 455'000'000, 409'500'000, kCtcss670, kD023I, 0, 0}});
    Pack(*cfg, kUnitY);
    // On Y, RX 455 MHz has code 1 in bits 4-5 and TX 409.5 MHz has code 2 in bits 6-7. On S, the
    // two codes swap, as the table above predicts.
    EXPECT_EQ((*image)[Rec(1) + 14], kToneCtcss | (kToneDcsInverted << 2) | (1 << 4) | (2 << 6));
    Pack(*cfg, kUnitS);
    EXPECT_EQ((*image)[Rec(1) + 14], kToneCtcss | (kToneDcsInverted << 2) | (2 << 4) | (1 << 6));
}

TEST_F(ImageMappingTest, OptionBitsGoToByte15)
{
    struct Case {
        std::uint8_t optionA, optionB;
        std::uint8_t byte15;
    };
    // From these rows, optionA bits 3-4 move down one place into byte 15 bits 2-3. Scan-add maps
    // to 0x02, wide to 0x10 and high power to 0x20, so the new-channel option B gives 0x32.
    const Case cases[] = {
        {0x00, 0x00, 0x00},
        {0x00, kOptBScanAdd, 0x02},
        {0x10, 0x00, 0x08},                        // busy lock "carrier" (2)
        {0x08, 0x00, 0x04},                        // busy lock value 1
        {0x00, kOptBWide, 0x10},
        {0x00, kOptBHighPower, 0x20},
        {0x17 | 0xE0, kOptBDtmf | 0x47, 0x08},     // squelch mode, DTMF and spare bits do not travel
        {0x18, kNewChannelOptionB, 0x3E},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "A=" << int{c.optionA} << " B=" << int{c.optionB});
        auto cfg = MakeConfig({{7, 446'006'250, 446'006'250, kOff, kOff, c.optionA, c.optionB}});
        Pack(*cfg, kUnitY);
        EXPECT_EQ((*image)[Rec(7) + 15], c.byte15);
    }
}

// ---- Current layout: calibration bytes ------------------------------------------------------

TEST_F(ImageMappingTest, CalibrationBytesComeFromTxForPowerAndRxForTuneAndSquelch)
{
    // Each point is a frequency in MHz with high power, low power and tune values. This follows
    // from the worked values below: 435 MHz gives high 60 + 35*35/70 = 77 and low 20 + 20*35/70 =
    // 30, with integer division.
    cal.points = {{{400, 60, 20, 100}, {470, 95, 40, 130}, {480, 100, 50, 140}, {490, 110, 60, 150},
                   {500, 120, 70, 160}}};
    cal.SqOffsetWide = {1, -3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    cal.SqOffsetNarrow = {-1, 7, -5, -6, -7, -8, -9, -10, -11, -12, -13, -14};
    band = {400'000'000, 480'000'000};

    // RX 410 MHz (tune 100 + 30*10/70 = 104, column 1), TX 435 MHz (high 77, low 30).
    auto cfg = MakeConfig({{1, 410'000'000, 435'000'000, kOff, kOff, 0, kOptBHighPower | kOptBWide},
                           {2, 410'000'000, 435'000'000, kOff, kOff, 0, 0},
                           {3, 395'000'000, 395'000'000, kOff, kOff, 0, kOptBHighPower}});
    // Both units give the same bytes, so the calibration bytes depend only on the frequencies, not
    // on the unit.
    for (bool unit : {kUnitY, kUnitS}) {
        SCOPED_TRACE(unit ? "Y" : "S");
        Pack(*cfg, unit);
        // Byte 16 is the power value chosen by the high-power bit and taken at TX. Byte 17 is
        // tune, taken at RX. Byte 18 is the squelch offset for the RX column from the wide or
        // narrow table: channel 1 is wide, so column 1 is -3, stored as 0xFD.
        EXPECT_EQ(Bytes(*image, Rec(1) + 16, 3), (std::vector<std::uint8_t>{77, 104, 0xFD}));
        // Channel 2 is narrow and low power, so it gets low power 30 and narrow column 1, which is
        // 7.
        EXPECT_EQ(Bytes(*image, Rec(2) + 16, 3), (std::vector<std::uint8_t>{30, 104, 7}));
        // Below the first point and below the band: point 0's bytes, column 0.
        EXPECT_EQ(Bytes(*image, Rec(3) + 16, 3), (std::vector<std::uint8_t>{60, 100, 0xFF}));
    }
}

// ---- Current layout: settings, time, password, untouched areas ------------------------------

TEST_F(ImageMappingTest, SettingsBlockBytes)
{
    auto cfg = MakeConfig({});
    SettingsBlock& s = cfg->settings;
    s.totSeconds.set(300);
    s.toa = 7;
    s.keyBeep = 0;
    s.batterySaver = 1;
    s.batterySaveRatio = 4;
    s.squelchLevel = 8;
    s.voicePrompt = 2;
    s.voxGain = 3;
    s.voxDelayMs.set(2500);
    s.key1Short = 24;
    s.key2Short = 25;
    s.alarmCode.set(4700);
    s.distanceAlarm = 1;
    band = {136'000'000, 174'000'000};
    // The 0xAA fill shows that every one of the 36 bytes from offset 336 to 371 is written,
    // including the constant zeros and the 10.
    image->fill(0xAA);
    Pack(*cfg, kUnitY);

    // Multi-byte values are big-endian: TOT 300 is 0x012C, ratio 4 * 200 = 800 is 0x0320, VOX
    // delay 2500 is 0x09C4, alarm 4700 is 0x125C. The band edges are four bytes in hertz, for
    // example 0x081B3200 is 136,000,000.
    const std::vector<std::uint8_t> expected{
        0x07, 0xE8, 5, 17, 13, 45,     // 336: programming time
        0x01, 0x2C, 7, 0, 1,           // 342: TOT 300, TOA, beep, saver
        0x03, 0x20, 8, 2,              // 347: ratio 4 * 200, squelch, voice
        0, 0, 0, 3, 0x09, 0xC4,        // 351: zero, VOX gain, VOX delay 2500
        0, 10, 24, 25,                 // 357: 0, 10, key 1, key 2
        0x08, 0x1B, 0x32, 0x00,        // 361: band min 136 MHz
        0x0A, 0x5F, 0x07, 0x80,        // 365: band max 174 MHz
        0x12, 0x5C, 1,                 // 369: alarm 4700, distance alarm
    };
    EXPECT_EQ(Bytes(*image, kImgProgrammingTime, expected.size()), expected);
}

TEST_F(ImageMappingTest, PackClearsTheConfigurationAreaAndLeavesUnusedRecordsAlone)
{
    image->fill(0xAA);
    auto cfg = MakeConfig({{1, 145'000'000, 145'000'000, kOff, kOff, 0, 0},
                           {99, 145'000'000, 145'000'000, kOff, kOff, 0, 0}});
    // Only three bytes are copied, with no terminator. The encoded block still decodes to "abc",
    // so the text stops at the field's first zero.
    std::copy_n("abc", 3, cfg->NewRadioPassword.begin());
    Pack(*cfg, kUnitY);

    // Everything below 8192 that carries no field is zero (also the customer and adjustment areas).
    std::set<std::size_t> written;
    for (std::size_t i = 0; i < 32; ++i) written.insert(i);
    for (std::size_t i = 336; i < 372; ++i) written.insert(i);
    for (std::size_t i = kImgPasswordBlock; i < kImgPasswordBlock + 16; ++i) written.insert(i);
    // This loop only passes if the channel records lie at or above offset 8192. It shows that Pack
    // zeroes the whole area below, apart from the header bytes, the settings and the password
    // block.
    for (std::size_t i = 0; i < 8192; ++i) {
        if (written.count(i) == 0) {
            ASSERT_EQ((*image)[i], 0) << "offset " << i;
        }
    }
    // The header bytes are compared as a fixed pattern, the same for this configuration whatever
    // the image held before.
    EXPECT_EQ(Bytes(*image, 0, 13), (std::vector<std::uint8_t>{0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x08}));

    // Channels 2..98 are unused: their records keep what the image held.
    for (std::size_t i = Rec(2); i < Rec(99); ++i) ASSERT_EQ((*image)[i], 0xAA) << "offset " << i;
    // 145 MHz on Y is 145,000,000 / 125 = 1,160,000 units.
    EXPECT_EQ(U24(*image, Rec(99)), 1'160'000u);
    for (std::size_t i = Rec(99) + kImgChannelRecordSize; i < kProgramImageSize; ++i) ASSERT_EQ((*image)[i], 0xAA);

    const auto pw = DecodePasswordBlock(std::span<const std::uint8_t, 16>(image->data() + kImgPasswordBlock, 16));
    EXPECT_EQ(pw.status, PasswordBlockStatus::Decoded);
    EXPECT_EQ(pw.text, "abc");
}

TEST_F(ImageMappingTest, FullPasswordFieldWithoutTerminatorIsCutAt12Bytes)
{
    auto cfg = MakeConfig({});
    // With no zero in the field, the text is cut at twelve bytes, the block's limit.
    cfg->NewRadioPassword.fill('x');
    Pack(*cfg, kUnitY);
    const auto pw = DecodePasswordBlock(std::span<const std::uint8_t, 16>(image->data() + kImgPasswordBlock, 16));
    EXPECT_EQ(pw.status, PasswordBlockStatus::Decoded);
    EXPECT_EQ(pw.text, std::string(12, 'x'));

    // An all-zero field encodes length 0, so the block's first byte is 0 and reads as no password.
    cfg->NewRadioPassword.fill(0);
    Pack(*cfg, kUnitY);
    EXPECT_EQ((*image)[kImgPasswordBlock], 0);  // no password
}

TEST_F(ImageMappingTest, BandFromTheRadioIsTakenOnlyWhenValid)
{
    struct Case {
        std::uint32_t min, max;
        BandWindow expected;
    };
    // A minimum of 180 MHz, a maximum of 530 MHz, or erased memory makes the read return
    // kDefaultBand instead. The three accepted windows lie within 136 to 520 MHz.
    const Case cases[] = {
        {180'000'000, 190'000'000, kDefaultBand},
        {180'000'000, 480'000'000, kDefaultBand},
        {400'000'000, 530'000'000, kDefaultBand},
        {0xFFFFFFFF, 0xFFFFFFFF, kDefaultBand},  // erased memory
        {136'000'000, 520'000'000, {136'000'000, 520'000'000}},
        {136'000'000, 174'000'000, {136'000'000, 174'000'000}},
        {450'000'000, 520'000'000, {450'000'000, 520'000'000}},
    };
    auto cfg = MakeConfig({});
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << "-" << c.max);
        band = {c.min, c.max};
        Pack(*cfg, kUnitY);
        // Starting from {1, 2} shows that the read always assigns the band, even when it falls
        // back to the default.
        BandWindow got{1, 2};
        ProgrammingTime t;
        SetDataToSoftware(*image, kUnitY, *cfg, got, t);
        EXPECT_EQ(got, c.expected);
    }
}

// ---- Current layout: round trip -------------------------------------------------------------

class ImageMappingRoundTrip : public ImageMappingTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ImageMappingRoundTrip, RadioFieldsTravelAndTheOthersStay)
{
    const bool unit = GetParam();
    // Covers a channel with no TX (tx 0), the band edges, special-code frequencies, and every tone
    // kind on each side.
    const std::vector<ChannelSpec> channelCases{
        {1, 438'500'000, 438'500'000, kCtcss670, kCtcss670, 0x10, kOptBScanAdd | kOptBHighPower | kOptBWide},
        {2, 145'006'250, 145'606'250, kD023N, kD245I, 0x00, 0x00},
        {3, 455'000'000, 409'500'000, kOffMinus1, kCtcss2541, 0x08, kOptBHighPower | kOptBScanAdd},
        {5, 462'562'500, 0, kD754N, kOff, 0x18, kOptBWide},
        {64, 136'012'500, 174'000'000, kD023I, kD023N, 0x10, kOptBWide | kOptBScanAdd},
        {99, 520'000'000, 400'000'000, kCtcss2541, kD023I, 0x00, kOptBHighPower},
    };
    auto src = MakeConfig(channelCases);
    SettingsBlock& s = src->settings;
    s.totSeconds.set(600);
    s.toa = 10;
    s.keyBeep = 0;
    s.batterySaver = 0;
    s.batterySaveRatio = 5;
    s.squelchLevel = 0;
    s.voicePrompt = 2;
    s.voxGain = 9;
    s.voxDelayMs.set(3000);
    s.key1Short = 2;
    s.key2Short = 25;
    s.alarmCode.set(6300);
    s.distanceAlarm = 1;
    band = {450'000'000, 520'000'000};
    Pack(*src, unit);

    // The target holds other data in every field; channel 4 is in use there but not on the radio.
    auto dst = MakeConfig({{1, 1, 1, kD023N, kD023N, 0xA5, 0x4F},
                           {2, 1, 1, kCtcss670, kCtcss670, 0xA5, 0x4F},
                           {3, 1, 1, kD023N, kD023N, 0xA5, 0x4F},
                           {4, 1, 1, kD023N, kD023N, 0xA5, 0x4F},
                           {5, 1, 1, kCtcss670, kCtcss670, 0xA5, 0x4F},
                           {64, 1, 1, kCtcss670, kCtcss670, 0xA5, 0x4F},
                           {99, 1, 1, kCtcss670, kCtcss670, 0xA5, 0x4F}});
    // Names, optionCD and reserved4 are not carried in the image, so they act as markers that the
    // read must keep.
    for (auto& ch : dst->channels) {
        ch.name = {'N', 'A', 'M', 'E', '0', '1'};
        ch.optionCD = {0x12, 0x34};
        ch.reserved4.fill(0x5A);
    }
    dst->settings.key1Long = 24;
    dst->settings.dtmfId.set(7);
    dst->settings.squelchMode = 4;
    // A full copy taken before the read, compared field by field and byte by byte below.
    const RadioConfig before = *dst;

    BandWindow gotBand;
    ProgrammingTime gotTime;
    SetDataToSoftware(*image, unit, *dst, gotBand, gotTime);

    // The use map becomes exactly the radio's, which drops channel 4.
    EXPECT_EQ(dst->channelUseMap, src->channelUseMap);
    EXPECT_FALSE(IsChannelUsed(*dst, 4));
    for (const auto& c : channelCases) {
        SCOPED_TRACE(c.n);
        const ChannelRecord& got = dst->channels[static_cast<std::size_t>(c.n)];
        const ChannelRecord& old = before.channels[static_cast<std::size_t>(c.n)];
        EXPECT_EQ(got.rxFreq.get(), c.rx);
        EXPECT_EQ(got.txFreq.get(), c.tx);
        EXPECT_EQ(got.rxToneType, c.rxTone.type);
        EXPECT_EQ(got.txToneType, c.txTone.type);
        // Off tones read back with code 0, including the kOffMinus1 case.
        EXPECT_EQ(got.rxToneCode.get(), c.rxTone.type == kToneOff ? 0 : c.rxTone.code);
        EXPECT_EQ(got.txToneCode.get(), c.txTone.type == kToneOff ? 0 : c.txTone.code);
        // Busy lock and power/wide/scan from the radio; squelch mode, DTMF and spare bits stay.
        EXPECT_EQ(got.optionA, (0xA5 & ~kOptABusyLockMask) | c.optionA);
        EXPECT_EQ(got.optionB, 0x4F | c.optionB);
        EXPECT_EQ(got.optionCD, old.optionCD);
        EXPECT_EQ(got.name, old.name);
        EXPECT_EQ(got.reserved4, old.reserved4);
    }
    // The record of channel 4 (not on the radio) is untouched.
    EXPECT_EQ(std::memcmp(&dst->channels[4], &before.channels[4], sizeof(ChannelRecord)), 0);

    const SettingsBlock& d = dst->settings;
    EXPECT_EQ(d.totSeconds.get(), 600);
    EXPECT_EQ(d.toa, 10);
    EXPECT_EQ(d.keyBeep, 0);
    EXPECT_EQ(d.batterySaver, 0);
    EXPECT_EQ(d.batterySaveRatio, 5);
    EXPECT_EQ(d.squelchLevel, 0);
    EXPECT_EQ(d.voicePrompt, 2);
    EXPECT_EQ(d.voxGain, 9);
    EXPECT_EQ(d.voxDelayMs.get(), 3000);
    EXPECT_EQ(d.key1Short, 2);
    EXPECT_EQ(d.key2Short, 25);
    EXPECT_EQ(d.alarmCode.get(), 6300);
    EXPECT_EQ(d.distanceAlarm, 1);
    // key1Long, dtmfId and squelchMode are not in the image, so they keep the target's values.
    EXPECT_EQ(d.key1Long, 24);
    EXPECT_EQ(d.dtmfId.get(), 7);
    EXPECT_EQ(d.squelchMode, 4);
    EXPECT_EQ(dst->NewRadioPassword, before.NewRadioPassword);
    // The packed band of 450-520 MHz is a valid window, so it comes back unchanged, and the time
    // equals the fixture's fixed value.
    EXPECT_EQ(gotBand, band);
    EXPECT_EQ(gotTime, now);
}

// Runs every TEST_P of ImageMappingRoundTrip once per unit, with the test names ending in Y125Hz
// or S62Hz.
INSTANTIATE_TEST_SUITE_P(BothUnits, ImageMappingRoundTrip, ::testing::Values(kUnitY, kUnitS),
                         [](const auto& param) { return param.param ? std::string("Y125Hz") : std::string("S62Hz"); });

// ---- ReAnalyseChInfor -----------------------------------------------------------------------

TEST_P(ImageMappingRoundTrip, ReAnalyseRecomputesOnlyCalibrationBytesOfMarkedChannels)
{
    const bool unit = GetParam();
    // The two lookups differ, so recomputing with the second must change at least one byte, as the
    // check below requires.
    CalibrationLookup first{};
    first.points = {{{400, 10, 10, 10}, {410, 10, 10, 10}, {420, 10, 10, 10}, {430, 10, 10, 10}, {440, 10, 10, 10}}};
    CalibrationLookup second{};
    second.points = {{{400, 60, 20, 100}, {450, 95, 40, 130}, {470, 100, 50, 140}, {480, 110, 60, 150},
                      {500, 120, 70, 160}}};
    second.SqOffsetWide = {1, -3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    second.SqOffsetNarrow = {-1, 7, -5, -6, -7, -8, -9, -10, -11, -12, -13, -14};

    auto cfg = MakeConfig({{1, 410'000'000, 435'000'000, kCtcss670, kD023I, 0x10, kNewChannelOptionB},
                           {2, 462'562'500, 466'375'000, kOff, kOff, 0, 0},
                           {98, 499'000'000, 477'000'000, kD023N, kOff, 0, kOptBWide}});
    image->fill(0xAA);
    cal = first;
    Pack(*cfg, unit);
    const ProgramImage before = *image;

    // ReAnalyseChInfor gets only the image, the unit, the lookup and the band. It has to find the
    // used channels and their frequencies from the image itself.
    ReAnalyseChInfor(*image, unit, second, band);

    // The reference: the same configuration packed with the second lookup.
    cal = second;
    // The reference starts from the same pre-reanalysis image, so any byte outside what
    // GetDataForWrite writes matches too.
    auto reference = std::make_unique<ProgramImage>(before);
    GetDataForWrite(*cfg, band, cal, unit, now, *reference);

    std::set<std::size_t> changed;
    for (std::size_t i = 0; i < kProgramImageSize; ++i) {
        if ((*image)[i] != before[i]) changed.insert(i);
    }
    EXPECT_FALSE(changed.empty());
    for (std::size_t i : changed) {
        // Offsets below the records get field 0 and channel 0, so any change outside the records
        // fails the check.
        const bool inRecords = i >= kImgChannelRecords;
        const std::size_t field = inRecords ? (i - kImgChannelRecords) % kImgChannelRecordSize : 0;
        const int n = inRecords ? static_cast<int>((i - kImgChannelRecords) / kImgChannelRecordSize) + 1 : 0;
        // Allowed changes are limited to record bytes 16 and above, the calibration bytes, of
        // channels the configuration marks in use.
        EXPECT_TRUE(inRecords && field >= 16 && IsChannelUsed(*cfg, n)) << "offset " << i;
    }
    for (int n : {1, 2, 98}) {
        SCOPED_TRACE(n);
        // The used records must equal a fresh pack with the second lookup, so tones, frequencies
        // and option bits are left as they were packed.
        EXPECT_EQ(Bytes(*image, Rec(n), kImgChannelRecordSize), Bytes(*reference, Rec(n), kImgChannelRecordSize));
    }
}

// ---- Old layout -----------------------------------------------------------------------------

TEST_F(ImageMappingTest, OldLayoutRecordBytesAndRoundTrip)
{
    const std::vector<ChannelSpec> channelCases{
        {1, 145'125'000, 145'725'000, kOff, {kToneCtcss, 885}, 0x12, 0xB8},
        {7, 438'500'000, 430'000'000, kD023N, kD245I, 0x00, 0x30},
        {16, 462'562'500, 462'562'500, kCtcss2541, kOffMinus1, 0x08, 0x80},
    };
    auto src = MakeConfig(channelCases);
    src->channels[1].optionCD = {0x03, 0x04};
    src->channels[16].optionCD = {0xFE, 0x00};
    src->settings.totSeconds.set(180);
    src->settings.toa = 4;
    src->settings.squelchLevel = 6;
    src->settings.batterySaver = 0;
    src->settings.keyBeep = 1;
    src->settings.voicePrompt = 2;
    // The return value counts channels left out. With only channels up to 16 in use, it is 0.
    EXPECT_EQ(GetDataForWrite_old(*src, *image), 0);

    // Frequencies are packed decimal read from the last byte back. For example, 0x14 0x51 0x25
    // 0x00 spells 14512500, which is 145.125 MHz in 10 Hz steps.
    const std::vector<std::uint8_t> record1{0x00, 0x25, 0x51, 0x14,  // RX 145.125 MHz
                                            0x00, 0x25, 0x57, 0x14,  // TX 145.725 MHz
                                            0xFF, 0xFF, 0x75, 0x03,  // RX none, TX 88.5 Hz
                                            0x12, 0xB8, 0x03, 0x04};
    EXPECT_EQ(Bytes(*image, OldRec(1), 16), record1);
    // D023N is 0x2813 stored low byte first. The inverted D245 code 0x28A5 is stored with its top
    // bit set, as 0xA8A5.
    EXPECT_EQ(Bytes(*image, OldRec(7) + 8, 4), (std::vector<std::uint8_t>{0x13, 0x28, 0xA5, 0xA8}));
    // An unused old record is all 0xFF.
    EXPECT_EQ(Bytes(*image, OldRec(2), 16), std::vector<std::uint8_t>(16, 0xFF));  // unused
    // The scan mask holds channel n at bit (n-1)%8 of byte 382+(n-1)/8. Channel 1 is bit 0 of 382
    // and channel 16 is bit 7 of 383.
    EXPECT_EQ(Bytes(*image, 382, 2), (std::vector<std::uint8_t>{0x01, 0x80}));      // scan: channels 1 and 16
    EXPECT_EQ(Bytes(*image, 303, 8), (std::vector<std::uint8_t>{2, 12, 4, 0xFF, 0xFF, 6, 0, 1}));

    // Channel 50 is in use in the target but cannot exist in the old layout, so it must end up
    // unused.
    auto dst = MakeConfig({{50, 145'000'000, 145'000'000, kOff, kOff, 0, 0}});
    dst->channels[7].name = {'K', 'E', 'E', 'P', 0, 0};
    std::copy_n("12345678", 8, dst->SerialNumberText.begin());
    dst->settings.batterySaveRatio = 5;
    ProgrammingTime t{2023, 1, 2, 3, 4};
    SetDataToSoftware_old(*image, *dst, t);

    // Only channels 1, 7 and 16 are in use after the read. Every other channel, including the
    // target's channel 50, is cleared.
    for (int n = 1; n <= kChannelCount; ++n) {
        const bool expectUsed = n == 1 || n == 7 || n == 16;
        EXPECT_EQ(IsChannelUsed(*dst, n), expectUsed) << n;
    }
    for (const auto& c : channelCases) {
        SCOPED_TRACE(c.n);
        const ChannelRecord& got = dst->channels[static_cast<std::size_t>(c.n)];
        const ChannelRecord& want = src->channels[static_cast<std::size_t>(c.n)];
        EXPECT_EQ(got.rxFreq.get(), c.rx);
        EXPECT_EQ(got.txFreq.get(), c.tx);
        EXPECT_EQ(got.rxToneType, c.rxTone.type);
        EXPECT_EQ(got.rxToneCode.get(), c.rxTone.type == kToneOff ? 0 : c.rxTone.code);
        EXPECT_EQ(got.txToneType, c.txTone.type);
        EXPECT_EQ(got.txToneCode.get(), c.txTone.type == kToneOff ? 0 : c.txTone.code);
        EXPECT_EQ(got.optionA, want.optionA);
        EXPECT_EQ(got.optionB, want.optionB);
        EXPECT_EQ(got.optionCD, want.optionCD);
    }
    // The old read keeps channel names, which the old layout does not carry.
    EXPECT_EQ(dst->channels[7].name, (std::array<std::uint8_t, 6>{'K', 'E', 'E', 'P', 0, 0}));
    EXPECT_EQ(dst->settings.totSeconds.get(), 180);
    EXPECT_EQ(dst->settings.toa, 4);
    EXPECT_EQ(dst->settings.squelchLevel, 6);
    EXPECT_EQ(dst->settings.batterySaver, 0);
    EXPECT_EQ(dst->settings.keyBeep, 1);
    EXPECT_EQ(dst->settings.voicePrompt, 2);
    // The old read sets batterySaveRatio to 3, clears SerialNumberText and resets the time,
    // instead of keeping the target's values.
    EXPECT_EQ(dst->settings.batterySaveRatio, 3);
    EXPECT_EQ(dst->SerialNumberText, (std::array<std::uint8_t, 8>{}));
    EXPECT_EQ(t, ProgrammingTime{});
}

TEST_F(ImageMappingTest, OldLayoutScanBitComesFromTheMask)
{
    // The record's own option byte B says "scan", the mask says otherwise, and the reverse.
    auto cfg = MakeConfig({{3, 145'000'000, 145'000'000, kOff, kOff, 0, kOptBScanAdd},
                           {4, 145'000'000, 145'000'000, kOff, kOff, 0, 0}});
    GetDataForWrite_old(*cfg, *image);
    (*image)[382] = 0x08;  // channel 4 only
    (*image)[383] = 0x00;
    ProgrammingTime t;
    SetDataToSoftware_old(*image, *cfg, t);
    EXPECT_EQ(cfg->channels[3].optionB & kOptBScanAdd, 0);
    EXPECT_EQ(cfg->channels[4].optionB & kOptBScanAdd, kOptBScanAdd);
}

TEST_F(ImageMappingTest, OldLayoutKeyCodes)
{
    struct Case {
        std::uint8_t model;
        std::uint8_t old1, old2;
    };
    // Model code -> old code on key 1 and key 2.
    const Case writes[] = {{2, 4, 4}, {3, 5, 5}, {24, 2, 0}, {25, 8, 8}, {0, 0, 0}, {1, 0, 0}, {7, 0, 0}};
    auto cfg = MakeConfig({});
    for (const auto& c : writes) {
        SCOPED_TRACE(int{c.model});
        cfg->settings.key1Short = c.model;
        cfg->settings.key2Short = c.model;
        GetDataForWrite_old(*cfg, *image);
        EXPECT_EQ((*image)[285], c.old1);
        EXPECT_EQ((*image)[286], c.old2);
    }
    // Old code -> model code on key 1 and key 2.
    const Case reads[] = {{2, 24, 0}, {4, 2, 2}, {5, 3, 3}, {8, 25, 25}, {0, 0, 0}, {3, 0, 0}, {0xFF, 0, 0}};
    for (const auto& c : reads) {
        SCOPED_TRACE(int{c.model});
        (*image)[285] = c.model;
        (*image)[286] = c.model;
        ProgrammingTime t;
        SetDataToSoftware_old(*image, *cfg, t);
        EXPECT_EQ(cfg->settings.key1Short, c.old1);
        EXPECT_EQ(cfg->settings.key2Short, c.old2);
    }
}

TEST_F(ImageMappingTest, OldLayoutLeavesOutChannelsAbove16AndKeepsItsSettings)
{
    auto base = MakeConfig({{1, 145'125'000, 145'125'000, kOff, kOff, 0, kOptBScanAdd},
                            {16, 438'500'000, 438'500'000, kCtcss670, kOff, 0, kOptBScanAdd}});
    base->settings.key1Short = 25;
    base->settings.key2Short = 3;
    base->settings.voicePrompt = 1;
    // Packs the same configuration without channels 17 and 40 as the reference image.
    EXPECT_EQ(GetDataForWrite_old(*base, *image), 0);
    const ProgramImage expected = *image;

    auto cfg = std::make_unique<RadioConfig>(*base);
    for (int n : {17, 40}) {
        SetChannelUsed(*cfg, n, true);
        InitNewChannel(cfg->channels[static_cast<std::size_t>(n)], 446'000'000);
    }
    image->fill(0);
    // The two channels above 16 are counted in the return value, and the image is byte-for-byte
    // the same as without them.
    EXPECT_EQ(GetDataForWrite_old(*cfg, *image), 2);
    EXPECT_TRUE(std::equal(image->begin(), image->begin() + 8192, expected.begin()));
    EXPECT_EQ((*image)[285], 8);  // key 1, old code
    EXPECT_EQ((*image)[286], 5);  // key 2
    // 272 to 284 is where record 17 would lie, and it stays 0xFF rather than carrying channel 17.
    for (std::size_t i = 272; i < 285; ++i) EXPECT_EQ((*image)[i], 0xFF) << i;
}

TEST_F(ImageMappingTest, OldLayoutRecordIsInUseOnlyWhenByte3IsAValue)
{
    struct Case {
        std::uint8_t byte3;
        bool used;
    };
    // Byte 3 holds the highest frequency digits. 0x00 and 0xFF both mean unused, while any other
    // value makes the record count as in use.
    const Case cases[] = {{0x00, false}, {0xFF, false}, {0x14, true}, {0x43, true}};
    auto cfg = MakeConfig({{2, 145'125'000, 145'125'000, kOff, kOff, 0, 0}});
    for (const auto& c : cases) {
        SCOPED_TRACE(int{c.byte3});
        GetDataForWrite_old(*cfg, *image);
        (*image)[OldRec(2) + 3] = c.byte3;
        auto dst = MakeConfig({});
        ProgrammingTime t;
        SetDataToSoftware_old(*image, *dst, t);
        EXPECT_EQ(IsChannelUsed(*dst, 2), c.used);
    }
}

// A record marked in use whose frequency digits are not packed decimal is reported and left out
// of use: read as a channel at 0 Hz it would be dropped without a word by the next write.
TEST_F(ImageMappingTest, OldLayoutRecordWithDamagedDigitsIsReportedAndLeftOut)
{
    struct Case {
        const char* name;
        std::size_t offset;  // within the record: RX digits at 0..3, TX digits at 4..7
        std::vector<std::uint8_t> bytes;
        bool readable;
    };
    // 0x5A and 0xF0 contain a nibble above 9, so they are not decimal. A zero low byte is valid
    // digits, and an all-zero TX is read as no transmit frequency.
    const Case cases[] = {{"RX digit above 9", 1, {0x5A}, false},
                          {"RX low digits zero", 0, {0x00}, true},
                          {"TX digit above 9", 4, {0xF0}, false},
                          {"TX of zeros (no transmit frequency)", 4, {0, 0, 0, 0}, true}};
    auto cfg = MakeConfig({{2, 145'125'000, 145'125'000, kOff, kOff, 0, 0},
                           {5, 438'500'000, 438'500'000, kOff, kOff, 0, 0}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GetDataForWrite_old(*cfg, *image);
        std::copy(c.bytes.begin(), c.bytes.end(), image->begin() + static_cast<std::ptrdiff_t>(OldRec(5) + c.offset));
        auto dst = MakeConfig({});
        ProgrammingTime t;
        // SetDataToSoftware_old returns the numbers of the records it could not read. The damaged
        // record 5 is reported and left unused, while record 2 stays in use.
        const auto unreadable = SetDataToSoftware_old(*image, *dst, t);
        EXPECT_EQ(unreadable, c.readable ? std::vector<int>{} : std::vector<int>{5});
        EXPECT_TRUE(IsChannelUsed(*dst, 2));
        EXPECT_EQ(IsChannelUsed(*dst, 5), c.readable);
        if (c.readable) {
            EXPECT_NE(dst->channels[5].rxFreq.get(), 0U);
        }
    }
}

TEST_F(ImageMappingTest, OldLayoutReadDoesNotTurnSettingsIntoChannels)
{
    // Settings bytes where a 17th and later record would lie must not make channels appear.
    auto cfg = MakeConfig({});
    GetDataForWrite_old(*cfg, *image);
    // 0x45 is valid packed decimal, so these bytes would read as frequencies if the reader went
    // past record 16.
    for (std::size_t i = 272; i < 512; ++i) (*image)[i] = 0x45;
    auto dst = MakeConfig({{20, 145'000'000, 145'000'000, kOff, kOff, 0, 0}});
    ProgrammingTime t;
    SetDataToSoftware_old(*image, *dst, t);
    // The reader also clears the target's channel 20, so no channel above 16 survives an old read.
    for (int n = 1; n <= kChannelCount; ++n) EXPECT_FALSE(IsChannelUsed(*dst, n)) << n;
}

}  // namespace
}  // namespace rvnp4
