#pragma once
// Maps the port numbers 1..9 that the user chooses to device paths. By default port n is the
// system's n-th serial device (/dev/ttyUSB<n-1> on Linux); the configuration file's section
// "ports" may name any device for a number (key "COM3" = /dev/ttyACM0, say), and the command line
// may pin a number to a path.

#include <map>
#include <string>

namespace rvnp4 {

// The system's device for port n when nothing else is configured (one definition per platform).
std::string DefaultDevicePath(unsigned port);

class PortDirectory {
public:
    void setDevice(unsigned port, std::string path) { m_devices[port] = std::move(path); }
    std::string devicePath(unsigned port) const
    {
        if (auto it = m_devices.find(port); it != m_devices.end()) return it->second;
        return DefaultDevicePath(port);
    }

private:
    std::map<unsigned, std::string> m_devices;
};

}  // namespace rvnp4
