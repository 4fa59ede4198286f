#include "model/RadioConfig.h"

#include <gtest/gtest.h>

#include <cstring>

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
    EXPECT_EQ(cfg.settings.totSeconds.get(), 180);
    EXPECT_EQ(cfg.settings.alarmCode.get(), 6000);
    EXPECT_EQ(cfg.settings.dtmfPreCarrierMs.get(), 500);
    EXPECT_EQ(bytes[8744], 2000 & 0xFF);  // VOX delay, little-endian
    EXPECT_EQ(bytes[8745], 2000 >> 8);
    for (int n = 1; n <= kChannelCount; ++n) EXPECT_FALSE(IsChannelUsed(cfg, n));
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
