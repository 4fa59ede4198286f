#pragma once
// The port list: which of the ports 1..9 can be opened right now, and the rule that keeps the
// selected port one of them. The scan opens and closes each device through the given port
// object, so it must not run while a transfer holds that port.

#include "link/PortDirectory.h"
#include "link/PortSettings.h"
#include "link/SerialPort.h"

namespace rvnp4 {

// Rebuilds settings.AvailablePorts: the port numbers 1..9, ascending, whose device opens
// exclusively at this moment. A port that another program holds is left out; nothing is reported.
void ScanComPorts(SerialPort& port, const PortDirectory& directory, PortSettings& settings);

// After a scan: a selected port that is not in the list becomes port 1 (also when port 1 itself
// is absent or the list is empty).
void ValidateSelectedPort(PortSettings& settings);

}  // namespace rvnp4
