/*
 * Tests how the port choice, the automatic search flag and the port-to-device directory are read
 * from and written to the INI file. ReadPortSettings and WritePortSettings handle Port and
 * AutoSeachPort in the config section. LoadPortDirectory and WritePortDevice handle the ports
 * section, where each COMn key names a device path. Every written file is parsed again and read
 * back, so the write format must be one that the readers accept.
 */
#include "link/PortConfig.h"

#include <gtest/gtest.h>

#include <string>

namespace rvnp4 {
namespace {

TEST(PortConfig, ReadsPortAndAutomaticSearchWithTheirDefaults)
{
    // Each case gives file text and the port and search flag it must produce; an unusable value
    // must give the default.
    struct Case {
        const char* file;
        unsigned port;
        bool autoSearch;
    };
    // An empty file gives port 1 with search on. Section and key names ignore case, spaces around
    // '=' are ignored, and "false" counts as off. A port of 0, 10, -3 or COM3 falls back to 1, and
    // "maybe" falls back to search on.
    const Case cases[] = {
        {"", 1, true},
        {"[config]\nPort=7\nAutoSeachPort=0\n", 7, false},
        {"[CONFIG]\nport = 9\nautoseachport = false\n", 9, false},
        {"[config]\nPort=0\n", 1, true},
        {"[config]\nPort=10\n", 1, true},
        {"[config]\nPort=-3\n", 1, true},
        {"[config]\nPort=COM3\nAutoSeachPort=maybe\n", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The settings start at values that differ from the expected ones, so a passing case shows
        // that the value was read or defaulted and not left over.
        PortSettings settings;
        settings.selectedPort = 5;
        settings.AutoSeachPort = !c.autoSearch;
        settings.AvailablePorts = {2, 5};
        ReadPortSettings(IniFile::parse(c.file), settings);
        EXPECT_EQ(settings.selectedPort, c.port);
        EXPECT_EQ(settings.AutoSeachPort, c.autoSearch);
        // Reading the file never touches AvailablePorts; only the scan fills it.
        EXPECT_EQ(settings.AvailablePorts, (std::vector<std::uint8_t>{2, 5})) << "the scan owns the list";
    }
}

TEST(PortConfig, WritesBothKeysAndReadsThemBack)
{
    IniFile ini = IniFile::parse("; kept\n[config]\nLanguage=0\nPort=2\n");
    PortSettings settings;
    settings.selectedPort = 4;
    settings.AutoSeachPort = false;
    WritePortSettings(ini, settings);
    // Port is replaced where it stands and AutoSeachPort is added at the end of the section as 0.
    // The leading comment and Language stay as they were.
    EXPECT_EQ(ini.text(), "; kept\n[config]\nLanguage=0\nPort=4\nAutoSeachPort=0\n");

    PortSettings back;
    ReadPortSettings(ini, back);
    EXPECT_EQ(back.selectedPort, 4U);
    EXPECT_FALSE(back.AutoSeachPort);
}

TEST(PortConfig, DirectoryTakesNamedDevicesAndKeepsDefaultsForTheRest)
{
    // Lower-case "com1" with spaces is accepted and an empty COM2 keeps its default. COM0 and
    // COM10 are outside 1..9 and are ignored.
    const PortDirectory directory = LoadPortDirectory(IniFile::parse("[ports]\n"
                                                                     "COM3=/dev/ttyACM0\n"
                                                                     "com1 = /dev/serial/by-id/usb-cable\n"
                                                                     "COM2=\n"
                                                                     "COM10=/dev/ttyS9\n"
                                                                     "COM0=/dev/ttyS0\n"));
    EXPECT_EQ(directory.devicePath(1), "/dev/serial/by-id/usb-cable");
    // An unconfigured port n defaults to /dev/ttyUSB(n-1), so port 2 gives ttyUSB1 and port 9
    // gives ttyUSB8.
    EXPECT_EQ(directory.devicePath(2), "/dev/ttyUSB1");
    EXPECT_EQ(directory.devicePath(3), "/dev/ttyACM0");
    EXPECT_EQ(directory.devicePath(9), "/dev/ttyUSB8");
    EXPECT_EQ(directory.devicePath(10), "/dev/ttyUSB9") << "ports above 9 are never configured";
}

TEST(PortConfig, WrittenDevicesReadBackAndAnEmptyOneGivesTheDefault)
{
    IniFile ini = IniFile::parse("[config]\nPort=2\n[ports]\nCOM2=/dev/ttyS1\n");
    EXPECT_TRUE(WritePortDevice(ini, 3, "/dev/ttyACM0"));
    // An empty path removes the entry, so port 2 goes back to its default and does not keep
    // /dev/ttyS1.
    EXPECT_TRUE(WritePortDevice(ini, 2, ""));
    EXPECT_TRUE(WritePortDevice(ini, 9, "/dev/serial/by-id/usb-FTDI cable"));
    const struct {
        unsigned port;
        const char* path;
    } refused[] = {{0, "/dev/ttyS0"}, {10, "/dev/ttyS9"}, {4, "/dev/tty\nUSB3"}};
    for (const auto& r : refused) {
        SCOPED_TRACE(r.port);
        EXPECT_FALSE(WritePortDevice(ini, r.port, r.path));
    }

    // The text is parsed again, so the check is on what the written file really says and not on
    // the in-memory object.
    const PortDirectory directory = LoadPortDirectory(IniFile::parse(ini.text()));
    EXPECT_EQ(directory.devicePath(2), "/dev/ttyUSB1");
    EXPECT_EQ(directory.devicePath(3), "/dev/ttyACM0");
    EXPECT_EQ(directory.devicePath(4), "/dev/ttyUSB3");
    EXPECT_EQ(directory.devicePath(9), "/dev/serial/by-id/usb-FTDI cable");
    EXPECT_EQ(IniFile::parse(ini.text()).getInt("config", "Port", 0), 2) << "other sections are left alone";
}

}  // namespace
}  // namespace rvnp4
