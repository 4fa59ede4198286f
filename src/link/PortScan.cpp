/*
 * Finds which ports 1..9 open, then keeps the selected port inside that list.
 */
#include "link/PortScan.h"

#include <algorithm>

namespace rvnp4 {

void ScanComPorts(SerialPort& port, const PortDirectory& directory, PortSettings& settings)
{
    settings.AvailablePorts.clear();
    for (unsigned n = 1; n <= kMaxPortNumber; ++n) {
        // Any open failure just skips that number, so the list stays ascending with no gaps
        // filled.
        if (port.open(directory.devicePath(n)) != PortOpenError::None) continue;
        settings.AvailablePorts.push_back(static_cast<std::uint8_t>(n));
        port.close();
    }
}

void ValidateSelectedPort(PortSettings& settings)
{
    const auto& ports = settings.AvailablePorts;
    if (std::find(ports.begin(), ports.end(), settings.selectedPort) == ports.end()) settings.selectedPort = 1;
}

}  // namespace rvnp4
