/*
 * Converts between the edited RadioConfig and the radio's program image in two layouts. For the
 * current layout, GetDataForWrite clears the configuration area and then packs the marked channels
 * into 19-byte records, the settings block, the band limits, the password block and the
 * programming time. SetDataToSoftware reads the same fields back and checks the band with
 * ValidateRadioBand. The _old pair works on a smaller layout with 16-byte BCD records and fewer
 * settings, and reports the channels it cannot write or read. ReAnalyseChInfor works on an image
 * in place and rewrites only each marked record's calibration bytes, using a given calibration
 * lookup.
 */
#include "link/ImageMapping.h"

#include "link/PasswordBlock.h"
#include "model/FreqCodec.h"
#include "model/ToneCodec.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace rvnp4 {
namespace {

// ---- Current layout ------------------------------------------------------------------------

// Only the configuration area is cleared when packing; the channel records above it keep what
// the image last held.
constexpr std::size_t kImgConfigAreaSize = 8192;
// The channel use map is 32 bytes with one bit per channel number. It is copied as a block in both
// directions.
constexpr std::size_t kImgChannelMapSize = 32;

// Settings block (image offsets, big-endian multi-byte fields).
constexpr std::size_t kImgTot = 342;
constexpr std::size_t kImgToa = 344;
constexpr std::size_t kImgKeyBeep = 345;
constexpr std::size_t kImgBatterySaver = 346;
constexpr std::size_t kImgSaveRatio = 347;
constexpr std::size_t kImgSquelchLevel = 349;
constexpr std::size_t kImgVoicePrompt = 350;
constexpr std::size_t kImgVoxGain = 354;
constexpr std::size_t kImgVoxDelay = 355;
constexpr std::size_t kImgFixed10 = 358;
constexpr std::size_t kImgKey1Short = 359;
constexpr std::size_t kImgKey2Short = 360;
constexpr std::size_t kImgAlarmCode = 369;
constexpr std::size_t kImgDistanceAlarm = 371;
// GetDataForWrite writes this constant on every pack; SetDataToSoftware never reads it back.
constexpr std::uint8_t kFixed10Value = 10;
// The battery-save ratio is stored multiplied by this scale. A ratio of 3 goes out as the 16-bit
// value 600, and reading divides by 200 again.
constexpr unsigned kSaveRatioScale = 200;

// The six programming-time bytes (a two-byte year, then month, day, hour and minute) end exactly
// where the TOT field starts.
static_assert(kImgProgrammingTime + 6 == kImgTot);
// The two 32-bit band limits lie back to back at 361 and 365, and the alarm code follows at 369.
static_assert(kImgBandMin == 361 && kImgBandMax == kImgBandMin + 4 && kImgAlarmCode == kImgBandMax + 4);
static_assert(kImgPasswordBlock + kPasswordBlockSize == kImgCustomerBlock);
// Every record of channels 1..kChannelCount lies inside the image, so RecordOffset never points
// past its end.
static_assert(kImgChannelRecords + kImgChannelRecordSize * kChannelCount <= kProgramImageSize);
// The zero fill in GetDataForWrite therefore never reaches a channel record.
static_assert(kImgConfigAreaSize <= kImgChannelRecords);

// Channel record (19 bytes).
constexpr std::size_t kRecRxFreq = 0;
constexpr std::size_t kRecTxFreq = 3;
constexpr std::size_t kRecRxTone = 6;
constexpr std::size_t kRecTxTone = 10;
// Byte 14 holds four 2-bit fields: bits 0-1 are the RX tone type, bits 2-3 the TX tone type, and
// bits 4-5 and 6-7 the special-frequency codes of RX and TX.
constexpr std::size_t kRecTypes = 14;
constexpr std::size_t kRecFlags = 15;
constexpr std::size_t kRecPowerCal = 16;
constexpr std::size_t kRecTuneCal = 17;
constexpr std::size_t kRecSqOffset = 18;
static_assert(kRecSqOffset + 1 == kImgChannelRecordSize);

// Byte 15 of the record.
constexpr std::uint8_t kFlagScanAdd = 0x02;
// The busy-lock option sits in bits 2-3 of byte 15 but at kOptABusyShift inside optionA.
// PackChannel and UnpackChannel shift it between the two positions.
constexpr unsigned kFlagBusyShift = 2;
constexpr std::uint8_t kFlagBusyMask = 0x0C;
constexpr std::uint8_t kFlagWide = 0x10;
constexpr std::uint8_t kFlagHighPower = 0x20;
constexpr unsigned kOptABusyShift = 3;

// Frequencies beyond these lists carry code 0.
constexpr std::array<std::uint32_t, 6> kSpecial1Unit125{136'500'000, 420'875'000, 432'250'000,
                                                        443'625'000, 455'000'000, 466'375'000};
constexpr std::array<std::uint32_t, 1> kSpecial2Unit125{409'500'000};
constexpr std::array<std::uint32_t, 11> kSpecial1Unit62{136'500'000, 147'875'000, 159'250'000, 409'500'000,
                                                        420'875'000, 432'250'000, 443'625'000, 466'375'000,
                                                        477'750'000, 489'125'000, 500'500'000};
constexpr std::array<std::uint32_t, 3> kSpecial2Unit62{170'625'000, 455'000'000, 511'875'000};

template <std::size_t N>
bool Contains(const std::array<std::uint32_t, N>& list, std::uint32_t hz)
{
    // Only exact hertz values match. A frequency 1 Hz away from a list entry gets code 0.
    return std::find(list.begin(), list.end(), hz) != list.end();
}

std::size_t RecordOffset(int n)
{
    // Records are numbered from 1. Channel 1 starts at kImgChannelRecords and channel 3 at
    // kImgChannelRecords + 38.
    return kImgChannelRecords + kImgChannelRecordSize * static_cast<std::size_t>(n - 1);
}

// Whether the image's channel use map marks channel n.
bool ImageChannelMarked(const ProgramImage& img, int n)
{
    // n/8 picks the byte and n%8 the bit, so channel 9 is bit 1 of the map's second byte. Bit 0 of
    // the first byte belongs to no channel, because every loop starts at 1.
    return ConstByteView(img).bit(kImgChannelMap + static_cast<std::size_t>(n / 8), static_cast<unsigned>(n % 8));
}

// The radio stores frequencies in its unit: 125 Hz, or 62.5 Hz (Hz * 2 / 125). Computed in 64
// bits so that no frequency overflows; the 24-bit field keeps the low bits.
// Both directions truncate, as the radio's own firmware does: an odd count of 62.5 Hz units loses
// one unit on each read-then-write. Real channel frequencies are multiples of 100 units, so this
// never shows in use; rounding here instead would write other bytes than the radio expects.
std::uint32_t FreqToUnits(std::uint32_t hz, bool unit125Hz)
{
    // Example: 145,000,000 Hz is 1,160,000 units of 125 Hz, or 290,000,000 / 125 = 2,320,000 units
    // of 62.5 Hz. Both fit in 24 bits; the mask matters only above 16,777,215 units.
    const std::uint64_t units = unit125Hz ? std::uint64_t{hz} / 125U : std::uint64_t{hz} * 2U / 125U;
    return static_cast<std::uint32_t>(units & 0xFFFFFFU);
}
std::uint32_t UnitsToFreq(std::uint32_t units, bool unit125Hz)
{
    // Example: 2,320,001 units of 62.5 Hz give 290,000,125 / 2 = 145,000,062 Hz. FreqToUnits turns
    // that into 2,320,000 units again.
    return unit125Hz ? units * 125U : units * 125U / 2U;
}

// A tone type the radio cannot hold (only 0..3 exist) goes out as no tone rather than as a
// wrapped type with unrelated tone bytes.
std::uint8_t RadioToneType(std::uint8_t type)
{
    // Any type above kToneDcsInverted becomes kToneOff. This keeps the tone bytes and the 2-bit
    // type fields of byte 14 within the types the radio holds.
    return type <= kToneDcsInverted ? type : std::uint8_t{kToneOff};
}

void PutTone(ByteView out, std::size_t off, std::uint8_t type, std::uint16_t code, bool unit125Hz)
{
    // Each tone takes four bytes. CTCSS stores the code and a unit-dependent second value as two
    // big-endian words. DCS stores a zero byte, the word's byte a and its 16-bit b. No tone zeroes
    // all four bytes, because channel records are not cleared before packing and a reused record
    // would otherwise keep its old tone bytes.
    switch (type) {
    case kToneCtcss:
        out.setU16be(off, code);
        out.setU16be(off + 2, CtcssSecondValue(code, unit125Hz));
        break;
    case kToneDcsNormal:
    case kToneDcsInverted: {
        const DcsWord w = EncodeDcsWord(code, type);
        out.setU8(off, 0);
        out.setU8(off + 1, w.a);
        out.setU16be(off + 2, w.b);
        break;
    }
    default:
        out.setU32be(off, 0);
        break;
    }
}

std::uint16_t GetToneCode(const ProgramImage& img, std::size_t off, std::uint8_t type)
{
    switch (type) {
    // Only the first CTCSS word is read back. The second value is derived again on every pack.
    case kToneCtcss: return ConstByteView(img).u16be(off);
    case kToneDcsNormal:
    case kToneDcsInverted: return DecodeDcsWord(type, img[off + 1], img[off + 2]);
    default: return 0;
    }
}

// Bytes 16..18: power byte from the TX frequency, tune byte and squelch offset from the RX
// frequency, chosen by the power and bandwidth bits of byte 15.
void PutCalibration(ByteView out, std::size_t rec, std::uint32_t rxHz, std::uint32_t txHz, std::uint8_t flags,
                    const CalibrationLookup& cal, const BandWindow& band)
{
    // The flags are the packed byte 15, or in ReAnalyseChInfor the byte already in the image. The
    // calibration therefore follows the stored power and bandwidth bits.
    const bool high = (flags & kFlagHighPower) != 0;
    const bool wide = (flags & kFlagWide) != 0;
    out.setU8(rec + kRecPowerCal,
              InterpolateCalibration(cal, txHz, high ? CalibrationSelector::HighPower : CalibrationSelector::LowPower));
    out.setU8(rec + kRecTuneCal, InterpolateCalibration(cal, rxHz, CalibrationSelector::Tune));
    // LookupSqOffset's int result is cut to its low byte.
    out.setU8(rec + kRecSqOffset, static_cast<std::uint8_t>(LookupSqOffset(cal, band, rxHz, wide)));
}

void PackChannel(const ChannelRecord& ch, bool unit125Hz, const CalibrationLookup& cal, const BandWindow& band,
                 ByteView out, std::size_t rec)
{
    const std::uint32_t rx = ch.rxFreq.get();
    const std::uint32_t tx = ch.txFreq.get();
    out.setU24be(rec + kRecRxFreq, FreqToUnits(rx, unit125Hz));
    out.setU24be(rec + kRecTxFreq, FreqToUnits(tx, unit125Hz));

    const std::uint8_t rxType = RadioToneType(ch.rxToneType);
    const std::uint8_t txType = RadioToneType(ch.txToneType);
    PutTone(out, rec + kRecRxTone, rxType, ch.rxToneCode.get(), unit125Hz);
    PutTone(out, rec + kRecTxTone, txType, ch.txToneCode.get(), unit125Hz);
    // Example with 125 Hz units: RX 136,500,000 Hz and TX 409,500,000 Hz give special codes 1 and
    // 2. This adds 0x10 | 0x80 = 0x90 to the tone-type bits.
    out.setU8(rec + kRecTypes, static_cast<std::uint8_t>(rxType | (txType << 2) |
                                                         (SpecialFreqCode(rx, unit125Hz) << 4) |
                                                         (SpecialFreqCode(tx, unit125Hz) << 6)));

    // The busy bits are masked out of optionA, shifted down by kOptABusyShift and then up into
    // bits 2-3. Every other bit of byte 15 starts at zero, so nothing from the image's previous
    // record survives.
    std::uint8_t flags = static_cast<std::uint8_t>(((ch.optionA & kOptABusyLockMask) >> kOptABusyShift)
                                                   << kFlagBusyShift);
    if (ch.optionB & kOptBScanAdd) flags |= kFlagScanAdd;
    if (ch.optionB & kOptBWide) flags |= kFlagWide;
    if (ch.optionB & kOptBHighPower) flags |= kFlagHighPower;
    out.setU8(rec + kRecFlags, flags);

    // Calibration is written last because it reads the flags byte built just above.
    PutCalibration(out, rec, rx, tx, flags, cal, band);
}

// Only the fields the radio carries change; squelch mode, DTMF bit, bytes 59-60 and the name stay.
void UnpackChannel(const ProgramImage& img, std::size_t rec, bool unit125Hz, ChannelRecord& ch)
{
    const ConstByteView in(img);
    ch.rxFreq.set(UnitsToFreq(in.u24be(rec + kRecRxFreq), unit125Hz));
    ch.txFreq.set(UnitsToFreq(in.u24be(rec + kRecTxFreq), unit125Hz));

    const std::uint8_t types = img[rec + kRecTypes];
    const auto rxType = static_cast<std::uint8_t>(types & 0x03U);
    const auto txType = static_cast<std::uint8_t>((types >> 2) & 0x03U);
    ch.rxToneType = rxType;
    ch.txToneType = txType;
    // Each code is decoded by the type just read, since the four tone bytes are laid out
    // differently for each type.
    ch.rxToneCode.set(GetToneCode(img, rec + kRecRxTone, rxType));
    ch.txToneCode.set(GetToneCode(img, rec + kRecTxTone, txType));

    const std::uint8_t flags = img[rec + kRecFlags];
    // Only the three optionB bits the radio holds are cleared and then set from the flags; the
    // other bits keep the configuration's values.
    std::uint8_t b = static_cast<std::uint8_t>(ch.optionB & ~(kOptBHighPower | kOptBWide | kOptBScanAdd));
    if (flags & kFlagHighPower) b |= kOptBHighPower;
    if (flags & kFlagWide) b |= kOptBWide;
    if (flags & kFlagScanAdd) b |= kOptBScanAdd;
    ch.optionB = b;
    // This is the reverse of PackChannel's shift: bits 2-3 of byte 15 go back to kOptABusyShift,
    // and the rest of optionA stays as it was.
    ch.optionA = static_cast<std::uint8_t>((ch.optionA & ~kOptABusyLockMask) |
                                           (((flags & kFlagBusyMask) >> kFlagBusyShift) << kOptABusyShift));
}

// ---- Old layout ----------------------------------------------------------------------------

constexpr std::size_t kOldRecordSize = 16;
constexpr std::size_t kOldKey1 = 285;
constexpr std::size_t kOldKey2 = 286;
constexpr std::size_t kOldVoice = 303;
constexpr std::size_t kOldTot = 304;
constexpr std::size_t kOldToa = 305;
constexpr std::size_t kOldSquelch = 308;
constexpr std::size_t kOldSaver = 309;
constexpr std::size_t kOldBeep = 310;
constexpr std::size_t kOldScanMask = 382;
// The old layout keeps TOT in one byte counting steps of 15 seconds.
constexpr unsigned kOldTotStep = 15;
// The old layout has no save-ratio field, so every old read sets this value.
constexpr std::uint8_t kOldSaveRatio = 3;
// The records of channels 1..16 end right before the settings.
static_assert(kOldRecordSize * (kOldLayoutChannels + 1) <= kOldKey1);
static_assert(kOldLayoutChannels <= 16);  // one bit each in the 16-bit scan mask

constexpr std::size_t kOldRecRx = 0;
constexpr std::size_t kOldRecTx = 4;
constexpr std::size_t kOldRecRxTone = 8;
constexpr std::size_t kOldRecTxTone = 10;
constexpr std::size_t kOldRecOptA = 12;
constexpr std::size_t kOldRecOptB = 13;
constexpr std::size_t kOldRecOptCD = 14;
constexpr std::size_t kOldRecInUse = 3;  // top digit pair of the RX frequency

// Record n starts at byte 16*n, so channel 1 is at byte 16 and slot 0 belongs to no channel.
std::size_t OldRecordOffset(int n) { return kOldRecordSize * static_cast<std::size_t>(n); }

std::array<std::uint8_t, 2> OldToneBytes(std::uint8_t type, std::uint16_t code)
{
    constexpr std::array<std::uint8_t, 2> kNone{0xFF, 0xFF};
    // Off, or any type beyond kToneDcsInverted, is written as FF FF. An encoding that comes out 00
    // 00 is written the same way, so the image holds only one form of no tone.
    if (type == kToneOff || type > kToneDcsInverted) return kNone;
    const auto bytes = EncodeOldTone(type, code);
    return bytes == std::array<std::uint8_t, 2>{0x00, 0x00} ? kNone : bytes;
}

Tone OldToneFromBytes(const ProgramImage& img, std::size_t off)
{
    std::array<std::uint8_t, 2> bytes{img[off], img[off + 1]};
    // FF FF becomes 00 00 before decoding, so both forms decode alike. FF FF is what OldToneBytes
    // writes for no tone, and also what the 0xFF fill leaves behind.
    if (bytes[0] == 0xFF && bytes[1] == 0xFF) bytes = {0x00, 0x00};
    return DecodeOldTone(bytes);
}

std::uint8_t OldKey1Code(std::uint8_t code)
{
    // Values not listed here are written as 0. Key1FromOld reverses each listed pair, so a listed
    // value comes back unchanged after a write and a read.
    switch (code) {
    case 2: return 4;
    case 3: return 5;
    case 24: return 2;
    case 25: return 8;
    default: return 0;
    }
}
std::uint8_t OldKey2Code(std::uint8_t code)
{
    // Unlike key 1, key 2 has no entry for 24. A key-2 setting of 24 is therefore written as 0 and
    // read back as 0.
    switch (code) {
    case 2: return 4;
    case 3: return 5;
    case 25: return 8;
    default: return 0;
    }
}
std::uint8_t Key1FromOld(std::uint8_t code)
{
    switch (code) {
    case 2: return 24;
    case 4: return 2;
    case 5: return 3;
    case 8: return 25;
    default: return 0;
    }
}
std::uint8_t Key2FromOld(std::uint8_t code)
{
    switch (code) {
    case 4: return 2;
    case 5: return 3;
    case 8: return 25;
    default: return 0;
    }
}

}  // namespace

std::uint8_t SpecialFreqCode(std::uint32_t hz, bool unit125Hz)
{
    // The list depends on the unit. 409,500,000 Hz gives code 2 with 125 Hz units but code 1 with
    // 62.5 Hz units, while 136,500,000 Hz gives 1 with either.
    if (unit125Hz) {
        if (Contains(kSpecial1Unit125, hz)) return 1;
        if (Contains(kSpecial2Unit125, hz)) return 2;
    } else {
        if (Contains(kSpecial1Unit62, hz)) return 1;
        if (Contains(kSpecial2Unit62, hz)) return 2;
    }
    return 0;
}

void GetDataForWrite(const RadioConfig& cfg, const BandWindow& band, const CalibrationLookup& cal,
                     bool unit125Hz, const ProgrammingTime& now, ProgramImage& image)
{
    ByteView out{std::span<std::uint8_t>(image)};
    // Any byte of the first 8192 that no step below writes ends as 0.
    std::fill_n(image.begin(), kImgConfigAreaSize, std::uint8_t{0});

    // The use map is copied whole, but records are packed only for marked channels. An unmarked
    // channel's record keeps whatever bytes the image held before.
    std::copy(cfg.channelUseMap.begin(), cfg.channelUseMap.end(), image.begin() + kImgChannelMap);
    for (int n = 1; n <= kChannelCount; ++n) {
        if (IsChannelUsed(cfg, n)) {
            PackChannel(cfg.channels[static_cast<std::size_t>(n)], unit125Hz, cal, band, out, RecordOffset(n));
        }
    }

    const SettingsBlock& s = cfg.settings;
    out.setU16be(kImgTot, s.totSeconds.get());
    out.setU8(kImgToa, s.toa);
    out.setU8(kImgKeyBeep, s.keyBeep);
    out.setU8(kImgBatterySaver, s.batterySaver);
    // Example: a ratio of 3 is stored as 600.
    out.setU16be(kImgSaveRatio, static_cast<std::uint16_t>(s.batterySaveRatio * kSaveRatioScale));
    out.setU8(kImgSquelchLevel, s.squelchLevel);
    out.setU8(kImgVoicePrompt, s.voicePrompt);
    out.setU8(kImgVoxGain, s.voxGain);
    out.setU16be(kImgVoxDelay, s.voxDelayMs.get());
    out.setU8(kImgFixed10, kFixed10Value);
    out.setU8(kImgKey1Short, s.key1Short);
    out.setU8(kImgKey2Short, s.key2Short);
    // The band limits are stored as raw 32-bit values from the band window, not from the
    // configuration.
    out.setU32be(kImgBandMin, band.BandMin);
    out.setU32be(kImgBandMax, band.BandMax);
    out.setU16be(kImgAlarmCode, s.alarmCode.get());
    out.setU8(kImgDistanceAlarm, s.distanceAlarm);

    // The block encodes NewRadioPassword, the password to set on the radio; RadioPassword is not
    // written.
    const PasswordBlock pw = EncodePasswordBlock(std::span<const std::uint8_t>(cfg.NewRadioPassword));
    std::copy(pw.begin(), pw.end(), image.begin() + kImgPasswordBlock);

    // The time comes from `now`, the moment of writing, not from the configuration.
    out.setU16be(kImgProgrammingTime, now.year);
    out.setU8(kImgProgrammingTime + 2, now.month);
    out.setU8(kImgProgrammingTime + 3, now.day);
    out.setU8(kImgProgrammingTime + 4, now.hour);
    out.setU8(kImgProgrammingTime + 5, now.minute);
}

void SetDataToSoftware(const ProgramImage& image, bool unit125Hz, RadioConfig& cfg, BandWindow& band,
                       ProgrammingTime& lastProgrammed)
{
    // The map is replaced first because IsChannelUsed below then reads the radio's marks. Channels
    // without a mark keep the record values cfg already had.
    std::copy_n(image.begin() + kImgChannelMap, kImgChannelMapSize, cfg.channelUseMap.begin());
    for (int n = 1; n <= kChannelCount; ++n) {
        if (IsChannelUsed(cfg, n)) {
            UnpackChannel(image, RecordOffset(n), unit125Hz, cfg.channels[static_cast<std::size_t>(n)]);
        }
    }

    const ConstByteView in(image);
    SettingsBlock& s = cfg.settings;
    s.totSeconds.set(in.u16be(kImgTot));
    s.toa = image[kImgToa];
    s.keyBeep = image[kImgKeyBeep];
    s.batterySaver = image[kImgBatterySaver];
    // Example: a stored 600 gives 3. A stored value above 51,199 would exceed 255 and is clamped
    // to 255; the largest, 65,535, gives 327 before the clamp.
    const unsigned ratio = in.u16be(kImgSaveRatio) / kSaveRatioScale;
    s.batterySaveRatio = static_cast<std::uint8_t>(std::min(ratio, 0xFFU));
    s.squelchLevel = image[kImgSquelchLevel];
    s.voicePrompt = image[kImgVoicePrompt];
    s.voxGain = image[kImgVoxGain];
    s.voxDelayMs.set(in.u16be(kImgVoxDelay));
    s.key1Short = image[kImgKey1Short];
    s.key2Short = image[kImgKey2Short];
    s.alarmCode.set(in.u16be(kImgAlarmCode));
    s.distanceAlarm = image[kImgDistanceAlarm];

    // The band window is taken from ValidateRadioBand's result, not from the raw limits.
    band = ValidateRadioBand(in.u32be(kImgBandMin), in.u32be(kImgBandMax));

    lastProgrammed.year = in.u16be(kImgProgrammingTime);
    lastProgrammed.month = image[kImgProgrammingTime + 2];
    lastProgrammed.day = image[kImgProgrammingTime + 3];
    lastProgrammed.hour = image[kImgProgrammingTime + 4];
    lastProgrammed.minute = image[kImgProgrammingTime + 5];
}

int GetDataForWrite_old(const RadioConfig& cfg, ProgramImage& image)
{
    ByteView out{std::span<std::uint8_t>(image)};
    // The old layout is filled with 0xFF instead of 0. An unused record's in-use byte then reads
    // 0xFF, which SetDataToSoftware_old skips, and its tone bytes read as no tone.
    std::fill_n(image.begin(), kImgConfigAreaSize, std::uint8_t{0xFF});

    // Bit n-1 stands for channel n, so channel 3 adds 0x0004. The mask is stored little-endian at
    // 382, the only little-endian field in this file.
    std::uint16_t scanMask = 0;
    for (int n = 1; n <= kOldLayoutChannels; ++n) {
        if (!IsChannelUsed(cfg, n)) continue;
        const ChannelRecord& ch = cfg.channels[static_cast<std::size_t>(n)];
        const std::size_t rec = OldRecordOffset(n);
        // Each frequency becomes four BCD bytes, which SetDataToSoftware_old reads back with
        // TryDecodeBcdFreq.
        const auto rx = EncodeBcdFreq(ch.rxFreq.get());
        const auto tx = EncodeBcdFreq(ch.txFreq.get());
        const auto rxTone = OldToneBytes(ch.rxToneType, ch.rxToneCode.get());
        const auto txTone = OldToneBytes(ch.txToneType, ch.txToneCode.get());
        std::copy(rx.begin(), rx.end(), image.begin() + static_cast<std::ptrdiff_t>(rec + kOldRecRx));
        std::copy(tx.begin(), tx.end(), image.begin() + static_cast<std::ptrdiff_t>(rec + kOldRecTx));
        std::copy(rxTone.begin(), rxTone.end(), image.begin() + static_cast<std::ptrdiff_t>(rec + kOldRecRxTone));
        std::copy(txTone.begin(), txTone.end(), image.begin() + static_cast<std::ptrdiff_t>(rec + kOldRecTxTone));
        // The option bytes are copied raw, unlike the current layout, which maps single bits. The
        // scan bit therefore also stays inside byte 13.
        out.setU8(rec + kOldRecOptA, ch.optionA);
        out.setU8(rec + kOldRecOptB, ch.optionB);
        out.setU8(rec + kOldRecOptCD, ch.optionCD[0]);
        out.setU8(rec + kOldRecOptCD + 1, ch.optionCD[1]);
        if (ch.optionB & kOptBScanAdd) scanMask = static_cast<std::uint16_t>(scanMask | (1U << (n - 1)));
    }
    out.setU16le(kOldScanMask, scanMask);

    const SettingsBlock& s = cfg.settings;
    out.setU8(kOldKey1, OldKey1Code(s.key1Short));
    out.setU8(kOldKey2, OldKey2Code(s.key2Short));
    out.setU8(kOldVoice, s.voicePrompt);
    // Example: 60 s is written as 4, and so is 70 s, which reads back as 60. Anything above 3,825
    // s is written as 255.
    out.setU8(kOldTot, static_cast<std::uint8_t>(std::min<unsigned>(s.totSeconds.get() / kOldTotStep, 0xFF)));
    out.setU8(kOldToa, s.toa);
    out.setU8(kOldSquelch, s.squelchLevel);
    out.setU8(kOldSaver, s.batterySaver);
    out.setU8(kOldBeep, s.keyBeep);

    // Records of higher channels would land on the settings above; they are left out and counted.
    int leftOut = 0;
    // Only a count comes back, not the channel numbers.
    for (int n = kOldLayoutChannels + 1; n <= kChannelCount; ++n) {
        if (IsChannelUsed(cfg, n)) ++leftOut;
    }
    return leftOut;
}

std::vector<int> SetDataToSoftware_old(const ProgramImage& image, RadioConfig& cfg, ProgrammingTime& lastProgrammed)
{
    std::vector<int> unreadable;
    const std::uint16_t scanMask = ConstByteView(image).u16le(kOldScanMask);

    // Channels 0..127: the whole range an old radio could ever mark.
    std::fill_n(cfg.channelUseMap.begin(), 16, std::uint8_t{0});
    // Only channels 1..16 have records; past them lie the radio's settings, not channels.
    for (int n = 1; n <= kOldLayoutChannels; ++n) {
        const std::size_t rec = OldRecordOffset(n);
        // Byte 3 of the record is the top BCD byte of the RX frequency. 0x00 or 0xFF marks an
        // empty slot; 0xFF is what GetDataForWrite_old's fill leaves.
        const std::uint8_t top = image[rec + kOldRecInUse];
        if (top == 0x00 || top == 0xFF) continue;
        const auto rx = TryDecodeBcdFreq(std::span<const std::uint8_t, 4>(image.data() + rec + kOldRecRx, 4));
        const auto tx = TryDecodeBcdFreq(std::span<const std::uint8_t, 4>(image.data() + rec + kOldRecTx, 4));
        // TX may decode to 0 Hz; only RX must be nonzero.
        if (!rx || *rx == 0 || !tx) {
            // A damaged record: a channel at an invented 0 Hz could not even be written back.
            unreadable.push_back(n);
            continue;
        }
        // The channel is marked only after both frequencies decode. A damaged record stays
        // unmarked and is reported through `unreadable`.
        SetChannelUsed(cfg, n, true);

        ChannelRecord& ch = cfg.channels[static_cast<std::size_t>(n)];
        ch.rxFreq.set(*rx);
        ch.txFreq.set(*tx);
        const Tone rxTone = OldToneFromBytes(image, rec + kOldRecRxTone);
        const Tone txTone = OldToneFromBytes(image, rec + kOldRecTxTone);
        ch.rxToneType = rxTone.type;
        ch.rxToneCode.set(rxTone.code);
        ch.txToneType = txTone.type;
        ch.txToneCode.set(txTone.code);
        ch.optionA = image[rec + kOldRecOptA];
        ch.optionB = image[rec + kOldRecOptB];
        ch.optionCD = {image[rec + kOldRecOptCD], image[rec + kOldRecOptCD + 1]};
        // The scan mask overrides whatever scan bit byte 13 held.
        const bool scan = (scanMask >> (n - 1)) & 1U;
        ch.optionB = scan ? static_cast<std::uint8_t>(ch.optionB | kOptBScanAdd)
                          : static_cast<std::uint8_t>(ch.optionB & ~kOptBScanAdd);
    }

    SettingsBlock& s = cfg.settings;
    // Example: a stored 4 gives 60 s. The largest value, 255 * 15 = 3,825, fits in 16 bits.
    s.totSeconds.set(static_cast<std::uint16_t>(image[kOldTot] * kOldTotStep));
    s.toa = image[kOldToa];
    s.squelchLevel = image[kOldSquelch];
    s.batterySaver = image[kOldSaver];
    s.keyBeep = image[kOldBeep];
    s.voicePrompt = image[kOldVoice];
    // Codes not listed in the maps become 0.
    s.key1Short = Key1FromOld(image[kOldKey1]);
    s.key2Short = Key2FromOld(image[kOldKey2]);
    // Settings the old layout lacks (VOX, alarm code, distance alarm) keep their previous values,
    // and so does the band window. The save ratio, serial number and programming time are set to
    // fixed values.
    s.batterySaveRatio = kOldSaveRatio;
    cfg.SerialNumberText.fill(0);
    lastProgrammed = ProgrammingTime{};
    // The channel numbers come in ascending order.
    return unreadable;
}

// The frequencies are recomputed from the image's own units, with the same truncation as
// UnitsToFreq, and read together with the image's flags byte. The marks come from the image's use
// map, not from any configuration.
void ReAnalyseChInfor(ProgramImage& image, bool unit125Hz, const CalibrationLookup& cal, const BandWindow& band)
{
    // Only the calibration bytes of each record change; the use map is read in place.
    ByteView out{std::span<std::uint8_t>(image)};
    for (int n = 1; n <= kChannelCount; ++n) {
        if (!ImageChannelMarked(image, n)) continue;
        const std::size_t rec = RecordOffset(n);
        const std::uint32_t rx = UnitsToFreq(out.u24be(rec + kRecRxFreq), unit125Hz);
        const std::uint32_t tx = UnitsToFreq(out.u24be(rec + kRecTxFreq), unit125Hz);
        PutCalibration(out, rec, rx, tx, image[rec + kRecFlags], cal, band);
    }
}

}  // namespace rvnp4
