/*
 * Checks that ResetAllToDefaults returns an AppState to its start-up values but keeps the band
 * window and the automatic port search setting. The test first changes the port, the dealer bytes,
 * the password, a channel flag and the programming time. It then resets and reads each one back,
 * including the three calibration frequencies that the kept band gives.
 */
#include "link/AppState.h"

#include <gtest/gtest.h>

namespace rvnp4 {
namespace {

TEST(AppState, StartUpResetRestoresDefaultsButKeepsTheBand)
{
    AppState state;
    // A VHF window unlike kDefaultBand, so a reset that brought back the default band would fail
    // the first check.
    state.band = BandWindow{136'000'000, 174'000'000};
    state.ports.selectedPort = 5;
    state.ports.AutoSeachPort = false;
    state.dealerData.fill(0x42);
    state.config.RadioPassword[0] = 'x';
    SetChannelUsed(state.config, 7, true);
    state.lastProgrammed = ProgrammingTime{2025, 1, 2, 3, 4};

    ResetAllToDefaults(state);

    EXPECT_EQ(state.band, (BandWindow{136'000'000, 174'000'000}));
    EXPECT_EQ(state.ports.selectedPort, 1u);
    EXPECT_FALSE(state.ports.AutoSeachPort) << "automatic search is not part of the reset";
    for (auto b : state.dealerData) EXPECT_EQ(b, 0);
    EXPECT_EQ(state.config.RadioPassword[0], 0);
    EXPECT_FALSE(IsChannelUsed(state.config, 7));
    EXPECT_EQ(state.lastProgrammed, ProgrammingTime{});
    // The calibration points follow the band: 136, 155, 174 MHz.
    EXPECT_EQ(state.adjustment.points[0].freqMhz.get(), 136);
    EXPECT_EQ(state.adjustment.points[1].freqMhz.get(), 155);
    EXPECT_EQ(state.adjustment.points[2].freqMhz.get(), 174);
}

}  // namespace
}  // namespace rvnp4
