#pragma once
// Which serial port a transfer uses: the selected port number, automatic search, and the ports
// found at the last scan. Owned by AppState; the port dialog edits it, the engine reads it.

#include <cstdint>
#include <vector>

namespace rvnp4 {

inline constexpr unsigned kMaxPortNumber = 9;  // ports 1..9 only

struct PortSettings {
    unsigned selectedPort = 1;
    bool AutoSeachPort = true;
    std::vector<std::uint8_t> AvailablePorts;  // ascending, each 1..9
};

}  // namespace rvnp4
