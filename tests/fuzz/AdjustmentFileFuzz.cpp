// An adjustment file as the adjustment dialog opens it: any bytes load over the defaults, the
// record is saved, and it goes through the radio's calibration block of both units and back.
// The input is the file.
//
// Invariants: any file loads; save -> load -> save is a fixed point after one round; the trip
// through the calibration block settles; the derived tables and lookups take any record.

#include "FuzzSupport.h"

#include "factory/AdjustmentBlock.h"
#include "factory/AdjustmentFile.h"
#include "factory/CalibrationLookup.h"

#include <array>

using namespace rvnp4;
using namespace rvnp4::fuzz;

namespace {

AdjustmentData Load(const std::filesystem::path& path)
{
    AdjustmentData adj{};
    LoadAdjustmentDefaults(adj, kDefaultBand);
    const FileResult result = LoadAdjustmentFile(path, adj);
    FUZZ_CHECK(result.ok, "an adjustment file does not load: " + EnglishText(result.error));
    return adj;
}

std::vector<std::uint8_t> Save(const std::filesystem::path& path, const AdjustmentData& adj)
{
    const FileResult result = SaveAdjustmentFile(path, adj);
    FUZZ_CHECK(result.ok && result.bytes == kAdjustmentDataSize,
               "an adjustment file cannot be saved: " + EnglishText(result.error));
    return ReadWholeFile(path);
}

// An adjustment write followed by an adjustment read.
AdjustmentData BlockRound(const AdjustmentData& adj, bool unit125Hz)
{
    AdjustmentData out = adj;
    std::array<std::uint8_t, kAdjBlockSize> block{};
    CalibrationLookup lookup;
    GetAdjustmentData(out, unit125Hz, block, lookup);
    SetAdjustmentData(block, unit125Hz, out);
    return out;
}

// Every lookup the channel packer makes, over the bands of the radio and beyond.
void UseLookups(const AdjustmentData& adj)
{
    AdjustmentData copy = adj;
    std::array<std::uint8_t, kAdjBlockSize> block{};
    CalibrationLookup lookup;
    GetAdjustmentData(copy, false, block, lookup);
    CalibrationLookup fromBlock;
    AnalyseTmpAdjustmentData(block, fromBlock);
    const BandWindow band{136'000'000, 520'000'000};
    for (std::uint32_t hz = 100'000'000; hz <= 600'000'000; hz += 12'345'678) {
        for (const CalibrationLookup* l : {&lookup, &fromBlock}) {
            InterpolateCalibration(*l, hz, CalibrationSelector::HighPower);
            InterpolateCalibration(*l, hz, CalibrationSelector::LowPower);
            InterpolateCalibration(*l, hz, CalibrationSelector::Tune);
            LookupSqOffset(*l, band, hz, true);
            LookupSqOffset(*l, kDefaultBand, hz, false);
        }
    }
    SquelchTable open{};
    SquelchTable close{};
    BuildSquelchTables(adj, open, close);
    BuildVoxTable(adj);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto& folder = ScratchFolder();
    WriteWholeFile(folder / "in.tvda", {data, size});
    const AdjustmentData loaded = Load(folder / "in.tvda");

    const auto saved = Save(folder / "a.tvda", loaded);
    FUZZ_CHECK(Save(folder / "b.tvda", Load(folder / "a.tvda")) == saved, "save -> load -> save is not a fixed point");

    // Threshold words hold 7 bits and take their difference byte into the low bits: a threshold
    // outside 2..127 comes back changed, and once more on the next round, before it stays.
    // Known and kept (the radio's own format).
    for (const bool unit125Hz : {false, true}) {
        CheckFixedPointAfter(
            2, loaded, [&](const AdjustmentData& a) { return BlockRound(a, unit125Hz); },
            SameBytes<AdjustmentData>, unit125Hz ? "calibration block, 125 Hz unit" : "calibration block, 62.5 Hz unit");
    }
    UseLookups(loaded);

    // The transceiver status answer fills the status fields from any 11 bytes.
    FuzzInput in({data, size});
    std::array<std::uint8_t, kStatusDataSize> status{};
    const auto bytes = in.take(status.size());
    std::copy(bytes.begin(), bytes.end(), status.begin());
    AdjustmentData withStatus = loaded;
    Set1846StatucData(status, withStatus);
    return 0;
}
