#include "factory/AdjustmentData.h"

#include "model/FreqCodec.h"

#include <cstdint>
#include <cstring>

namespace rvnp4 {

namespace {

constexpr std::uint8_t kDefaultPointHigh = 63;

std::uint16_t MhzRoundedDown(std::uint64_t hz)
{
    return static_cast<std::uint16_t>(hz / kHzPerMHz);
}

std::uint16_t MhzRoundedUp(std::uint64_t hz)
{
    return static_cast<std::uint16_t>((hz + kHzPerMHz - 1) / kHzPerMHz);
}

}  // namespace

void LoadAdjustmentDefaults(AdjustmentData& adj, const BandWindow& band)
{
    std::memset(&adj, 0, sizeof adj);

    // Points 0..2 span the band (lower edge, middle, upper edge rounded outwards); points 3 and 4
    // stay at 0 MHz, which the calibration lookup treats as "use point 4's bytes above point 2".
    // The middle is taken in 64 bits so that a reversed window cannot wrap.
    const std::uint64_t middleHz = (std::uint64_t{band.BandMin} + band.BandMax) / 2;
    adj.points[0].freqMhz.set(MhzRoundedDown(band.BandMin));
    adj.points[1].freqMhz.set(MhzRoundedDown(middleHz));
    adj.points[2].freqMhz.set(MhzRoundedUp(band.BandMax));
    for (int p = 0; p < 3; ++p) {
        adj.points[p].high = kDefaultPointHigh;
        adj.points[p].low = 0;
    }

    adj.deviationW.set(50);
    adj.specialDeviation1W.set(65);
    adj.specialDeviation2W.set(53);
    adj.dtmfLevelW = 127;
    adj.level1750W = 127;
    adj.ctcssDeviationW = 14;
    adj.dcsDeviationW = 13;
    adj.deviationN.set(50);
    adj.specialDeviation1N.set(65);
    adj.specialDeviation2N.set(53);
    adj.dtmfLevelN = 127;
    adj.level1750N = 127;
    adj.ctcssDeviationN = 14;
    adj.dcsDeviationN = 13;

    adj.squelchLevel1 = 126;
    adj.squelchLevel5 = 112;
    adj.squelchLevel9 = 107;
    adj.voxLevel1 = 200;
    adj.voxLevel9 = 40;

    adj.battStandbyLow = 214;
    adj.battTxLow = 214;

    adj.micGainFine = 20;
    adj.micGain = 9;
    adj.pga = 20;
    adj.noiseThreshold = 58;
    adj.moduThreshold = 110;
    adj.pkdetThreshold = 63;
    adj.pkdetThresholdN = 63;
    adj.rssi3Threshold = 25;
    adj.noise2Threshold = 32;
    adj.moduDetect = 0;
    adj.pkdetDetect = 1;
    adj.noiseThresholdN = 58;

    adj.battLowPowerOff = 1;
    adj.crystal1846 = 1;  // 13 MHz
    adj.lcdContrast = 40;
}

}  // namespace rvnp4
