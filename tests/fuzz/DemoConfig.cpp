/*
 * Fills chosen channels of a RadioConfig with a fixed set of demo channels. Each kDemoChannels
 * entry names its channel number, which indexes cfg.channels directly; AddDemoChannels first lets
 * InitNewChannel set up the channel from its receive frequency, then overwrites the transmit
 * frequency, tones, option bytes and name, and marks the channel used.
 */
#include "DemoConfig.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace rvnp4::fuzz {
namespace {

struct DemoChannel {
    int n;
    std::uint32_t rxHz;
    std::uint32_t txHz;
    std::uint8_t rxType;
    std::uint16_t rxCode;
    std::uint8_t txType;
    std::uint16_t txCode;
    std::uint8_t optionA;
    std::uint8_t optionB;
    std::uint8_t optionC;
    std::string_view name;  // GBK
};

// The octal literal is added to 0x2800, so Dcs(023) is 0x2800 + 19 = 0x2813.
constexpr std::uint16_t Dcs(std::uint16_t octal) { return static_cast<std::uint16_t>(0x2800 + octal); }

constexpr DemoChannel kDemoChannels[] = {
    {1, 438'500'000, 438'500'000, kToneOff, 0, kToneOff, 0, 0x00, 0xB0, 0, "CH1"},
    {2, 439'250'000, 431'650'000, kToneCtcss, 885, kToneCtcss, 885, 0x01, 0xB0, 0, "RPT-A"},
    {3, 446'006'250, 446'006'250, kToneOff, 0, kToneCtcss, 1000, 0x00, 0x30, 0, "PMR1"},
    {5, 462'562'500, 467'562'500, kToneDcsNormal, Dcs(023), kToneDcsNormal, Dcs(023), 0x02, 0x90, 0, "GMRS"},
    {7, 409'500'000, 409'500'000, kToneDcsInverted, Dcs(0754), kToneDcsInverted, Dcs(0754), 0x03, 0xB0, 1, "\xD6\xD0\xBC\xCC"},
    {12, 433'000'000, 0, kToneOff, 0, kToneOff, 0, 0x10, 0x88, 2, "RX"},
    {16, 145'006'250, 145'606'250, kToneDcsNormal, Dcs(0125), kToneCtcss, 670, 0x02, 0x80, 0, "X"},
    {40, 400'000'000, 400'000'000, kToneCtcss, 2541, kToneOff, 0, 0x01, 0x20, 0, ""},
    {99, 479'995'000, 479'995'000, kToneCtcss, 1318, kToneCtcss, 1318, 0x11, 0xB8, 3, "LAST"},
};

}  // namespace

void AddDemoChannels(RadioConfig& cfg)
{
    for (const DemoChannel& d : kDemoChannels) {
        ChannelRecord& ch = cfg.channels[static_cast<std::size_t>(d.n)];
        InitNewChannel(ch, d.rxHz);
        ch.txFreq.set(d.txHz);
        ch.rxToneType = d.rxType;
        ch.rxToneCode.set(d.rxCode);
        ch.txToneType = d.txType;
        ch.txToneCode.set(d.txCode);
        ch.optionA = d.optionA;
        ch.optionB = d.optionB;
        ch.optionCD = {d.optionC, 0};
        // Clearing the name first leaves shorter names zero-padded; a name as long as the field or
        // longer is cut to the field's size with no closing zero.
        ch.name.fill(0);
        std::copy_n(d.name.begin(), std::min(d.name.size(), ch.name.size()), ch.name.begin());
        SetChannelUsed(cfg, d.n, true);
    }
}

}  // namespace rvnp4::fuzz
