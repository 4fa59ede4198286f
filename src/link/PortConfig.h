#pragma once
// The port part of the configuration file: the selected port and automatic search in section
// "config" (keys "Port" and "AutoSeachPort"), and the device path of each port number in section
// "ports" (keys "COM1".."COM9"). The application reads them at start-up and writes the two
// settings back at exit; the port list itself is rebuilt by a scan and never stored.

#include "link/PortDirectory.h"
#include "link/PortSettings.h"
#include "model/IniFile.h"

#include <string_view>

namespace rvnp4 {

inline constexpr std::string_view kConfigSection = "config";
inline constexpr std::string_view kPortsSection = "ports";
inline constexpr std::string_view kPortKey = "Port";
inline constexpr std::string_view kAutoSeachPortKey = "AutoSeachPort";

// Port numbers 1..9 named in section "ports" map to their paths; the others keep the default
// device. An empty path is ignored.
PortDirectory LoadPortDirectory(const IniFile& ini);

// Names the device of port 1..9 in section "ports"; an empty path gives the port its default
// device again. False, changing nothing, for a port outside 1..9 or a path a line cannot hold.
bool WritePortDevice(IniFile& ini, unsigned port, std::string_view path);

// Reads "Port" (default 1) and "AutoSeachPort" (default true). A port number outside 1..9 becomes
// 1, the same fallback as a configured port that is not present. AvailablePorts is left alone.
void ReadPortSettings(const IniFile& ini, PortSettings& settings);

// Writes "Port" as an integer and "AutoSeachPort" as "1" or "0".
void WritePortSettings(IniFile& ini, const PortSettings& settings);

}  // namespace rvnp4
