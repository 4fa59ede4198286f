#pragma once
// A configuration with something in every channel field: tones of each kind in each direction,
// split and receive-only channels, busy lock, the DTMF bit, the carried option bytes, names in
// ASCII and in GBK, a frequency of the special lists. Seeds and bases of the fuzz targets start
// from it.

#include "model/RadioConfig.h"

namespace rvnp4::fuzz {

// Adds the demo channels to a record (File New, say); other channels stay as they are.
void AddDemoChannels(RadioConfig& cfg);

}  // namespace rvnp4::fuzz
