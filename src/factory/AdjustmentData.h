#pragma once
// The factory calibration record: 159 packed bytes, little-endian, byte for byte the adjustment
// file. The application owns one instance (AppState); the adjustment dialog edits it, the block
// codecs move it to and from the radio's 144-byte AdjustmentBlock, the status read fills its
// status fields.

#include "model/ByteOrder.h"
#include "model/RadioConfig.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace rvnp4 {

// One of the five calibration points (7 bytes).
struct CalibrationPoint {
    LeU16 freqMhz;         // eFreq_p: whole MHz, 130..520
    std::uint8_t high;     // eFreq_p_H
    std::uint8_t medium;   // eFreq_p_M (not in the radio block)
    std::uint8_t low;      // eFreq_p_L
    std::uint8_t tune;     // eFreq_p_Tune
    std::uint8_t rssi;     // eFreq_p_RSSI (not in the radio block)
};

inline constexpr int kCalibrationPointCount = 5;
inline constexpr int kSqOffsetColumns = 13;  // columns 0..12; the radio block carries 0..11

struct AdjustmentData {
    std::array<CalibrationPoint, kCalibrationPointCount> points;  // 0x00
    LeU16 deviationW;              // 0x23 ePinPian_W
    LeU16 specialDeviation1W;      // 0x25 ePinPian_W_Spe_1
    LeU16 specialDeviation2W;      // 0x27 ePinPian_W_Spe_2
    std::uint8_t dtmfLevelW;       // 0x29 eDtmfFuDu_W
    std::uint8_t level1750W;       // 0x2A e1750FuDu_W
    std::uint8_t ctcssDeviationW;  // 0x2B eCtcPinPian_W
    std::uint8_t dcsDeviationW;    // 0x2C eDcsPinPian_W
    LeU16 deviationN;              // 0x2D ePinPian_N
    LeU16 specialDeviation1N;      // 0x2F ePinPian_N_Spe_1
    LeU16 specialDeviation2N;      // 0x31 ePinPian_N_Spe_2
    std::uint8_t dtmfLevelN;       // 0x33 eDtmfFuDu_N
    std::uint8_t level1750N;       // 0x34 e1750FuDu_N
    std::uint8_t ctcssDeviationN;  // 0x35 eCtcPinPian_N
    std::uint8_t dcsDeviationN;    // 0x36 eDcsPinPian_N
    std::uint8_t squelchLevel1;    // 0x37 eSQL_L1
    std::uint8_t squelchLevel5;    // 0x38 eSQL_L4
    std::uint8_t squelchLevel9;    // 0x39 eSQL_L9
    std::uint8_t voxLevel1;        // 0x3A eVOX_L1
    std::uint8_t voxLevel9;        // 0x3B eVOX_L9
    std::uint8_t battStandbyLow;   // 0x3C eBatt_L0_Wait
    std::array<std::uint8_t, 3> battLevels;  // 0x3D eBatt_L1_Wait .. eBatt_L3_Wait
    std::uint8_t battTxLow;        // 0x40 eBatt_L0_Tx
    std::uint8_t battTxLevel1;     // 0x41 eBatt_L1_Tx
    std::uint8_t battTxLevel2;     // 0x42 eBatt_L2_Tx
    std::uint8_t battHighest;      // 0x43 eBatt_High
    std::uint8_t crystalOffset;    // 0x44 eXtal_PP
    std::uint8_t micGainFine;      // 0x45 eMicGainFine
    std::uint8_t micGain;          // 0x46 eMicGain
    std::uint8_t pga;              // 0x47 ePga
    std::uint8_t noiseThreshold;   // 0x48 eNoise_th
    std::uint8_t moduThreshold;    // 0x49 eModu_th
    std::uint8_t pkdetThreshold;   // 0x4A ePkdet_th
    std::uint8_t pkdetThresholdN;  // 0x4B ePkdet_th_nar
    std::uint8_t rssi3Threshold;   // 0x4C eRssi3_th
    std::uint8_t noise2Threshold;  // 0x4D eNoise2_th
    std::uint8_t moduDetect;       // 0x4E cModu_dten
    std::uint8_t pkdetDetect;      // 0x4F cPkdet_dten
    std::uint8_t noiseThresholdN;  // 0x50 eNoise_th_nar
    // Transceiver status, filled by the status read.
    std::uint8_t curBatt;          // 0x51 sCurBatt
    std::uint8_t rssiDb;           // 0x52 sRssi_db
    std::uint8_t rssiCmp1;         // 0x53 sRssi_cmp1
    std::uint8_t noiseDb;          // 0x54 sNoise_db
    std::uint8_t noiseCmp1;        // 0x55 sNoise_cmp1
    std::uint8_t moduCmp;          // 0x56 sModu_cmp
    std::uint8_t pkdetCmp;         // 0x57 sPkdet_cmp
    std::uint8_t rssiCmp3;         // 0x58 sRssi_cmp3
    std::uint8_t noiseCmp2;        // 0x59 sNoise_cmp2
    std::uint8_t moduDb;           // 0x5A sModu_db
    std::uint8_t pkdetRssi;        // 0x5B sPkdet_rssi
    LeU16 offset;                  // 0x5C sOffset
    std::uint8_t pkdetRx;          // 0x5E sPkdet_Rx
    std::array<std::uint8_t, 10> battTable;                   // 0x5F eBatt_Tbl_L0 .. L9
    std::array<std::int8_t, kSqOffsetColumns> sqOffsetWide;    // 0x69 udSQ_offset_0 .. 12
    std::array<std::uint8_t, 7> unused76;                     // 0x76
    std::array<std::int8_t, kSqOffsetColumns> sqOffsetNarrow;  // 0x7D udSQ_offset_nar_0 .. 12
    std::array<std::uint8_t, 7> unused8A;                     // 0x8A
    std::uint8_t battPowerOn;      // 0x91 eBatt_PowerOn
    std::uint8_t battLowPowerOff;  // 0x92 cBattLowPowerOff
    std::uint8_t crystal1846;      // 0x93 cb1846Xtal: 0 = 26 MHz, 1 = 13 MHz
    std::array<std::uint8_t, 10> volumeSteps;  // 0x94 step 0 (always 0), 0x95.. cb1846Vol_1..9
    std::uint8_t lcdContrast;      // 0x9E cbLcdContrast
};

inline constexpr std::size_t kAdjustmentDataSize = 159;

static_assert(sizeof(CalibrationPoint) == 7 && alignof(AdjustmentData) == 1);
static_assert(offsetof(AdjustmentData, deviationW) == 0x23 && offsetof(AdjustmentData, dtmfLevelW) == 0x29 &&
              offsetof(AdjustmentData, ctcssDeviationW) == 0x2B && offsetof(AdjustmentData, deviationN) == 0x2D &&
              offsetof(AdjustmentData, dtmfLevelN) == 0x33 && offsetof(AdjustmentData, squelchLevel1) == 0x37 &&
              offsetof(AdjustmentData, voxLevel1) == 0x3A && offsetof(AdjustmentData, battStandbyLow) == 0x3C &&
              offsetof(AdjustmentData, battTxLow) == 0x40 && offsetof(AdjustmentData, crystalOffset) == 0x44 &&
              offsetof(AdjustmentData, pga) == 0x47 && offsetof(AdjustmentData, noiseThreshold) == 0x48 &&
              offsetof(AdjustmentData, moduDetect) == 0x4E && offsetof(AdjustmentData, noiseThresholdN) == 0x50 &&
              offsetof(AdjustmentData, curBatt) == 0x51 && offsetof(AdjustmentData, moduDb) == 0x5A &&
              offsetof(AdjustmentData, offset) == 0x5C && offsetof(AdjustmentData, pkdetRx) == 0x5E &&
              offsetof(AdjustmentData, battTable) == 0x5F && offsetof(AdjustmentData, sqOffsetWide) == 0x69 &&
              offsetof(AdjustmentData, unused76) == 0x76 && offsetof(AdjustmentData, sqOffsetNarrow) == 0x7D &&
              offsetof(AdjustmentData, unused8A) == 0x8A && offsetof(AdjustmentData, battPowerOn) == 0x91 &&
              offsetof(AdjustmentData, battLowPowerOff) == 0x92 && offsetof(AdjustmentData, crystal1846) == 0x93 &&
              offsetof(AdjustmentData, volumeSteps) == 0x94 && offsetof(AdjustmentData, lcdContrast) == 0x9E);
static_assert(sizeof(AdjustmentData) == kAdjustmentDataSize);

// New, start-up and band change: the field defaults and the band-derived calibration points.
void LoadAdjustmentDefaults(AdjustmentData& adj, const BandWindow& band);

}  // namespace rvnp4
