#include "link/PosixSerialPort.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace rvnp4 {
namespace {

using namespace std::chrono_literals;

// A pseudo-terminal delivers bytes asynchronously; waits are bounded generously so that a slow
// machine never fails a test, and no test depends on how long anything takes.
constexpr auto kArrivalLimit = 10s;

bool WaitUntil(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + kArrivalLimit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

std::vector<std::uint8_t> AllByteValues()
{
    std::vector<std::uint8_t> bytes(256);
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{0});
    return bytes;
}

// The master side of a pseudo-terminal stands in for the radio; the port under test opens the
// slave device as it would open /dev/ttyUSB0.
class PosixSerialPortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(m_master, 0);
        ASSERT_EQ(::grantpt(m_master), 0);
        ASSERT_EQ(::unlockpt(m_master), 0);
        const char* name = ::ptsname(m_master);
        ASSERT_NE(name, nullptr);
        m_slave = name;
        ASSERT_EQ(::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK), 0);
    }

    void TearDown() override { closeMaster(); }

    void closeMaster()
    {
        if (m_master >= 0) ::close(m_master);
        m_master = -1;
    }

    void writeMaster(const std::vector<std::uint8_t>& bytes)
    {
        ASSERT_EQ(::write(m_master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    // Collects what the port sent until `count` bytes are in or the wait runs out.
    std::vector<std::uint8_t> readMaster(std::size_t count)
    {
        std::vector<std::uint8_t> got;
        WaitUntil([&] {
            std::uint8_t buffer[512];
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            if (n > 0) got.insert(got.end(), buffer, buffer + n);
            return got.size() >= count;
        });
        return got;
    }

    int m_master = -1;
    std::string m_slave;
};

TEST_F(PosixSerialPortTest, OpensWithTheRadioLineSettings)
{
    PosixSerialPort port;
    ASSERT_EQ(port.open(m_slave), PortOpenError::None) << port.lastError();
    EXPECT_TRUE(port.isOpen());
    EXPECT_FALSE(port.hasFailed());

    // The master reports the line settings of its slave.
    termios tio{};
    ASSERT_EQ(::tcgetattr(m_master, &tio), 0);
    EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B9600));
    EXPECT_EQ(cfgetispeed(&tio), static_cast<speed_t>(B9600));
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0U);
    EXPECT_EQ(tio.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
    EXPECT_EQ(tio.c_iflag & (IXON | IXOFF | IXANY | ICRNL | INLCR | IGNCR | ISTRIP), 0U);
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0U);
    EXPECT_EQ(tio.c_oflag & OPOST, 0U);
}

TEST_F(PosixSerialPortTest, CarriesEveryByteValueUnchangedBothWays)
{
    // All 256 values include CR, LF, XON, XOFF, the interrupt and end-of-file characters: none
    // may be translated, swallowed or echoed.
    const auto bytes = AllByteValues();
    PosixSerialPort port;
    ASSERT_EQ(port.open(m_slave), PortOpenError::None) << port.lastError();

    ASSERT_TRUE(port.write(bytes)) << port.lastError();
    EXPECT_EQ(readMaster(bytes.size()), bytes);

    writeMaster(bytes);
    ASSERT_TRUE(WaitUntil([&] { return port.bytesWaiting() >= bytes.size(); }));
    EXPECT_EQ(port.bytesWaiting(), bytes.size());
    std::vector<std::uint8_t> got(bytes.size() + 10);
    std::size_t total = 0;
    while (total < bytes.size()) {
        const std::size_t n = port.read(std::span(got).subspan(total));
        ASSERT_GT(n, 0U);
        total += n;
    }
    got.resize(total);
    EXPECT_EQ(got, bytes);
    EXPECT_EQ(port.bytesWaiting(), 0U);
    EXPECT_EQ(port.read(got), 0U) << "a read with nothing waiting returns at once";

    // Nothing the port received came back to the master as an echo.
    std::uint8_t stray = 0;
    EXPECT_LT(::read(m_master, &stray, 1), 1);
}

TEST_F(PosixSerialPortTest, PurgeDropsWaitingInput)
{
    const std::vector<std::pair<const char*, void (PosixSerialPort::*)()>> purges = {
        {"purge", &PosixSerialPort::purge}, {"purgeInput", &PosixSerialPort::purgeInput}};
    PosixSerialPort port;
    ASSERT_EQ(port.open(m_slave), PortOpenError::None) << port.lastError();
    for (const auto& [name, purge] : purges) {
        SCOPED_TRACE(name);
        writeMaster({0x57, 0x41, 0xD0, 0x10, 0x00});
        ASSERT_TRUE(WaitUntil([&] { return port.bytesWaiting() == 5; }));
        (port.*purge)();
        EXPECT_EQ(port.bytesWaiting(), 0U);
        std::uint8_t buffer[8];
        EXPECT_EQ(port.read(buffer), 0U);
    }
}

TEST_F(PosixSerialPortTest, SecondOpenOfAHeldDeviceIsBusyUntilTheHolderCloses)
{
    // Runs as root too: the advisory lock refuses root where the terminal's exclusive flag does not.
    PosixSerialPort holder;
    ASSERT_EQ(holder.open(m_slave), PortOpenError::None) << holder.lastError();

    PosixSerialPort other;
    EXPECT_EQ(other.open(m_slave), PortOpenError::Busy);
    EXPECT_FALSE(other.isOpen());
    EXPECT_NE(other.lastError().find(m_slave), std::string::npos) << other.lastError();

    // The refused attempt leaves the holder's line working.
    ASSERT_TRUE(holder.write(std::vector<std::uint8_t>{0x45}));
    EXPECT_EQ(readMaster(1), std::vector<std::uint8_t>{0x45});

    // The holder may reopen its own device; once it lets go, the other gets it.
    EXPECT_EQ(holder.open(m_slave), PortOpenError::None) << holder.lastError();
    holder.close();
    EXPECT_FALSE(holder.isOpen());
    EXPECT_EQ(other.open(m_slave), PortOpenError::None) << other.lastError();
}

TEST_F(PosixSerialPortTest, MoveCarriesTheOpenPortAndDestructionReleasesIt)
{
    {
        PosixSerialPort first;
        ASSERT_EQ(first.open(m_slave), PortOpenError::None) << first.lastError();
        PosixSerialPort second(std::move(first));
        EXPECT_FALSE(first.isOpen());  // NOLINT(bugprone-use-after-move): the moved-from state is defined
        ASSERT_TRUE(second.isOpen());
        PosixSerialPort third;
        third = std::move(second);
        ASSERT_TRUE(third.write(std::vector<std::uint8_t>{0x06}));
        EXPECT_EQ(readMaster(1), std::vector<std::uint8_t>{0x06});
    }
    PosixSerialPort again;
    EXPECT_EQ(again.open(m_slave), PortOpenError::None) << again.lastError();
}

TEST_F(PosixSerialPortTest, HangUpFailsTheWriteWithoutCrashing)
{
    PosixSerialPort port;
    ASSERT_EQ(port.open(m_slave), PortOpenError::None) << port.lastError();
    closeMaster();  // the cable is pulled

    const std::vector<std::uint8_t> request = {'P', 'R', 'O', 'G', 'R', 'A', 'M'};
    EXPECT_TRUE(WaitUntil([&] { return !port.write(request); }));
    EXPECT_EQ(port.bytesWaiting(), 0U);
    std::uint8_t buffer[8];
    EXPECT_EQ(port.read(buffer), 0U);
    EXPECT_TRUE(port.hasFailed());
    EXPECT_FALSE(port.lastError().empty());
    EXPECT_FALSE(port.write(request)) << "a failed port stays failed";
    port.close();
    EXPECT_FALSE(port.hasFailed());
}

TEST_F(PosixSerialPortTest, HangUpIsSeenByThePoll)
{
    PosixSerialPort port;
    ASSERT_EQ(port.open(m_slave), PortOpenError::None) << port.lastError();
    closeMaster();
    EXPECT_TRUE(WaitUntil([&] {
        port.bytesWaiting();
        return port.hasFailed();
    }));
    EXPECT_FALSE(port.write(std::vector<std::uint8_t>{0x45}));
}

TEST_F(PosixSerialPortTest, WriteGivesUpWhenTheDeviceStopsTakingData)
{
    // Nobody reads the master: once the terminal's buffers are full the write must fail after its
    // bounded wait instead of hanging the engine.
    PosixSerialPort port;
    ASSERT_EQ(port.open(m_slave), PortOpenError::None) << port.lastError();
    const std::vector<std::uint8_t> flood(1 << 20, 0x55);
    EXPECT_FALSE(port.write(flood));
    EXPECT_NE(port.lastError().find("timed out"), std::string::npos) << port.lastError();
}

TEST(PosixSerialPortOpen, ReportsWhyAPathIsNoSerialPort)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("rvnp4-serial-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path regular = dir / "plain.txt";
    std::ofstream(regular) << "not a port\n";

    struct Case {
        const char* name;
        std::string path;
        PortOpenError expected;
    };
    const Case cases[] = {
        {"missing device", (dir / "ttyUSB9").string(), PortOpenError::NotFound},
        {"missing folder", (dir / "nowhere" / "ttyUSB0").string(), PortOpenError::NotFound},
        {"path through a file", (regular / "ttyUSB0").string(), PortOpenError::NotFound},
        {"regular file", regular.string(), PortOpenError::NotASerialPort},
        {"directory", dir.string(), PortOpenError::NotASerialPort},
        {"character device that is no terminal", "/dev/null", PortOpenError::NotASerialPort},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PosixSerialPort port;
        EXPECT_EQ(port.open(c.path), c.expected);
        EXPECT_FALSE(port.isOpen());
        EXPECT_NE(port.lastError().find(c.path), std::string::npos) << port.lastError();
        EXPECT_EQ(port.bytesWaiting(), 0U);
        EXPECT_FALSE(port.write(std::vector<std::uint8_t>{0x45}));
    }
    // The regular file was not touched.
    std::ifstream in(regular);
    std::string content;
    std::getline(in, content);
    EXPECT_EQ(content, "not a port");
    fs::remove_all(dir);
}

// Opens `device` as an unprivileged user and reports through the exit code: 0 = PermissionDenied
// with the advice, 1 = another outcome, 2 = advice missing, 3 = could not drop privileges.
int OpenWithoutRights(const std::string& device)
{
    if (::geteuid() == 0) {
        constexpr uid_t kNobody = 65534;
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) return 3;
    }
    PosixSerialPort port;
    if (port.open(device) != PortOpenError::PermissionDenied) return 1;
#if defined(__linux__)
    if (port.lastError().find("dialout") == std::string::npos) return 2;
#endif
    return 0;
}

TEST_F(PosixSerialPortTest, MissingRightsAreReportedWithTheRemedy)
{
    if (::geteuid() != 0) {
        // The slave belongs to us; taking our own rights away has the same effect.
        ASSERT_EQ(::chmod(m_slave.c_str(), 0), 0);
        EXPECT_EQ(OpenWithoutRights(m_slave), 0);
        return;
    }
    // Root is never refused, so a child process drops to an unprivileged user first.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(OpenWithoutRights(m_slave));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "cannot switch to an unprivileged user here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace rvnp4
