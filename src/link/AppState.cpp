/*
 * Resets an AppState's records to start-up values; the adjustment defaults follow the state's
 * current band.
 */
#include "link/AppState.h"

namespace rvnp4 {

void ResetAllToDefaults(AppState& state)
{
    ResetConfigToDefaults(state.config, state.lastProgrammed);
    state.ports.selectedPort = 1;
    LoadAdjustmentDefaults(state.adjustment, state.band);
    state.dealerData.fill(0);
}

}  // namespace rvnp4
