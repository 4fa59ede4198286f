#pragma once
// The configuration's trip to a radio and back, as a write followed by a read moves it: packed
// into the program image of a layout and unpacked again. Shared by the data file and the radio
// image targets.

#include "factory/CalibrationLookup.h"
#include "link/ProgramImage.h"
#include "model/RadioConfig.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace rvnp4::fuzz {

// The current layout in its 62.5 Hz ("S") and 125 Hz ("Y") unit, and the old layout.
enum class Layout { S, Y, Old };
inline constexpr std::array kLayouts{Layout::S, Layout::Y, Layout::Old};
const char* LayoutName(Layout layout);

// What a configuration write takes to the radio and a read brings back. (The programming time
// a read brings is the one the write stamped, not the one held before.)
struct ConfigState {
    RadioConfig config{};
    BandWindow band{};
};

bool SameState(const ConfigState& a, const ConfigState& b);
// File New in the default band.
ConfigState FileNewState();

// One write and read through a radio of the layout. Checks that the read brings back the
// programming time the write stamped (none on the old layout).
ConfigState LayoutRound(const ConfigState& state, Layout layout, const CalibrationLookup& cal);

// Checks that the trip settles: a state that has not been to a radio yet settles after one round,
// a state that a read of the layout gave (`unpacked`) is settled already. The 62.5 Hz unit
// truncates both ways, so a frequency of an odd unit count loses one unit on its first round and
// one more on its second, and only then stays: it needs one round more. Known and kept (real
// channel frequencies are multiples of 100 units).
void CheckRoundTripSettles(const ConfigState& start, Layout layout, bool unpacked, const CalibrationLookup& cal,
                           const std::string& origin);

// The calibration of a factory-fresh virtual radio, so that packed channels carry real bytes.
const CalibrationLookup& FactoryCalibration();

// What a configuration read fetches from a radio's memory, as the radio image target takes it:
// for the current layout the settings, password and calibration area (image 0..639) and the
// channel records (image 16512..), for the old layout its first 512 bytes.
inline constexpr std::size_t kImageConfigAreaBytes = 640;
inline constexpr std::size_t kImageChannelAreaBytes = 19 * 99;
inline constexpr std::size_t kOldImageBytes = 512;
std::vector<std::uint8_t> FetchedAreas(std::span<const std::uint8_t> radioMemory, Layout layout);
// The image those areas make: over zeros (current layout) or erased memory (old layout).
std::unique_ptr<ProgramImage> ImageOfAreas(std::span<const std::uint8_t> areas, Layout layout);
// The configuration a read of those areas gives over File New.
ConfigState ReadOfAreas(std::span<const std::uint8_t> areas, Layout layout);

}  // namespace rvnp4::fuzz
