// A radio's memory as a configuration read brings it in: any bytes in the areas the read plans
// fetch, unpacked for the current layout (either unit) or the old layout. The first input byte
// chooses the layout; the rest are the fetched areas (RadioRoundTrip.h: FetchedAreas).
//
// Invariants: any image unpacks; what a read gives is already settled (a write and a read of the
// same layout give it back; one round more for the 62.5 Hz unit); an old-layout read puts no
// channel in use at 0 Hz. The password check, the serial number, the calibration codecs and the
// recalibration of the channel records take any bytes of those areas.

#include "FuzzSupport.h"
#include "RadioRoundTrip.h"

#include "factory/AdjustmentBlock.h"
#include "link/ImageMapping.h"
#include "link/PasswordBlock.h"
#include "link/TransferPlans.h"

#include <array>

using namespace rvnp4;
using namespace rvnp4::fuzz;

namespace {

std::span<const std::uint8_t, kAdjBlockSize> AdjustmentArea(const ProgramImage& image)
{
    return std::span<const std::uint8_t, kAdjBlockSize>(image.data() + kImgAdjustmentBlock, kAdjBlockSize);
}

// What a read takes from the image beside the configuration: it must take any bytes.
void ReadTheOtherAreas(const ProgramImage& image)
{
    const auto block = [&](std::size_t at) {
        return std::span<const std::uint8_t, kPasswordBlockSize>(image.data() + at, kPasswordBlockSize);
    };
    DecodePasswordBlock(block(kImgPasswordBlock));
    DecodePasswordBlock(block(kImgCustomerBlock));
    static constexpr std::array<std::uint8_t, 5> kTyped{'1', '2', '3', '4', 0};
    CheckRadioPassword(block(kImgPasswordBlock), kTyped);
    CheckRadioPassword(block(kImgPasswordBlock), std::span<const std::uint8_t>{});
    SerialNumberFromBlock(block(kImgSerialNumber));
    for (const bool unit125Hz : {false, true}) {
        AdjustmentData adj{};
        SetAdjustmentData(AdjustmentArea(image), unit125Hz, adj);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in({data, size});
    const Layout layout = kLayouts[in.byte() % kLayouts.size()];
    const auto areas = in.rest();
    const auto image = ImageOfAreas(areas, layout);
    const ConfigState state = ReadOfAreas(areas, layout);

    CalibrationLookup cal = FactoryCalibration();
    if (layout == Layout::Old) {
        for (int n = 1; n <= kChannelCount; ++n) {
            FUZZ_CHECK(!IsChannelUsed(state.config, n) ||
                           state.config.channels[static_cast<std::size_t>(n)].rxFreq.get() != 0,
                       "old-layout channel " + std::to_string(n) + " is in use at 0 Hz");
        }
    } else {
        // A write packs the channels with the calibration of the radio's own adjustment area; an
        // adjustment write recalibrates the channel records it read.
        AnalyseTmpAdjustmentData(AdjustmentArea(*image), cal);
        auto recalibrated = std::make_unique<ProgramImage>(*image);
        ReAnalyseChInfor(*recalibrated, layout == Layout::Y, cal, state.band);
    }
    ReadTheOtherAreas(*image);

    CheckRoundTripSettles(state, layout, true, cal, "radio image");
    return 0;
}
