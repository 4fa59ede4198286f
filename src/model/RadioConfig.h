#pragma once
// The edited radio configuration: one packed 8,930-byte record whose byte image is the data file.
// Every field is a byte array or an explicit little-endian field, so the layout is the same on
// every host and each binding offset is checked below at compile time. The application owns one
// instance (AppState); editors, the data file and the memory-image mapping read and write it in
// place.

#include "model/ByteOrder.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace rvnp4 {

inline constexpr int kChannelCount = 99;        // channels are numbered 1..99
inline constexpr int kAddrBookEntryCount = 16;  // address-book entries are numbered 1..16

// Tone types of a channel's RX or TX tone.
enum ToneType : std::uint8_t { kToneOff = 0, kToneCtcss = 1, kToneDcsNormal = 2, kToneDcsInverted = 3 };

// Option byte A / B bit fields.
inline constexpr std::uint8_t kOptASquelchModeMask = 0x07;
inline constexpr std::uint8_t kOptABusyLockMask = 0x18;  // bits 3-4: 0 off, 2 (0x10) carrier
inline constexpr unsigned kOptABusyLockShift = 3;
inline constexpr std::uint8_t kBusyLockCarrier = 2;      // the busy-lock mode the editor writes for "CAT"
inline constexpr std::uint8_t kOptBDtmf = 0x08;
inline constexpr std::uint8_t kOptBWide = 0x10;
inline constexpr std::uint8_t kOptBHighPower = 0x20;
inline constexpr std::uint8_t kOptBScanAdd = 0x80;
// A channel that comes into use by typing its RX frequency: scan add, high power, wide.
inline constexpr std::uint8_t kNewChannelOptionB = 0xB0;

// The squelch modes of a channel (option byte A bits 0-2) and of the radio-wide squelch mode
// setting. A stored value of 5..7 is carried as it is.
enum class SquelchMode : std::uint8_t {
    Carrier = 0,
    Dtmf = 1,
    CtcDcs = 2,
    DtmfAndCtcDcs = 3,
    DtmfOrCtcDcs = 4,
};

// Whether a stored tone is on: a CTCSS or DCS type with a code other than 0 and -1 (0xFFFF),
// the two codes that mean "no tone" whatever the type.
constexpr bool IsToneOn(std::uint8_t type, std::uint16_t code)
{
    return type >= kToneCtcss && type <= kToneDcsInverted && code != 0 && code != 0xFFFF;
}

// One channel (72 bytes). Fields of a channel whose use bit is clear are meaningless. The option
// bits are read and written through the accessors, so that no caller repeats a mask.
struct ChannelRecord {
    LeU32 rxFreq;                          // 0: Hz
    std::array<std::uint8_t, 10> reserved4;
    LeU32 txFreq;                          // 14: Hz
    std::array<std::uint8_t, 10> reserved18;
    LeU16 rxToneCode;                      // 28: CTCSS in 0.1 Hz, or 0x2800 + octal DCS code
    std::uint8_t rxToneType;               // 30: ToneType
    std::array<std::uint8_t, 10> reserved31;
    LeU16 txToneCode;                      // 41
    std::uint8_t txToneType;               // 43
    std::array<std::uint8_t, 13> reserved44;
    std::uint8_t optionA;                  // 57: squelch mode bits 0-2, busy lock bits 3-4
    std::uint8_t optionB;                  // 58: DTMF bit 3, wide bit 4, high power bit 5, scan add bit 7
    std::array<std::uint8_t, 2> optionCD;  // 59: carried unchanged; the old radio layout stores them
    std::array<std::uint8_t, 6> name;      // 61: data file only, never sent to the radio
    std::array<std::uint8_t, 5> reserved67;

    constexpr bool isHighPower() const { return (optionB & kOptBHighPower) != 0; }
    constexpr void setHighPower(bool on) { setOptionB(kOptBHighPower, on); }
    constexpr bool isWide() const { return (optionB & kOptBWide) != 0; }
    constexpr void setWide(bool on) { setOptionB(kOptBWide, on); }
    constexpr bool isScanAdd() const { return (optionB & kOptBScanAdd) != 0; }
    constexpr void setScanAdd(bool on) { setOptionB(kOptBScanAdd, on); }
    constexpr bool hasDtmf() const { return (optionB & kOptBDtmf) != 0; }
    constexpr void setDtmf(bool on) { setOptionB(kOptBDtmf, on); }

    // The 2-bit busy-lock mode: 0 off, 2 carrier; any non-zero mode locks on a busy channel.
    constexpr std::uint8_t busyLockMode() const
    {
        return static_cast<std::uint8_t>((optionA & kOptABusyLockMask) >> kOptABusyLockShift);
    }
    constexpr bool busyLock() const { return busyLockMode() != 0; }
    // Writes mode 2 (carrier) or 0.
    constexpr void setBusyLock(bool on)
    {
        optionA = static_cast<std::uint8_t>((optionA & ~kOptABusyLockMask) |
                                            ((on ? kBusyLockCarrier : 0U) << kOptABusyLockShift));
    }

    constexpr SquelchMode squelchMode() const { return static_cast<SquelchMode>(optionA & kOptASquelchModeMask); }
    constexpr void setSquelchMode(SquelchMode mode)
    {
        optionA = static_cast<std::uint8_t>((optionA & ~kOptASquelchModeMask) |
                                            (static_cast<std::uint8_t>(mode) & kOptASquelchModeMask));
    }

    constexpr bool rxToneOn() const { return IsToneOn(rxToneType, rxToneCode.get()); }
    constexpr bool txToneOn() const { return IsToneOn(txToneType, txToneCode.get()); }

private:
    constexpr void setOptionB(std::uint8_t mask, bool on)
    {
        optionB = on ? static_cast<std::uint8_t>(optionB | mask) : static_cast<std::uint8_t>(optionB & ~mask);
    }
};

// DTMF digit codes: "0"-"9" -> 0-9, "A"-"D" -> 10-13, "*" -> 14, "#" -> 15.
struct DtmfCode {
    std::array<std::uint8_t, 10> digits;
    std::uint8_t count;
};

// One DTMF address-book entry (19 bytes).
struct AddrBookEntry {
    std::array<std::uint8_t, 11> digits;  // DTMF digit codes
    std::uint8_t count;
    std::array<std::uint8_t, 6> name;
    std::uint8_t reserved18;
};

// Function settings, DTMF settings and codes, key assignments: RadioConfig offsets 8718..8889.
// The control that edits each field, its items and the rule between item index and stored value
// are the field tables of SettingsFields.h and DtmfFields.h; the offsets are checked below.
struct SettingsBlock {
    std::uint8_t voicePrompt;
    std::array<std::uint8_t, 8> reserved8719;
    std::uint8_t squelchLevel;
    std::uint8_t squelchMode;
    std::array<std::uint8_t, 7> reserved8729;
    std::uint8_t subaudioTail;
    std::array<std::uint8_t, 5> reserved8737;
    std::uint8_t voxOn;
    std::uint8_t voxGain;
    LeU16 voxDelayMs;
    LeU16 totSeconds;
    std::uint8_t reserved8748;
    std::uint8_t toa;
    std::array<std::uint8_t, 3> reserved8750;
    std::uint8_t scanMode;
    LeU16 priorityChannel;
    std::array<std::uint8_t, 3> reserved8756;
    std::uint8_t keyBeep;
    std::uint8_t reserved8760;
    std::uint8_t batterySaver;
    std::uint8_t batterySaveRatio;
    LeU16 autoPowerOffMin;
    std::uint8_t reserved8765;
    std::uint8_t channelReport;
    std::array<std::uint8_t, 4> reserved8767;
    std::uint8_t burst1750On;
    std::uint8_t burst1750Seconds;
    std::array<std::uint8_t, 3> reserved8773;
    LeU16 dtmfId;
    std::uint8_t dtmfGroup;
    std::uint8_t dtmfEncodeMode;
    std::uint8_t dtmfSideTone;
    std::uint8_t dtmfOn;
    std::uint8_t dtmfDigitMs;
    std::uint8_t dtmfPauseMs;
    LeU16 dtmfFirstDelayMs;
    LeU16 dtmfPreCarrierMs;
    LeU16 dtmfStarHashDelayMs;
    std::uint8_t dtmfGroupCode;
    std::uint8_t dtmfAutoReset;
    std::uint8_t dtmfSendAni;
    std::uint8_t reserved8793;
    DtmfCode killCode;
    DtmfCode stunCode;
    DtmfCode reviveCode;
    std::uint8_t functionLimited;
    std::uint8_t killStunState;
    DtmfCode pttIdCode;
    DtmfCode aniCode;
    std::array<std::uint8_t, 5> reserved8851;
    std::uint8_t whisper;
    std::array<std::uint8_t, 8> reserved8857;
    std::uint8_t alarmMode;
    std::uint8_t refuseAlarm;
    std::uint8_t autoConnect;
    std::uint8_t autoConnectRole;
    std::uint8_t masterTxPeriodS;
    std::uint8_t slaveTimeoutS;
    std::uint8_t slaveAlarmPeriodS;
    std::uint8_t powerOnBeep;
    std::uint8_t key1Short;
    std::uint8_t key1Long;
    std::uint8_t key2Short;
    std::uint8_t key2Long;
    LeU16 alarmCode;  // 0.01 Hz
    std::uint8_t distanceAlarm;
    std::array<std::uint8_t, 9> firmwareVersion;  // text, zero-padded
    std::uint8_t WriteWithNewPassword;  // write NewRadioPassword with every configuration write
};

// The whole record, byte for byte the data file.
struct RadioConfig {
    std::array<std::uint8_t, 74> reserved0;
    std::array<std::uint8_t, 8> SerialNumberText;   // 74: ASCII digits, zero-padded
    std::uint8_t reserved82;
    std::array<std::uint8_t, 13> RadioPassword;     // 83: GBK text, at most 12 bytes, zero-terminated
    std::array<std::uint8_t, 13> NewRadioPassword;  // 96
    std::array<std::uint8_t, 13> reserved109;       // cleared by the DTMF defaults
    std::array<std::uint8_t, 3> addrBookUseMap;     // 122: bit n = entry n (1..16)
    std::array<std::uint8_t, 2> reserved125;        // cleared by the DTMF defaults
    std::array<std::uint8_t, 713> reserved127;
    std::array<AddrBookEntry, kAddrBookEntryCount> addrBook;  // 840: entry n at index n - 1
    std::array<std::uint8_t, 220> reserved1144;
    std::array<ChannelRecord, kChannelCount + 1> channels;   // 1364: index 0 never used
    std::array<std::uint8_t, 154> reserved8564;
    SettingsBlock settings;                         // 8718
    LeU32 bandMax;                                  // 8890: band window saved with the file
    LeU32 bandMin;                                  // 8894
    std::array<std::uint8_t, 32> channelUseMap;     // 8898: bit n = channel n (1..99)
};

inline constexpr std::size_t kRadioConfigSize = 8930;

// Compile-time proof of the binding layout.
static_assert(sizeof(ChannelRecord) == 72 && alignof(ChannelRecord) == 1);
static_assert(offsetof(ChannelRecord, txFreq) == 14 && offsetof(ChannelRecord, rxToneCode) == 28 &&
              offsetof(ChannelRecord, rxToneType) == 30 && offsetof(ChannelRecord, txToneCode) == 41 &&
              offsetof(ChannelRecord, txToneType) == 43 && offsetof(ChannelRecord, optionA) == 57 &&
              offsetof(ChannelRecord, optionB) == 58 && offsetof(ChannelRecord, optionCD) == 59 &&
              offsetof(ChannelRecord, name) == 61);
static_assert(sizeof(DtmfCode) == 11 && sizeof(AddrBookEntry) == 19);
static_assert(offsetof(AddrBookEntry, count) == 11 && offsetof(AddrBookEntry, name) == 12);

#define RVNP4_SETTING_AT(field, off) static_assert(offsetof(SettingsBlock, field) == (off) - 8718)
RVNP4_SETTING_AT(voicePrompt, 8718);
RVNP4_SETTING_AT(squelchLevel, 8727);
RVNP4_SETTING_AT(squelchMode, 8728);
RVNP4_SETTING_AT(subaudioTail, 8736);
RVNP4_SETTING_AT(voxOn, 8742);
RVNP4_SETTING_AT(voxGain, 8743);
RVNP4_SETTING_AT(voxDelayMs, 8744);
RVNP4_SETTING_AT(totSeconds, 8746);
RVNP4_SETTING_AT(toa, 8749);
RVNP4_SETTING_AT(scanMode, 8753);
RVNP4_SETTING_AT(priorityChannel, 8754);
RVNP4_SETTING_AT(keyBeep, 8759);
RVNP4_SETTING_AT(batterySaver, 8761);
RVNP4_SETTING_AT(batterySaveRatio, 8762);
RVNP4_SETTING_AT(autoPowerOffMin, 8763);
RVNP4_SETTING_AT(channelReport, 8766);
RVNP4_SETTING_AT(burst1750On, 8771);
RVNP4_SETTING_AT(burst1750Seconds, 8772);
RVNP4_SETTING_AT(dtmfId, 8776);
RVNP4_SETTING_AT(dtmfGroup, 8778);
RVNP4_SETTING_AT(dtmfEncodeMode, 8779);
RVNP4_SETTING_AT(dtmfSideTone, 8780);
RVNP4_SETTING_AT(dtmfOn, 8781);
RVNP4_SETTING_AT(dtmfDigitMs, 8782);
RVNP4_SETTING_AT(dtmfPauseMs, 8783);
RVNP4_SETTING_AT(dtmfFirstDelayMs, 8784);
RVNP4_SETTING_AT(dtmfPreCarrierMs, 8786);
RVNP4_SETTING_AT(dtmfStarHashDelayMs, 8788);
RVNP4_SETTING_AT(dtmfGroupCode, 8790);
RVNP4_SETTING_AT(dtmfAutoReset, 8791);
RVNP4_SETTING_AT(dtmfSendAni, 8792);
RVNP4_SETTING_AT(killCode, 8794);
RVNP4_SETTING_AT(stunCode, 8805);
RVNP4_SETTING_AT(reviveCode, 8816);
RVNP4_SETTING_AT(functionLimited, 8827);
RVNP4_SETTING_AT(killStunState, 8828);
RVNP4_SETTING_AT(pttIdCode, 8829);
RVNP4_SETTING_AT(aniCode, 8840);
RVNP4_SETTING_AT(whisper, 8856);
RVNP4_SETTING_AT(alarmMode, 8865);
RVNP4_SETTING_AT(refuseAlarm, 8866);
RVNP4_SETTING_AT(autoConnect, 8867);
RVNP4_SETTING_AT(autoConnectRole, 8868);
RVNP4_SETTING_AT(masterTxPeriodS, 8869);
RVNP4_SETTING_AT(slaveTimeoutS, 8870);
RVNP4_SETTING_AT(slaveAlarmPeriodS, 8871);
RVNP4_SETTING_AT(powerOnBeep, 8872);
RVNP4_SETTING_AT(key1Short, 8873);
RVNP4_SETTING_AT(key1Long, 8874);
RVNP4_SETTING_AT(key2Short, 8875);
RVNP4_SETTING_AT(key2Long, 8876);
RVNP4_SETTING_AT(alarmCode, 8877);
RVNP4_SETTING_AT(distanceAlarm, 8879);
RVNP4_SETTING_AT(firmwareVersion, 8880);
RVNP4_SETTING_AT(WriteWithNewPassword, 8889);
#undef RVNP4_SETTING_AT
static_assert(sizeof(SettingsBlock) == 172);

static_assert(offsetof(RadioConfig, SerialNumberText) == 74 && offsetof(RadioConfig, RadioPassword) == 83 &&
              offsetof(RadioConfig, NewRadioPassword) == 96 && offsetof(RadioConfig, reserved109) == 109 &&
              offsetof(RadioConfig, addrBookUseMap) == 122 && offsetof(RadioConfig, reserved125) == 125 &&
              offsetof(RadioConfig, addrBook) == 840 && offsetof(RadioConfig, channels) == 1364 &&
              offsetof(RadioConfig, settings) == 8718 && offsetof(RadioConfig, bandMax) == 8890 &&
              offsetof(RadioConfig, bandMin) == 8894 && offsetof(RadioConfig, channelUseMap) == 8898);
static_assert(sizeof(RadioConfig) == kRadioConfigSize && alignof(RadioConfig) == 1);
static_assert(std::is_trivial_v<RadioConfig> && std::is_standard_layout_v<RadioConfig>);

// The band window: bounds every entered channel frequency and travels with the radio, the data
// file and the configuration file.
struct BandWindow {
    std::uint32_t BandMin = 400'000'000;
    std::uint32_t BandMax = 480'000'000;
    friend bool operator==(const BandWindow&, const BandWindow&) = default;
};
inline constexpr BandWindow kDefaultBand{};

// The last programming date and time read from a current-layout radio.
struct ProgrammingTime {
    std::uint16_t year = 0;
    std::uint8_t month = 0, day = 0, hour = 0, minute = 0;
    friend bool operator==(const ProgrammingTime&, const ProgrammingTime&) = default;
};

bool IsChannelUsed(const RadioConfig& cfg, int n);
void SetChannelUsed(RadioConfig& cfg, int n, bool used);
bool IsAddrBookEntryUsed(const RadioConfig& cfg, int n);
void SetAddrBookEntryUsed(RadioConfig& cfg, int n, bool used);

// File New: clears the programming time and the whole record, then stores the setting and DTMF
// defaults. The band window is not touched.
void ResetConfigToDefaults(RadioConfig& cfg, ProgrammingTime& lastProgrammed);

// A channel that comes into use by typing its RX frequency: TX = RX, tones off, carrier squelch,
// busy lock off, scan add, high power, wide.
void InitNewChannel(ChannelRecord& ch, std::uint32_t rxHz);

// DTMF digit characters <-> codes. DtmfDigitCode returns -1 for a character that is not a digit.
int DtmfDigitCode(char c);
char DtmfDigitChar(std::uint8_t code);

}  // namespace rvnp4
