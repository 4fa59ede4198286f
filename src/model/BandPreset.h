#pragma once
// The preset bands of the configuration file and the one the current band is: the configuration
// file keeps its number ("band Selete"), refreshed whenever the main window shows the band.

#include "model/RadioConfig.h"

#include <span>

namespace rvnp4 {

// The index (preset number minus 1) of the first preset equal to the band, limit for limit;
// `previous` when none is.
unsigned MatchBandPreset(std::span<const BandWindow> presets, const BandWindow& band, unsigned previous);

}  // namespace rvnp4
