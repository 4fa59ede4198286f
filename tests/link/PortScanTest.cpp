// The port list and the selected-port rule.

#include "link/PortScan.h"
#include "sim/VirtualClock.h"
#include "sim/VirtualSerialPort.h"

#include <gtest/gtest.h>

namespace rvnp4 {
namespace {

// The scan tries to open ports 1 to 9 once each, in order, using the directory's paths. It keeps
// only those that open, closes the device afterwards and replaces the earlier list.
TEST(PortScan, ListsThePortsOneToNineThatOpenNow)
{
    VirtualClock clock;
    VirtualSerialPort port(clock);
    PortDirectory directory;
    directory.setDevice(10, "/dev/ttyACM0");
    // Ports 2, 5 and 9 have devices, but port 5 fails to open as busy, so only 2 and 9 are listed.
    for (unsigned n : {2U, 5U, 9U}) port.addDevice(directory.devicePath(n), nullptr);
    port.addDevice("/dev/ttyACM0", nullptr);                                  // port 10: never scanned
    port.setOpenFailure(directory.devicePath(5), PortOpenError::Busy);  // held by another program

    PortSettings settings;
    settings.AvailablePorts = {1, 3};  // from an earlier scan
    ScanComPorts(port, directory, settings);

    EXPECT_EQ(settings.AvailablePorts, (std::vector<std::uint8_t>{2, 9}));
    EXPECT_FALSE(port.isOpen());
    // Nine attempts in all: port 10 has a device yet is never tried.
    ASSERT_EQ(port.openAttempts().size(), 9U);
    for (unsigned n = 1; n <= 9; ++n) EXPECT_EQ(port.openAttempts()[n - 1].device, directory.devicePath(n));
}

TEST(PortScan, SelectedPortNotInTheListBecomesPortOne)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> available;
        unsigned selected;
        unsigned expected;
    };
    // The selection stays only when it is in the list. Otherwise it becomes 1, even when 1 is not
    // listed either, as with an empty list or port 12. The list itself is never changed.
    const Case cases[] = {
        {"listed", {2, 4}, 4, 4},
        {"not listed", {2, 4}, 3, 1},
        {"port 1 absent too", {2, 4}, 7, 1},
        {"empty list", {}, 5, 1},
        {"out of range", {1, 2}, 12, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PortSettings settings;
        settings.AvailablePorts = c.available;
        settings.selectedPort = c.selected;
        ValidateSelectedPort(settings);
        EXPECT_EQ(settings.selectedPort, c.expected);
        EXPECT_EQ(settings.AvailablePorts, c.available);
    }
}

}  // namespace
}  // namespace rvnp4
