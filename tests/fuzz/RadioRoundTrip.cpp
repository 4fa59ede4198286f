/*
 * Carries a configuration to a program image of one layout and back, the way a write followed by a
 * read does, and checks that the trip settles. LayoutRound packs a state with GetDataForWrite (or
 * its old-layout form) and unpacks it with SetDataToSoftware, and CheckRoundTripSettles repeats
 * that round until the state must stop changing. FetchedAreas cuts from radio memory the bytes a
 * read fetches; ImageOfAreas lays those same bytes back into a fresh image, and ReadOfAreas reads
 * that image over File New. The channel packing uses one shared calibration, taken from a
 * factory-fresh virtual radio the first time FactoryCalibration is called.
 */
#include "RadioRoundTrip.h"

#include "FuzzSupport.h"

#include "link/ImageMapping.h"
#include "link/ProgramImage.h"
#include "sim/VirtualRadio.h"

#include <algorithm>

namespace rvnp4::fuzz {
namespace {

// The moment a write stamps into the image.
constexpr ProgrammingTime kStamp{2024, 5, 17, 9, 41};

// The configuration area ends exactly at the end of the adjustment block, so the first fill in
// ImageOfAreas covers the image from offset 0 through the calibration; if the image map changes,
// this stops the build.
static_assert(kImageConfigAreaBytes == kImgAdjustmentBlock + kAdjBlockSize);
// The channel area holds only whole channel records, so the second fill in ImageOfAreas never
// leaves a partial record.
static_assert(kImageChannelAreaBytes == kImgChannelRecordSize * kChannelCount);

}  // namespace

const char* LayoutName(Layout layout)
{
    switch (layout) {
    case Layout::S: return "current layout, 62.5 Hz unit";
    case Layout::Y: return "current layout, 125 Hz unit";
    case Layout::Old: return "old layout";
    }
    // Reached only for a value outside the three enumerators, since the switch has no default.
    return "";
}

bool SameState(const ConfigState& a, const ConfigState& b)
{
    // The configuration is compared with SameBytes and the band field by field, so a state that
    // differs in either one is a different state.
    return SameBytes(a.config, b.config) && a.band == b.band;
}

ConfigState FileNewState()
{
    // Default-constructed first; ResetConfigToDefaults then fills the configuration, and the time
    // it is given is a local that is thrown away.
    ConfigState s;
    ProgrammingTime time{};
    ResetConfigToDefaults(s.config, time);
    s.band = kDefaultBand;
    return s;
}

ConfigState LayoutRound(const ConfigState& state, Layout layout, const CalibrationLookup& cal)
{
    // A fresh, value-initialized image each round, so no bytes from an earlier round reach this
    // one.
    const auto image = std::make_unique<ProgramImage>();
    // Starts as a copy of the input: the old-layout read fills only the configuration, so the band
    // comes through unchanged.
    ConfigState out = state;
    // Begins at a value that is neither zero nor kStamp, so the checks below can only pass if the
    // read itself overwrote it.
    ProgrammingTime time{2000, 1, 1, 0, 0};
    if (layout == Layout::Old) {
        GetDataForWrite_old(state.config, *image);
        SetDataToSoftware_old(*image, out.config, time);
        FUZZ_CHECK(time == ProgrammingTime{}, "an old-layout read brings a programming time");
        return out;
    }
    const bool unit125Hz = layout == Layout::Y;
    GetDataForWrite(state.config, state.band, cal, unit125Hz, kStamp, *image);
    SetDataToSoftware(*image, unit125Hz, out.config, out.band, time);
    FUZZ_CHECK(time == kStamp, std::string("the programming time written is not read back, ") + LayoutName(layout));
    return out;
}

void CheckRoundTripSettles(const ConfigState& start, Layout layout, bool unpacked, const CalibrationLookup& cal,
                           const std::string& origin)
{
    // Worked example: a fresh state on the 62.5 Hz unit gets 1 + 1 = 2 rounds; a state read from
    // that unit gets 0 + 1 = 1; a state read from the 125 Hz unit or the old layout gets 0,
    // meaning it must already be a fixed point.
    const int rounds = (unpacked ? 0 : 1) + (layout == Layout::S ? 1 : 0);
    CheckFixedPointAfter(
        rounds, start, [&](const ConfigState& s) { return LayoutRound(s, layout, cal); }, SameState,
        origin + ", " + LayoutName(layout));
}

const CalibrationLookup& FactoryCalibration()
{
    // The lambda runs once, on the first call; each later call returns the same lookup.
    static const CalibrationLookup cal = [] {
        const auto memory = MakeFactoryMemory(RadioVariant::S);
        CalibrationLookup lookup;
        AnalyseTmpAdjustmentData(
            std::span<const std::uint8_t, kAdjBlockSize>(memory.data() + kRadioAdjustmentAddress, kAdjBlockSize),
            lookup);
        return lookup;
    }();
    return cal;
}

// The old layout yields its first 512 bytes; the current layout yields the 640-byte configuration
// area followed by the 1881-byte channel area, 2521 bytes in all. radioMemory must reach the end
// of every part, because subspan has no clamping here.
std::vector<std::uint8_t> FetchedAreas(std::span<const std::uint8_t> radioMemory, Layout layout)
{
    const auto part = [&](std::size_t at, std::size_t n) { return radioMemory.subspan(at, n); };
    std::vector<std::uint8_t> out;
    if (layout == Layout::Old) {
        const auto old = part(0, kOldImageBytes);
        out.assign(old.begin(), old.end());
        return out;
    }
    const auto config = part(kRadioChannelMapAddress, kImageConfigAreaBytes);
    const auto channels = part(kRadioChannelRecordsAddress, kImageChannelAreaBytes);
    out.assign(config.begin(), config.end());
    out.insert(out.end(), channels.begin(), channels.end());
    return out;
}

std::unique_ptr<ProgramImage> ImageOfAreas(std::span<const std::uint8_t> areas, Layout layout)
{
    auto image = std::make_unique<ProgramImage>();
    const auto fill = [&](std::size_t at, std::span<const std::uint8_t> bytes) {
        std::copy(bytes.begin(), bytes.end(), image->begin() + static_cast<std::ptrdiff_t>(at));
    };
    const auto part = [&](std::size_t at, std::size_t n) {
        // Both offset and length are clamped, so short input just ends early. For example, with
        // 100 bytes of areas, part(640, 1881) becomes subspan(100, 0), which is empty; the rest of
        // the image keeps its starting bytes.
        return areas.subspan(std::min(at, areas.size()), std::min(n, areas.size() - std::min(at, areas.size())));
    };
    if (layout == Layout::Old) {
        // Old-layout images start as erased memory (all 0xFF), while current-layout images keep
        // the value-initialized bytes of make_unique.
        image->fill(0xFF);
        fill(0, part(0, kOldImageBytes));
    } else {
        fill(0, part(0, kImageConfigAreaBytes));
        fill(kImgChannelRecords, part(kImageConfigAreaBytes, kImageChannelAreaBytes));
    }
    return image;
}

ConfigState ReadOfAreas(std::span<const std::uint8_t> areas, Layout layout)
{
    // Starts from File New, so anything the image does not carry keeps its default; the
    // programming time the read brings is thrown away.
    ConfigState state = FileNewState();
    ProgrammingTime time{};
    const auto image = ImageOfAreas(areas, layout);
    if (layout == Layout::Old) {
        SetDataToSoftware_old(*image, state.config, time);
    } else {
        SetDataToSoftware(*image, layout == Layout::Y, state.config, state.band, time);
    }
    return state;
}

}  // namespace rvnp4::fuzz
