#pragma once
// Maps the port numbers 1..9 that the user chooses to device paths. By default port n is
// /dev/ttyUSB<n-1>; the configuration file's section "ports" may name any device for a number
// (key "COM3" = /dev/ttyACM0, say), and the command line may pin a number to a path.

#include <map>
#include <string>

namespace rvnp4 {

class PortDirectory {
public:
    void setDevice(unsigned port, std::string path) { m_devices[port] = std::move(path); }
    std::string devicePath(unsigned port) const
    {
        if (auto it = m_devices.find(port); it != m_devices.end()) return it->second;
        return "/dev/ttyUSB" + std::to_string(port == 0 ? 0 : port - 1);
    }

private:
    std::map<unsigned, std::string> m_devices;
};

}  // namespace rvnp4
