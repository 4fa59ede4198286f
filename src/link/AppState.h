#pragma once
// The process-wide records that the whole application edits in place: the configuration, the
// band window, the last programming time, the port settings, the factory adjustment data with its
// calibration lookup and radio block, the program image and the dealer data buffer. The desktop
// application, the command line and each test create their own instance; nothing is global.

#include "factory/AdjustmentData.h"
#include "factory/CalibrationLookup.h"
#include "link/PortSettings.h"
#include "link/ProgramImage.h"
#include "model/RadioConfig.h"

#include <array>
#include <cstdint>

namespace rvnp4 {

inline constexpr std::size_t kDealerDataSize = 64;

struct AppState {
    RadioConfig config{};
    BandWindow band{};
    ProgrammingTime lastProgrammed{};
    PortSettings ports{};
    AdjustmentData adjustment{};
    CalibrationLookup calibration{};
    // The transfer buffer in which the radio's AdjustmentBlock is built; it starts as zeros and
    // keeps its content for the run.
    std::array<std::uint8_t, kAdjBlockSize> adjustmentBlock{};
    ProgramImage image{};
    // The radio's password and customer blocks as last read by a customer-information read.
    std::array<std::uint8_t, kDealerDataSize> dealerData{};
};

// Start-up reset: File New defaults, selected port 1, adjustment defaults of the current band,
// dealer buffer cleared.
void ResetAllToDefaults(AppState& state);

}  // namespace rvnp4
