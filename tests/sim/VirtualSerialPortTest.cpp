#include "sim/VirtualSerialPort.h"

#include <gtest/gtest.h>

#include <vector>

namespace rvnp4 {
namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

const Bytes kProgram{'P', 'R', 'O', 'G', 'R', 'A', 'M'};
const Bytes kReadPassword{'R', 0x41, 0xD0, 16};

// At 9,600 baud and 10 bits a byte the k-th byte ends ceil(k * 1041.67) µs after the start.
constexpr VirtualTime kByte1{1042};
constexpr VirtualTime kBytes7{7292};
constexpr VirtualTime kBytes8{8334};

class VirtualSerialPortTest : public ::testing::Test {
protected:
    explicit VirtualSerialPortTest(LineSettings line = {}) : port(clock, line)
    {
        port.addDevice("virtual:1", &radio);
        port.addDevice("virtual:2", nullptr);  // a cable with no radio at its end
    }

    Bytes readAll()
    {
        Bytes out(port.bytesWaiting());
        out.resize(port.read(out));
        return out;
    }

    VirtualClock clock;
    VirtualRadio radio{RadioVariant::S};
    VirtualSerialPort port;
};

TEST_F(VirtualSerialPortTest, EchoAndAnswerArriveOneByteTimeEach)
{
    ASSERT_EQ(port.open("virtual:1"), PortOpenError::None);
    ASSERT_TRUE(port.write(kProgram));
    const struct {
        VirtualTime at;
        std::size_t waiting;
    } steps[] = {
        {kByte1 - 1us, 0}, {kByte1, 1}, {kBytes7 - 1us, 6}, {kBytes7, 7}, {kBytes8 - 1us, 7}, {kBytes8, 8},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.at.count());
        clock.runFor(s.at - clock.now());
        EXPECT_EQ(port.bytesWaiting(), s.waiting);
    }
    Bytes expected = kProgram;
    expected.push_back('S');
    EXPECT_EQ(readAll(), expected);
}

TEST_F(VirtualSerialPortTest, BlockReadTakesTwentyFourByteTimes)
{
    port.open("virtual:1");
    port.write(kProgram);
    clock.runFor(10ms);
    readAll();

    const VirtualTime start = clock.now();
    port.write(kReadPassword);
    EXPECT_EQ(port.arrivalTime(start, 24), start + 25ms);
    clock.runFor(25ms - 1us);
    EXPECT_EQ(port.bytesWaiting(), 23U);
    clock.runFor(1us);
    const Bytes got = readAll();
    ASSERT_EQ(got.size(), 24U);
    EXPECT_EQ(Bytes(got.begin(), got.begin() + 4), kReadPassword);
    EXPECT_EQ(got[4], 'W');
    EXPECT_EQ(radio.blockAddresses(RadioRequest::ReadBlock), (std::vector<std::uint16_t>{0x41D0}));
}

TEST_F(VirtualSerialPortTest, APollingTimerSeesTheAnswerAtTheFirstPollAfterItsLastByte)
{
    Bytes received;
    clock.setTimerHandler([&](LinkTimer) {
        Bytes chunk(port.bytesWaiting());
        chunk.resize(port.read(chunk));
        received.insert(received.end(), chunk.begin(), chunk.end());
    });
    port.open("virtual:1");
    port.write(kProgram);
    clock.arm(LinkTimer::Receive, 3ms);
    ASSERT_TRUE(clock.runUntil([&] { return received.size() == 8; }, 1s));
    EXPECT_EQ(clock.now(), 9ms);
}

TEST_F(VirtualSerialPortTest, ARequestSplitOverTwoWritesIsAnsweredOnce)
{
    port.open("virtual:1");
    port.write(Bytes(kProgram.begin(), kProgram.begin() + 3));
    clock.runFor(20ms);
    EXPECT_EQ(readAll(), Bytes(kProgram.begin(), kProgram.begin() + 3));
    port.write(Bytes(kProgram.begin() + 3, kProgram.end()));
    clock.runFor(20ms);
    EXPECT_EQ(readAll(), (Bytes{'G', 'R', 'A', 'M', 'S'}));
    EXPECT_EQ(radio.count(RadioRequest::Handshake), 1U);
}

TEST_F(VirtualSerialPortTest, OpenRoutesByDeviceName)
{
    port.addDevice("virtual:3", nullptr);
    port.setOpenFailure("virtual:3", PortOpenError::Busy);
    const struct {
        const char* device;
        PortOpenError result;
    } cases[] = {
        {"virtual:1", PortOpenError::None},
        {"virtual:2", PortOpenError::None},
        {"virtual:3", PortOpenError::Busy},
        {"/dev/ttyUSB0", PortOpenError::NotFound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        EXPECT_EQ(port.open(c.device), c.result);
        EXPECT_EQ(port.isOpen(), c.result == PortOpenError::None);
        if (c.result != PortOpenError::None) {
            EXPECT_FALSE(port.lastError().empty());
        }
    }
    ASSERT_EQ(port.openAttempts().size(), 4U);
    EXPECT_EQ(port.openAttempts()[2].device, "virtual:3");
}

TEST_F(VirtualSerialPortTest, CableWithoutRadioOnlyEchoes)
{
    port.open("virtual:2");
    port.write(kProgram);
    clock.runFor(1s);
    EXPECT_EQ(readAll(), kProgram);
    EXPECT_EQ(radio.requestCount(), 0U);
}

TEST_F(VirtualSerialPortTest, PurgeDropsArrivedBytesButNotThoseStillOnTheWire)
{
    port.open("virtual:1");
    port.write(kProgram);
    clock.runFor(kBytes7);
    port.purgeInput();
    EXPECT_EQ(port.bytesWaiting(), 0U);
    clock.runFor(10ms);
    EXPECT_EQ(readAll(), Bytes{'S'});
}

TEST_F(VirtualSerialPortTest, PulledCableFailsWritesAndStopsBytes)
{
    port.open("virtual:1");
    port.write(kProgram);
    clock.runFor(3ms);
    port.setUnplugged("virtual:1", true);
    clock.runFor(20ms);
    EXPECT_EQ(port.bytesWaiting(), 0U);
    EXPECT_EQ(radio.requestCount(), 0U);  // the request never reached the radio
    EXPECT_FALSE(port.write(kReadPassword));
    EXPECT_FALSE(port.lastError().empty());
    EXPECT_EQ(port.open("virtual:1"), PortOpenError::NotFound);

    port.setUnplugged("virtual:1", false);
    EXPECT_EQ(port.open("virtual:1"), PortOpenError::None);
    EXPECT_TRUE(port.write(kProgram));
}

TEST_F(VirtualSerialPortTest, ClosingDrainsWrittenRequestsToTheRadioAndDropsTheirAnswers)
{
    // The end byte written just before closing still reaches the radio, as a real close drains.
    port.open("virtual:1");
    port.write(kProgram);
    clock.runFor(10ms);
    port.write(Bytes{'E'});
    port.close();
    EXPECT_EQ(radio.count(RadioRequest::End), 1U);
    EXPECT_FALSE(radio.sessionOpen());
    EXPECT_FALSE(port.write(kProgram));

    port.open("virtual:1");
    port.write(kProgram);
    port.open("virtual:2");  // reopening closes first: the handshake arrives, its answer is lost
    EXPECT_EQ(radio.count(RadioRequest::Handshake), 2U);
    clock.runFor(20ms);
    EXPECT_EQ(port.bytesWaiting(), 0U);
    EXPECT_EQ(radio.count(RadioRequest::Handshake), 2U);  // delivered once only
}

TEST_F(VirtualSerialPortTest, BackToBackWritesQueueOnTheTransmitter)
{
    port.open("virtual:2");
    port.write(kProgram);
    port.write(Bytes{'E'});
    clock.runFor(kBytes8 - 1us);
    EXPECT_EQ(port.bytesWaiting(), 7U);
    clock.runFor(1us);
    EXPECT_EQ(port.bytesWaiting(), 8U);
}

class TurnaroundTest : public VirtualSerialPortTest {
protected:
    TurnaroundTest() : VirtualSerialPortTest(LineSettings{.turnaround = 5ms}) {}
};

TEST_F(TurnaroundTest, TheRadioStartsItsAnswerAfterTheTurnaround)
{
    port.open("virtual:1");
    port.write(kProgram);
    clock.runFor(kBytes7 + 5ms + kByte1 - 1us);
    EXPECT_EQ(port.bytesWaiting(), 7U);
    clock.runFor(1us);
    EXPECT_EQ(port.bytesWaiting(), 8U);
}

class UnpacedLineTest : public VirtualSerialPortTest {
protected:
    UnpacedLineTest() : VirtualSerialPortTest(LineSettings{.paced = false}) {}
};

TEST_F(UnpacedLineTest, EchoAndAnswerArriveAtOnce)
{
    port.open("virtual:1");
    port.write(kReadPassword);  // no session yet: echo only
    port.write(kProgram);
    Bytes expected = kReadPassword;
    expected.insert(expected.end(), kProgram.begin(), kProgram.end());
    expected.push_back('S');
    EXPECT_EQ(readAll(), expected);
    EXPECT_EQ(clock.now(), 0us);
}

}  // namespace
}  // namespace rvnp4
