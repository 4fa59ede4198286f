#include "link/PortDirectory.h"

#include <string>

namespace rvnp4 {

// USB programming cables appear as /dev/ttyUSB0, /dev/ttyUSB1, ...: port n is the n-th of them.
std::string DefaultDevicePath(unsigned port) { return "/dev/ttyUSB" + std::to_string(port == 0 ? 0 : port - 1); }

}  // namespace rvnp4
