/*
 * Links the configuration file to the port objects. Each device path is read under its "COMn" key,
 * and the selected port and search flag are checked as they are read. Every write returns or
 * leaves to IniFile whatever that reports.
 */
#include "link/PortConfig.h"

#include <string>

namespace rvnp4 {

namespace {

// The same key builder serves reading and writing, so a path stored for port 3 under "COM3" is
// found there again.
std::string PortDeviceKey(unsigned port) { return "COM" + std::to_string(port); }

}  // namespace

PortDirectory LoadPortDirectory(const IniFile& ini)
{
    PortDirectory directory;
    for (unsigned port = 1; port <= kMaxPortNumber; ++port) {
        const std::string path = ini.getString(kPortsSection, PortDeviceKey(port), "");
        if (!path.empty()) directory.setDevice(port, path);
    }
    return directory;
}

bool WritePortDevice(IniFile& ini, unsigned port, std::string_view path)
{
    // A CR or LF would split the value over two lines of the file, so such a path is refused
    // before anything is written.
    if (port < 1 || port > kMaxPortNumber || path.find_first_of("\r\n") != std::string_view::npos) return false;
    return ini.setString(kPortsSection, PortDeviceKey(port), path);
}

void ReadPortSettings(const IniFile& ini, PortSettings& settings)
{
    const int port = ini.getInt(kConfigSection, kPortKey, 1);
    // The range is checked on the int before the cast, so Port=-1 or Port=12 gives 1 instead of
    // wrapping to a huge unsigned number.
    settings.selectedPort = (port >= 1 && port <= static_cast<int>(kMaxPortNumber)) ? static_cast<unsigned>(port) : 1U;
    settings.AutoSeachPort = ini.getBool(kConfigSection, kAutoSeachPortKey, true);
}

void WritePortSettings(IniFile& ini, const PortSettings& settings)
{
    ini.setInt(kConfigSection, kPortKey, settings.selectedPort);
    ini.setBool(kConfigSection, kAutoSeachPortKey, settings.AutoSeachPort);
}

}  // namespace rvnp4
