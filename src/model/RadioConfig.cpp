/*
 * Helpers for the configuration record: use-map bits, File New defaults, the initial state of a
 * newly used channel, and DTMF digit mapping. Use maps hold bit n at byte n/8, bit n%8, and the
 * public wrappers check n before touching a map.
 */
#include "model/RadioConfig.h"

#include <cstring>
#include <span>

namespace rvnp4 {
namespace {

// Bit n of a use map (bit 0 of byte 0 first); callers check n against the map's range.
bool MapBit(std::span<const std::uint8_t> map, int n)
{
    // Example: channel 10 is byte 1, bit 2.
    return ConstByteView(map).bit(static_cast<std::size_t>(n / 8), static_cast<unsigned>(n % 8));
}

void SetMapBit(std::span<std::uint8_t> map, int n, bool on)
{
    ByteView(map).setBit(static_cast<std::size_t>(n / 8), static_cast<unsigned>(n % 8), on);
}

void StoreSettingDefaults(SettingsBlock& s)
{
    s.voicePrompt = 1;
    s.squelchLevel = 5;
    s.squelchMode = 3;
    s.subaudioTail = 3;
    s.voxOn = 0;
    s.voxGain = 0;
    s.voxDelayMs.set(2000);
    s.totSeconds.set(180);
    s.toa = 5;
    s.scanMode = 1;
    s.priorityChannel.set(0);
    s.keyBeep = 1;
    s.batterySaver = 1;
    s.batterySaveRatio = 3;
    s.autoPowerOffMin.set(0);
    s.channelReport = 1;
    s.burst1750On = 0;
    s.burst1750Seconds = 3;
    s.functionLimited = 0;
    s.killStunState = 0;
    s.whisper = 0;
    s.alarmMode = 1;
    s.refuseAlarm = 0;
    s.autoConnect = 0;
    s.autoConnectRole = 0;
    s.masterTxPeriodS = 5;
    s.slaveTimeoutS = 10;
    s.slaveAlarmPeriodS = 2;
    s.powerOnBeep = 1;
    s.key1Short = 3;
    s.key1Long = 0;
    s.key2Short = 3;
    s.key2Long = 0;
    s.alarmCode.set(6000);
    s.distanceAlarm = 0;
    s.WriteWithNewPassword = 0;
}

void StoreDtmfDefaults(RadioConfig& cfg)
{
    // Clears the reserved ranges and the address-book use map here too, so these bytes end up zero
    // however the record looked before this call.
    cfg.reserved109.fill(0);
    cfg.addrBookUseMap.fill(0);
    cfg.reserved125.fill(0);
    SettingsBlock& s = cfg.settings;
    s.dtmfId.set(1);
    s.dtmfGroup = 1;
    s.dtmfEncodeMode = 1;
    s.dtmfSideTone = 0;
    s.dtmfOn = 0;
    s.dtmfDigitMs = 100;
    s.dtmfPauseMs = 100;
    s.dtmfFirstDelayMs.set(100);
    s.dtmfPreCarrierMs.set(500);
    s.dtmfStarHashDelayMs.set(50);
    s.dtmfGroupCode = 0;
    s.dtmfAutoReset = 0;
    s.dtmfSendAni = 0;
}

}  // namespace

bool IsChannelUsed(const RadioConfig& cfg, int n)
{
    // Out-of-range numbers read as unused without touching the map; channels 0 and 100 both give
    // false.
    return n >= 1 && n <= kChannelCount && MapBit(cfg.channelUseMap, n);
}

void SetChannelUsed(RadioConfig& cfg, int n, bool used)
{
    // Out-of-range numbers change nothing.
    if (n >= 1 && n <= kChannelCount) SetMapBit(cfg.channelUseMap, n, used);
}

bool IsAddrBookEntryUsed(const RadioConfig& cfg, int n)
{
    return n >= 0 && n <= kAddrBookEntryCount && MapBit(cfg.addrBookUseMap, n);
}

void SetAddrBookEntryUsed(RadioConfig& cfg, int n, bool used)
{
    if (n >= 0 && n <= kAddrBookEntryCount) SetMapBit(cfg.addrBookUseMap, n, used);
}

void ResetConfigToDefaults(RadioConfig& cfg, ProgrammingTime& lastProgrammed)
{
    lastProgrammed = ProgrammingTime{};
    // Clears every byte of the trivial, standard-layout record first, so any field the two default
    // routines do not name reads as 0.
    std::memset(&cfg, 0, sizeof cfg);
    StoreSettingDefaults(cfg.settings);
    StoreDtmfDefaults(cfg);
}

void InitNewChannel(ChannelRecord& ch, std::uint32_t rxHz)
{
    ch.rxFreq.set(rxHz);
    ch.txFreq.set(rxHz);
    ch.rxToneCode.set(0);
    ch.rxToneType = kToneOff;
    ch.txToneCode.set(0);
    ch.txToneType = kToneOff;
    ch.optionA = 0;
    // optionA 0 means carrier squelch and busy lock off.
    ch.optionCD = {0, 0};
    ch.optionB = kNewChannelOptionB;
}

int DtmfDigitCode(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'D') return c - 'A' + 10;
    // Same codes as the DtmfCode table; lowercase 'a'..'d' return -1.
    if (c == '*') return 14;
    if (c == '#') return 15;
    return -1;
}

char DtmfDigitChar(std::uint8_t code)
{
    static constexpr char kChars[] = "0123456789ABCD*#";
    // Codes 16 and up give '?' instead of indexing past the 16 characters.
    return code < 16 ? kChars[code] : '?';
}

}  // namespace rvnp4
