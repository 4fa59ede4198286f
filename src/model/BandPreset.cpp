/*
 * Finds the number of the preset equal to the current band and keeps the previous number when none
 * is.
 */
#include "model/BandPreset.h"

namespace rvnp4 {

unsigned MatchBandPreset(std::span<const BandWindow> presets, const BandWindow& band, unsigned previous)
{
    for (std::size_t i = 0; i < presets.size(); ++i) {
        // The first match wins, so among equal presets the lowest index is returned.
        if (presets[i] == band) return static_cast<unsigned>(i);
    }
    return previous;
}

}  // namespace rvnp4
