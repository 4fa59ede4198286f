/*
 * Encodes AdjustmentData into the radio's calibration block and decodes it back, and also decodes
 * the status reply and steps digit strings. GetAdjustmentData writes calibration points,
 * squelch-offset columns, volume steps, the squelch, vox and battery tables, deviations and 16-bit
 * threshold words at fixed offsets, then refreshes the CalibrationLookup from the finished block.
 * SetAdjustmentData reads the same offsets back. Only the end points of the derived squelch and
 * vox tables are read back, so their middle entries are rebuilt from those end points on every
 * write.
 */
#include "factory/AdjustmentBlock.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace rvnp4 {

namespace {

// Block offsets (big-endian words); the calibration points and the squelch-offset columns are
// placed by CalibrationLookup.h.
constexpr std::size_t kSquelchOpenAt = 0x19;
constexpr std::size_t kSquelchCloseAt = 0x23;
constexpr std::size_t kVoxAt = 0x2D;
constexpr std::size_t kStandbyLowAt = 0x37;
constexpr std::size_t kBattTableAt = 0x38;
constexpr std::size_t kTxLowAt = 0x42;
constexpr std::size_t kDeviationAt = 0x44;
constexpr std::size_t kSpecialDeviation1At = 0x46;
constexpr std::size_t kSpecialDeviation2At = 0x48;
constexpr std::size_t kCtcssDeviationAt = 0x4A;
constexpr std::size_t kDcsDeviationAt = 0x4B;
constexpr std::size_t kCrystalOffsetAt = 0x4C;
constexpr std::size_t kMicGainFineAt = 0x4D;
constexpr std::size_t kMicGainAt = 0x4F;
constexpr std::size_t kNoiseWordAt = 0x51;
constexpr std::size_t kPkdetWordAt = 0x55;
constexpr std::size_t kRssi3WordAt = 0x57;
constexpr std::size_t kNoise2WordAt = 0x59;
constexpr std::size_t kModuDetectAt = 0x5B;
constexpr std::size_t kPkdetDetectAt = 0x5D;
constexpr std::size_t kNoiseNarrowWordAt = 0x77;
constexpr std::size_t kPgaAt = 0x79;
constexpr std::size_t kCrystalAt = 0x7B;
constexpr std::size_t kVolumeStepsAt = 0x7C;
constexpr std::size_t kContrastAt = 0x86;
constexpr std::size_t kPkdetNarrowWordAt = 0x87;
static_assert(kPkdetNarrowWordAt + 2 <= kAdjBlockSize);

constexpr std::size_t kBlockSqOffsetColumns = 12;
constexpr std::uint16_t kModuDetectBit = 0x0400;
constexpr std::uint16_t kPkdetDetectBit = 0x0020;
// Squelch levels are stored as 137 minus the level, and each close entry sits 2 below its open
// entry: level 10 gives open 127 and close 125.
constexpr std::uint8_t kSquelchBase = 137;
constexpr std::uint8_t kCloseBelowOpen = 2;

std::uint8_t ByteSub(unsigned a, unsigned b)
{
    // Wraps modulo 256, so ByteSub(1, 2) is 255 rather than a negative value.
    return static_cast<std::uint8_t>((a - b) & 0xFFU);
}

// The 7-bit threshold carried in bits 13..7 of a T-word.
std::uint8_t ThresholdOfWord(std::uint16_t word)
{
    // Dividing by 128 drops bits 0..6 of the low byte. Example: word 0x0A12 gives 2578 / 128 = 20,
    // and 20 & 0x7F = 20.
    return static_cast<std::uint8_t>((word / 128U) & 0x7FU);
}

// Fills entries first+1 .. first+3 between the end values at first and first+4, always rising
// from the smaller end value.
void FillQuarter(SquelchTable& t, std::size_t first)
{
    const unsigned lo = std::min(t[first], t[first + 4]);
    const unsigned hi = std::max(t[first], t[first + 4]);
    // Integer division floors each step. Ends 100 and 120 give 105, 110, 115, and ends 120 and 100
    // give the same 105, 110, 115.
    for (unsigned k = 1; k <= 3; ++k) t[first + k] = static_cast<std::uint8_t>(lo + ((hi - lo) * k) / 4);
}

}  // namespace

// Only thresholds 2..127 survive a write and a read: the word keeps 7 bits of v, and below 2 the
// low byte v - d wraps into the threshold bits. The radio's calibration has always been written
// this way; the dialog's edit ranges keep real values inside.
std::uint16_t ThresholdWord(std::uint8_t v, std::uint8_t d)
{
    // Example: v = 20, d = 2 gives 2560 | 18 = 2578 = 0x0A12.
    return static_cast<std::uint16_t>((v * 128U) | ByteSub(v, d));
}

void BuildSquelchTables(const AdjustmentData& adj, SquelchTable& open, SquelchTable& close)
{
    // Entry 0 stays 0. Levels 10, 30, 50 give open[1] = 127, open[5] = 107, open[9] = 87;
    // FillQuarter then sets entries 2..4 to 112, 117, 122 and entries 6..8 to 92, 97, 102.
    open.fill(0);
    open[1] = ByteSub(kSquelchBase, adj.squelchLevel1);
    open[5] = ByteSub(kSquelchBase, adj.squelchLevel5);
    open[9] = ByteSub(kSquelchBase, adj.squelchLevel9);
    FillQuarter(open, 1);
    FillQuarter(open, 5);

    close[0] = 0;
    // Entries 1..9 sit 2 below their open entries; an open entry of 0 or 1 wraps to 254 or 255.
    for (std::size_t k = 1; k < close.size(); ++k) close[k] = ByteSub(open[k], kCloseBelowOpen);
}

SquelchTable BuildVoxTable(const AdjustmentData& adj)
{
    const unsigned first = adj.voxLevel1;
    const unsigned last = adj.voxLevel9;
    SquelchTable vox{};
    vox[1] = adj.voxLevel1;
    vox[9] = adj.voxLevel9;
    if (last < first) {
        // Integer step. Levels 40 and 8 give step 4 and entries 36, 32, ..., 12 before 8. Levels
        // 10 and 25 give step 1 and entries 11..17, so the remainder falls between entries 8 and
        // 9. Entry 0 stays 0.
        const unsigned step = (first - last) / 8;
        for (unsigned k = 2; k <= 8; ++k) vox[k] = static_cast<std::uint8_t>(first - step * (k - 1));
    } else {
        const unsigned step = (last - first) / 8;
        for (unsigned k = 2; k <= 8; ++k) vox[k] = static_cast<std::uint8_t>(first + step * (k - 1));
    }
    return vox;
}

void GetAdjustmentData(AdjustmentData& adj, bool unit125Hz, std::span<std::uint8_t, kAdjBlockSize> block,
                       CalibrationLookup& lookup)
{
    ByteView out(block);
    for (std::size_t p = 0; p < adj.points.size(); ++p) {
        const auto& src = adj.points[p];
        // Each point takes kAdjBlockPointStride bytes: a big-endian frequency word, then the high,
        // low and tune bytes.
        const std::size_t at = kAdjBlockPointStride * p;
        out.setU16be(at, src.freqMhz.get());
        block[at + 2] = src.high;
        block[at + 3] = src.low;
        block[at + 4] = src.tune;
    }
    for (std::size_t i = 0; i < kBlockSqOffsetColumns; ++i) {
        block[kAdjBlockSqOffsetWide + i] = static_cast<std::uint8_t>(adj.sqOffsetWide[i]);
        block[kAdjBlockSqOffsetNarrow + i] = static_cast<std::uint8_t>(adj.sqOffsetNarrow[i]);
    }

    block[kCrystalAt] = adj.crystal1846;
    // Zeroed in adj itself before the copy, so the record and the block hold the same volume
    // table.
    adj.volumeSteps[0] = 0;
    std::copy(adj.volumeSteps.begin(), adj.volumeSteps.end(), block.begin() + kVolumeStepsAt);
    block[kContrastAt] = adj.lcdContrast;

    SquelchTable open{};
    SquelchTable close{};
    BuildSquelchTables(adj, open, close);
    // Each table is 10 bytes: open fills 0x19..0x22, close 0x23..0x2C and vox 0x2D..0x36, each
    // ending where the next begins.
    std::copy(open.begin(), open.end(), block.begin() + kSquelchOpenAt);
    std::copy(close.begin(), close.end(), block.begin() + kSquelchCloseAt);
    const SquelchTable vox = BuildVoxTable(adj);
    std::copy(vox.begin(), vox.end(), block.begin() + kVoxAt);

    // The radio's battery table starts with the standby threshold and the three indicator levels.
    block[kStandbyLowAt] = adj.battStandbyLow;
    block[kTxLowAt] = adj.battTxLow;
    // Entry 0 of the table is the standby threshold again, so that value lands both at 0x37 and as
    // the first table byte at 0x38.
    adj.battTable[0] = adj.battStandbyLow;
    std::copy(adj.battLevels.begin(), adj.battLevels.end(), adj.battTable.begin() + 1);
    std::copy(adj.battTable.begin(), adj.battTable.end(), block.begin() + kBattTableAt);

    // A 125 Hz ("Y") radio takes each deviation as one byte; the byte after it is left alone.
    const auto putDeviation = [&](std::size_t at, const LeU16& value) {
        // Only the low byte is kept, so 300 would be stored as 44.
        if (unit125Hz)
            block[at] = static_cast<std::uint8_t>(value.get());
        else
            out.setU16be(at, value.get());
    };
    putDeviation(kDeviationAt, adj.deviationW);
    putDeviation(kSpecialDeviation1At, adj.specialDeviation1W);
    putDeviation(kSpecialDeviation2At, adj.specialDeviation2W);

    // These three are single bytes whatever the radio's deviation unit.
    block[kCtcssDeviationAt] = adj.ctcssDeviationW;
    block[kDcsDeviationAt] = adj.dcsDeviationW;
    block[kCrystalOffsetAt] = adj.crystalOffset;
    out.setU16be(kMicGainFineAt, adj.micGainFine);
    // The gain goes into the high byte (5 gives 0x0500). It is read back from that byte's low
    // nibble, so only gains 0..15 survive a write and a read.
    out.setU16be(kMicGainAt, static_cast<std::uint16_t>(adj.micGain * 256U));
    out.setU16be(kNoiseWordAt, ThresholdWord(adj.noiseThreshold, 2));
    out.setU16be(kPkdetWordAt, ThresholdWord(adj.pkdetThreshold, 2));
    // RSSI3 uses d = 1 where the other threshold words use 2.
    out.setU16be(kRssi3WordAt, ThresholdWord(adj.rssi3Threshold, 1));
    out.setU16be(kNoise2WordAt, ThresholdWord(adj.noise2Threshold, 2));
    // Only the flag bit is stored and the rest of each word is cleared; any nonzero value writes
    // the bit.
    out.setU16be(kModuDetectAt, adj.moduDetect != 0 ? kModuDetectBit : 0);
    out.setU16be(kPkdetDetectAt, adj.pkdetDetect != 0 ? kPkdetDetectBit : 0);
    out.setU16be(kNoiseNarrowWordAt, ThresholdWord(adj.noiseThresholdN, 2));
    // PGA 3 gives 192 (0x00C0); the read divides by 64 again.
    out.setU16be(kPgaAt, static_cast<std::uint16_t>(adj.pga * 64U));
    out.setU16be(kPkdetNarrowWordAt, ThresholdWord(adj.pkdetThresholdN, 2));

    // The channels written next are calibrated from exactly what this block now holds.
    AnalyseTmpAdjustmentData(block, lookup);
}

void SetAdjustmentData(std::span<const std::uint8_t, kAdjBlockSize> block, bool unit125Hz, AdjustmentData& adj)
{
    const ConstByteView in(block);
    for (std::size_t p = 0; p < adj.points.size(); ++p) {
        auto& dst = adj.points[p];
        const std::size_t at = kAdjBlockPointStride * p;
        dst.freqMhz.set(in.u16be(at));
        dst.high = block[at + 2];
        dst.low = block[at + 3];
        dst.tune = block[at + 4];
    }
    for (std::size_t i = 0; i < kBlockSqOffsetColumns; ++i) {
        // Bytes are taken as signed, so 0xFB reads as -5.
        adj.sqOffsetWide[i] = static_cast<std::int8_t>(block[kAdjBlockSqOffsetWide + i]);
        adj.sqOffsetNarrow[i] = static_cast<std::int8_t>(block[kAdjBlockSqOffsetNarrow + i]);
    }

    adj.crystal1846 = block[kCrystalAt];
    std::copy_n(block.begin() + kVolumeStepsAt, adj.volumeSteps.size(), adj.volumeSteps.begin());
    // Entry 0 is forced to 0 whatever the block holds, matching the write.
    adj.volumeSteps[0] = 0;
    adj.lcdContrast = block[kContrastAt];

    // Inverse of the open-table encoding: block byte 127 gives level 10. Only entries 1, 5 and 9
    // are read; the others are rebuilt on the next write.
    adj.squelchLevel1 = ByteSub(kSquelchBase, block[kSquelchOpenAt + 1]);
    adj.squelchLevel5 = ByteSub(kSquelchBase, block[kSquelchOpenAt + 5]);
    adj.squelchLevel9 = ByteSub(kSquelchBase, block[kSquelchOpenAt + 9]);
    adj.voxLevel1 = block[kVoxAt + 1];
    adj.voxLevel9 = block[kVoxAt + 9];

    adj.battStandbyLow = block[kStandbyLowAt];
    adj.battTxLow = block[kTxLowAt];
    std::copy_n(block.begin() + kBattTableAt, adj.battTable.size(), adj.battTable.begin());
    // Levels mirror table entries 1 onward, while battStandbyLow comes from 0x37 rather than from
    // entry 0.
    std::copy_n(adj.battTable.begin() + 1, adj.battLevels.size(), adj.battLevels.begin());

    const auto getDeviation = [&](std::size_t at, LeU16& value) {
        // A 125 Hz radio reads only the first byte; the byte after it is ignored.
        value.set(unit125Hz ? std::uint16_t{block[at]} : in.u16be(at));
    };
    getDeviation(kDeviationAt, adj.deviationW);
    getDeviation(kSpecialDeviation1At, adj.specialDeviation1W);
    getDeviation(kSpecialDeviation2At, adj.specialDeviation2W);

    adj.ctcssDeviationW = block[kCtcssDeviationAt];
    adj.dcsDeviationW = block[kDcsDeviationAt];
    adj.crystalOffset = block[kCrystalOffsetAt];
    // Only the low byte of the fine-gain word is taken.
    adj.micGainFine = block[kMicGainFineAt + 1];
    adj.micGain = static_cast<std::uint8_t>(block[kMicGainAt] & 0x0FU);
    adj.noiseThreshold = ThresholdOfWord(in.u16be(kNoiseWordAt));
    adj.noiseThresholdN = ThresholdOfWord(in.u16be(kNoiseNarrowWordAt));
    adj.pkdetThreshold = ThresholdOfWord(in.u16be(kPkdetWordAt));
    adj.pkdetThresholdN = ThresholdOfWord(in.u16be(kPkdetNarrowWordAt));
    adj.rssi3Threshold = ThresholdOfWord(in.u16be(kRssi3WordAt));
    adj.noise2Threshold = ThresholdOfWord(in.u16be(kNoise2WordAt));
    // The low six bits of the word are dropped: 0x00C0 gives 3.
    adj.pga = static_cast<std::uint8_t>(in.u16be(kPgaAt) / 64U);
    adj.moduDetect = (in.u16be(kModuDetectAt) & kModuDetectBit) != 0 ? 1 : 0;
    adj.pkdetDetect = (in.u16be(kPkdetDetectAt) & kPkdetDetectBit) != 0 ? 1 : 0;
}

// Layout: bytes 0..2 are battery, RSSI and noise, words at 3..4 and 5..6 carry flags, byte 8 is
// the modulation level and the word at 9..10 is the offset; byte 7 is not read.
void Set1846StatucData(std::span<const std::uint8_t, kStatusDataSize> status, AdjustmentData& adj)
{
    const ConstByteView in(status);
    // Extracts one bit as 0 or 1.
    const auto flag = [](unsigned w, unsigned bitNo) { return static_cast<std::uint8_t>((w >> bitNo) & 1U); };

    adj.curBatt = status[0];
    adj.rssiDb = status[1];
    adj.noiseDb = status[2];

    const unsigned w1 = in.u16be(3);
    adj.moduCmp = flag(w1, 15);
    adj.rssiCmp1 = flag(w1, 13);
    adj.noiseCmp1 = flag(w1, 11);
    adj.noiseCmp2 = flag(w1, 10);

    const unsigned w2 = in.u16be(5);
    adj.rssiCmp3 = flag(w2, 15);
    adj.pkdetCmp = flag(w2, 7);
    // The low seven bits of the second word; bit 7 is the separate pkdetCmp flag.
    adj.pkdetRx = static_cast<std::uint8_t>(w2 & 0x7FU);

    adj.moduDb = status[8];  // the low byte of the modulation word; its high byte carries nothing
    adj.offset.set(in.u16be(9));
}

void StepSerialNumber(std::string& digits, bool up)
{
    const char carryFrom = up ? '9' : '0';
    const char carryTo = up ? '0' : '9';
    // Walks from the last character. Counting up, each '9' becomes '0' and the carry moves left;
    // the first other character is stepped and the walk stops. "999" up becomes "000" and "000"
    // down becomes "999", so the length is kept. An empty string is left unchanged.
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it == carryFrom) {
            *it = carryTo;
            continue;
        }
        // Any other character steps by one code; a step that would produce a zero byte (which
        // would cut the stored text short) leaves the character as it is.
        const auto code = static_cast<unsigned char>(*it);
        // A non-digit steps by its byte code ('a' up becomes 'b'); code 1 down and code 255 up
        // would give 0 and are left alone.
        const auto stepped = static_cast<unsigned char>(up ? code + 1U : code - 1U);
        if (stepped != 0) *it = static_cast<char>(stepped);
        return;
    }
}

}  // namespace rvnp4
