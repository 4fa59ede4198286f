#include "link/PortConfig.h"

#include <string>

namespace rvnp4 {

PortDirectory LoadPortDirectory(const IniFile& ini)
{
    PortDirectory directory;
    for (unsigned port = 1; port <= kMaxPortNumber; ++port) {
        const std::string path = ini.getString(kPortsSection, "COM" + std::to_string(port), "");
        if (!path.empty()) directory.setDevice(port, path);
    }
    return directory;
}

void ReadPortSettings(const IniFile& ini, PortSettings& settings)
{
    const int port = ini.getInt(kConfigSection, kPortKey, 1);
    settings.selectedPort = (port >= 1 && port <= static_cast<int>(kMaxPortNumber)) ? static_cast<unsigned>(port) : 1U;
    settings.AutoSeachPort = ini.getBool(kConfigSection, kAutoSeachPortKey, true);
}

void WritePortSettings(IniFile& ini, const PortSettings& settings)
{
    ini.setInt(kConfigSection, kPortKey, settings.selectedPort);
    ini.setBool(kConfigSection, kAutoSeachPortKey, settings.AutoSeachPort);
}

}  // namespace rvnp4
