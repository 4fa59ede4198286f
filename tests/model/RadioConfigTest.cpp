#include "model/RadioConfig.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>

namespace rvnp4 {
namespace {

TEST(RadioConfig, ChannelUseMapIgnoresNumbersOutsideOneTo99)
{
    RadioConfig cfg{};
    SetChannelUsed(cfg, 0, true);
    SetChannelUsed(cfg, 100, true);
    EXPECT_FALSE(IsChannelUsed(cfg, 0));
    EXPECT_FALSE(IsChannelUsed(cfg, 100));
    for (auto b : cfg.channelUseMap) EXPECT_EQ(b, 0);

    SetChannelUsed(cfg, 99, true);
    SetChannelUsed(cfg, 1, true);
    EXPECT_TRUE(IsChannelUsed(cfg, 1));
    EXPECT_TRUE(IsChannelUsed(cfg, 99));
    EXPECT_EQ(cfg.channelUseMap[0], 0x02);   // bit 1
    EXPECT_EQ(cfg.channelUseMap[12], 0x08);  // bit 99 = byte 12, bit 3
    SetChannelUsed(cfg, 1, false);
    EXPECT_FALSE(IsChannelUsed(cfg, 1));
}

TEST(RadioConfig, AddressBookUseMapCoversEntriesZeroTo16)
{
    struct Case {
        int n;
        std::size_t byte;  // index into the 3-byte map; ignored when !stored
        std::uint8_t mask;
        bool stored;
    } const cases[] = {
        {0, 0, 0x01, true},  // bit 0 exists in the map and may be set, though no entry uses it
        {1, 0, 0x02, true},
        {8, 1, 0x01, true},
        {16, 2, 0x01, true},
        {17, 0, 0x00, false},
        {-1, 0, 0x00, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        RadioConfig cfg{};
        SetAddrBookEntryUsed(cfg, c.n, true);
        EXPECT_EQ(IsAddrBookEntryUsed(cfg, c.n), c.stored);
        std::array<std::uint8_t, 3> expected{};
        if (c.stored) expected[c.byte] = c.mask;
        EXPECT_EQ(cfg.addrBookUseMap, expected);
        for (auto b : cfg.channelUseMap) EXPECT_EQ(b, 0);

        SetAddrBookEntryUsed(cfg, c.n, false);
        EXPECT_FALSE(IsAddrBookEntryUsed(cfg, c.n));
        EXPECT_EQ(cfg.addrBookUseMap, (std::array<std::uint8_t, 3>{}));
    }
}

TEST(RadioConfig, DtmfDigitCodes)
{
    struct Case {
        char c;
        int code;
    } const cases[] = {
        {'0', 0}, {'9', 9}, {'A', 10}, {'B', 11}, {'C', 12}, {'D', 13}, {'*', 14}, {'#', 15},
        {'E', -1}, {'a', -1}, {' ', -1}, {'\0', -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "character code " << int{c.c});
        EXPECT_EQ(DtmfDigitCode(c.c), c.code);
        if (c.code >= 0) {
            EXPECT_EQ(DtmfDigitChar(static_cast<std::uint8_t>(c.code)), c.c);
        }
    }
    EXPECT_EQ(DtmfDigitChar(16), '?');
    EXPECT_EQ(DtmfDigitChar(0xFF), '?');
}

TEST(RadioConfig, FileNewLeavesNonzeroBytesOnlyInTheSettingsBlock)
{
    RadioConfig cfg;
    std::memset(&cfg, 0xA5, sizeof cfg);
    ProgrammingTime t{2024, 5, 6, 7, 8};
    ResetConfigToDefaults(cfg, t);

    EXPECT_EQ(t, ProgrammingTime{});
    const auto bytes = RecordBytes(cfg);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i >= 8718 && i < 8890) continue;
        ASSERT_EQ(bytes[i], 0) << "offset " << i;
    }

    // Every byte of the settings block: its default, or 0 (reserved bytes, empty DTMF codes and
    // the settings whose default is 0). Two-byte fields are little-endian.
    const std::map<std::size_t, std::uint8_t> defaults = {
        {8718, 1},                  // voice prompt: Chinese
        {8727, 5},   {8728, 3},     // squelch level, squelch mode
        {8736, 3},                  // sub-audio tail elimination
        {8744, 0xD0}, {8745, 0x07}, // VOX delay 2000 ms
        {8746, 180},                // TOT 180 s
        {8749, 5},                  // TOA
        {8753, 1},                  // scan resume mode
        {8759, 1},   {8761, 1},   {8762, 3},  // key beep, battery saver, saving ratio
        {8766, 1},                  // channel report
        {8772, 3},                  // 1750 Hz burst length
        {8776, 1},   {8778, 1},   {8779, 1},  // DTMF ID, group, encode mode
        {8782, 100}, {8783, 100}, {8784, 100},  // digit duration, pause, first delay
        {8786, 0xF4}, {8787, 0x01},  // pre-carrier 500 ms
        {8788, 50},                 // "*" and "#" delay
        {8865, 1},                  // alarm mode
        {8869, 5},   {8870, 10},  {8871, 2},  // master period, slave time-out, slave alarm period
        {8872, 1},                  // power-on beep
        {8873, 3},   {8875, 3},     // side keys 1 and 2, short press
        {8877, 0x70}, {8878, 0x17},  // alarm code 6000
    };
    for (std::size_t i = 8718; i < 8890; ++i) {
        const auto it = defaults.find(i);
        EXPECT_EQ(bytes[i], it == defaults.end() ? 0 : it->second) << "offset " << i;
    }
    EXPECT_EQ(cfg.settings.totSeconds.get(), 180);
    EXPECT_EQ(cfg.settings.alarmCode.get(), 6000);
    EXPECT_EQ(cfg.settings.dtmfPreCarrierMs.get(), 500);
    EXPECT_EQ(bytes[8744], 2000 & 0xFF);  // VOX delay, little-endian
    EXPECT_EQ(bytes[8745], 2000 >> 8);
    for (int n = 1; n <= kChannelCount; ++n) EXPECT_FALSE(IsChannelUsed(cfg, n));
}

TEST(RadioConfig, OptionAccessorsTouchOnlyTheirOwnBits)
{
    const struct {
        const char* label;
        void (*set)(ChannelRecord&, bool);
        std::uint8_t a, b;  // the bits the accessor owns in option bytes A and B
    } cases[] = {
        {"high power", [](ChannelRecord& ch, bool on) { ch.setHighPower(on); }, 0x00, 0x20},
        {"wide", [](ChannelRecord& ch, bool on) { ch.setWide(on); }, 0x00, 0x10},
        {"scan add", [](ChannelRecord& ch, bool on) { ch.setScanAdd(on); }, 0x00, 0x80},
        {"DTMF", [](ChannelRecord& ch, bool on) { ch.setDtmf(on); }, 0x00, 0x08},
        {"busy lock (mode 2)", [](ChannelRecord& ch, bool on) { ch.setBusyLock(on); }, 0x10, 0x00},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        for (const std::uint8_t start : {std::uint8_t{0x00}, std::uint8_t{0xFF}}) {
            ChannelRecord ch{};
            ch.optionA = start;
            ch.optionB = start;
            c.set(ch, true);
            // Setting busy lock over mode 3 writes mode 2: bit 3 goes.
            const std::uint8_t busyClear = c.a != 0 ? 0x08 : 0x00;
            EXPECT_EQ(ch.optionA, (start | c.a) & ~busyClear);
            EXPECT_EQ(ch.optionB, start | c.b);
            c.set(ch, false);
            EXPECT_EQ(ch.optionA, start & ~(c.a | busyClear));
            EXPECT_EQ(ch.optionB, start & ~c.b);
        }
    }

    ChannelRecord ch{};
    ch.optionA = 0xFF;
    EXPECT_TRUE(ch.busyLock());  // mode 3, which no editor writes, still locks
    EXPECT_EQ(ch.busyLockMode(), 3);
    EXPECT_EQ(static_cast<int>(ch.squelchMode()), 7);  // carried as stored
    ch.setSquelchMode(SquelchMode::DtmfOrCtcDcs);
    EXPECT_EQ(ch.optionA, 0xFC);
}

TEST(RadioConfig, ChannelCreatedByTypingItsFrequency)
{
    ChannelRecord ch;
    std::memset(&ch, 0x5A, sizeof ch);
    InitNewChannel(ch, 145'000'000);
    EXPECT_EQ(ch.rxFreq.get(), 145'000'000u);
    EXPECT_EQ(ch.txFreq.get(), 145'000'000u);
    EXPECT_EQ(ch.rxToneType, kToneOff);
    EXPECT_EQ(ch.txToneCode.get(), 0);
    EXPECT_EQ(ch.optionA, 0);  // carrier squelch, busy lock off
    EXPECT_EQ(ch.optionB, kOptBScanAdd | kOptBHighPower | kOptBWide);
    EXPECT_EQ(ch.optionCD[0], 0);
}

}  // namespace
}  // namespace rvnp4
