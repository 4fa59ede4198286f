/*
 * Tests the virtual serial port, which joins the virtual clock to radios by device name: write()
 * puts bytes on a simulated wire, the cable echoes each byte, the radio's answer follows, and
 * bytes become readable only when the clock reaches their arrival time. By default a byte takes 10
 * bits at 9,600 baud. The fixture registers "virtual:1" with a radio and "virtual:2" with none.
 * Tests cover pacing, polling, split requests, open routing and failures, purging, unplugging,
 * closing, turnaround, an unpaced line, and a line script that disturbs single exchanges.
 */
#include "sim/VirtualSerialPort.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace rvnp4 {
namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

const Bytes kProgram{'P', 'R', 'O', 'G', 'R', 'A', 'M'};
const Bytes kReadPassword{'R', 0x41, 0xD0, 16};

// At 9,600 baud and 10 bits a byte the k-th byte ends ceil(k * 1041.67) µs after the start.
constexpr VirtualTime kByte1{1042};
// ceil(7 × 1041.67) = 7292 µs, the end of the seventh byte.
constexpr VirtualTime kBytes7{7292};
// ceil(8 × 1041.67) = 8334 µs, the end of the eighth byte.
constexpr VirtualTime kBytes8{8334};

class VirtualSerialPortTest : public ::testing::Test {
protected:
    // The line settings default so that subclasses can pass their own; port is declared after
    // clock and radio, so both exist when it is built.
    explicit VirtualSerialPortTest(LineSettings line = {}) : port(clock, line)
    {
        port.addDevice("virtual:1", &radio);
        port.addDevice("virtual:2", nullptr);  // a cable with no radio at its end
    }

    // Sizes the buffer to what is waiting, then trims it to the count read() returns.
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
        // Runs by the difference from now, so each step lands at its absolute time.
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
    // 10 ms is past 8334 µs, so the handshake exchange is complete and readAll clears it.
    clock.runFor(10ms);
    readAll();

    const VirtualTime start = clock.now();
    port.write(kReadPassword);
    // Four echoed request bytes plus the 20-byte answer make 24 bytes: ceil(24 × 1041.67) = 25000
    // µs.
    EXPECT_EQ(port.arrivalTime(start, 24), start + 25ms);
    clock.runFor(25ms - 1us);
    EXPECT_EQ(port.bytesWaiting(), 23U);
    clock.runFor(1us);
    const Bytes got = readAll();
    ASSERT_EQ(got.size(), 24U);
    EXPECT_EQ(Bytes(got.begin(), got.begin() + 4), kReadPassword);
    // The fifth byte begins the radio's answer.
    EXPECT_EQ(got[4], 'W');
    EXPECT_EQ(radio.blockAddresses(RadioRequest::ReadBlock), (std::vector<std::uint16_t>{0x41D0}));
}

TEST_F(VirtualSerialPortTest, APollingTimerSeesTheAnswerAtTheFirstPollAfterItsLastByte)
{
    Bytes received;
    // Each firing drains everything then waiting.
    clock.setTimerHandler([&](LinkTimer) {
        Bytes chunk(port.bytesWaiting());
        chunk.resize(port.read(chunk));
        received.insert(received.end(), chunk.begin(), chunk.end());
    });
    port.open("virtual:1");
    port.write(kProgram);
    clock.arm(LinkTimer::Receive, 3ms);
    ASSERT_TRUE(clock.runUntil([&] { return received.size() == 8; }, 1s));
    // Polls come at 3, 6 and 9 ms; the eighth byte arrives at 8.334 ms, so the poll at 9 ms is the
    // first to see all eight.
    EXPECT_EQ(clock.now(), 9ms);
}

TEST_F(VirtualSerialPortTest, ARequestSplitOverTwoWritesIsAnsweredOnce)
{
    port.open("virtual:1");
    // The first three bytes are only echoed; the radio holds them as a partial request until the
    // rest arrives.
    port.write(Bytes(kProgram.begin(), kProgram.begin() + 3));
    clock.runFor(20ms);
    EXPECT_EQ(readAll(), Bytes(kProgram.begin(), kProgram.begin() + 3));
    port.write(Bytes(kProgram.begin() + 3, kProgram.end()));
    clock.runFor(20ms);
    // The remaining four echoes come back with the single 'S' answer after them.
    EXPECT_EQ(readAll(), (Bytes{'G', 'R', 'A', 'M', 'S'}));
    EXPECT_EQ(radio.count(RadioRequest::Handshake), 1U);
}

TEST_F(VirtualSerialPortTest, OpenRoutesByDeviceName)
{
    port.addDevice("virtual:3", nullptr);
    // virtual:3 exists but every open of it fails with Busy; a name never registered gives
    // NotFound.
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
        // A failed open leaves the port closed even though the previous open succeeded.
        EXPECT_EQ(port.isOpen(), c.result == PortOpenError::None);
        if (c.result != PortOpenError::None) {
            EXPECT_FALSE(port.lastError().empty());
        }
    }
    // Every attempt is recorded in order, failures included, so the third is virtual:3.
    ASSERT_EQ(port.openAttempts().size(), 4U);
    EXPECT_EQ(port.openAttempts()[2].device, "virtual:3");
}

TEST_F(VirtualSerialPortTest, CableWithoutRadioOnlyEchoes)
{
    port.open("virtual:2");
    port.write(kProgram);
    clock.runFor(1s);
    // Without a radio only the echo returns, and the fixture's radio sees no request.
    EXPECT_EQ(readAll(), kProgram);
    EXPECT_EQ(radio.requestCount(), 0U);
}

TEST_F(VirtualSerialPortTest, PurgeDropsArrivedBytesButNotThoseStillOnTheWire)
{
    port.open("virtual:1");
    port.write(kProgram);
    // At kBytes7 all seven echoes have arrived; the purge drops them, while the 'S' still on the
    // wire arrives later.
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
    // Unplugging after 3 ms stops every byte still on the wire, and the radio never receives a
    // complete request.
    port.setUnplugged("virtual:1", true);
    clock.runFor(20ms);
    EXPECT_EQ(port.bytesWaiting(), 0U);
    EXPECT_EQ(radio.requestCount(), 0U);  // the request never reached the radio
    EXPECT_FALSE(port.write(kReadPassword));
    EXPECT_FALSE(port.lastError().empty());
    // While unplugged, writes fail with a message and opening the device reports NotFound.
    EXPECT_EQ(port.open("virtual:1"), PortOpenError::NotFound);

    port.setUnplugged("virtual:1", false);
    // Plugging it back in allows open and write again.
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
    // Closing delivers the written 'E' to the radio without the clock being run, so the session
    // ends; writes after close fail.
    port.close();
    EXPECT_EQ(radio.count(RadioRequest::End), 1U);
    EXPECT_FALSE(radio.sessionOpen());
    EXPECT_FALSE(port.write(kProgram));

    port.open("virtual:1");
    port.write(kProgram);
    // Opening another device closes the current one first: the handshake reaches the radio while
    // its answer is discarded.
    port.open("virtual:2");  // reopening closes first: the handshake arrives, its answer is lost
    EXPECT_EQ(radio.count(RadioRequest::Handshake), 2U);
    clock.runFor(20ms);
    EXPECT_EQ(port.bytesWaiting(), 0U);
    // Running the clock afterwards neither shows the lost answer nor delivers the handshake a
    // second time.
    EXPECT_EQ(radio.count(RadioRequest::Handshake), 2U);  // delivered once only
}

TEST_F(VirtualSerialPortTest, BackToBackWritesQueueOnTheTransmitter)
{
    port.open("virtual:2");
    port.write(kProgram);
    port.write(Bytes{'E'});
    // The second write waits behind the first on the transmitter, so its byte is echoed as the
    // eighth byte time ends, at 8334 µs.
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
    // The answer lands at 7292 + 5000 + 1042 = 13334 µs: the last echo, the 5 ms turnaround, then
    // one byte time.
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
    // Without pacing, everything is readable at once and the clock never moves; the read before
    // the handshake is only echoed.
    port.write(kReadPassword);  // no session yet: echo only
    port.write(kProgram);
    Bytes expected = kReadPassword;
    expected.insert(expected.end(), kProgram.begin(), kProgram.end());
    expected.push_back('S');
    EXPECT_EQ(readAll(), expected);
    EXPECT_EQ(clock.now(), 0us);
}

// ---- A scripted line: each request's exchange disturbed as the script says -----------------

// A 4-byte request and its 20-byte answer take 24 byte times, 25 ms at 9,600 baud.
constexpr VirtualTime kEchoEnd{4167};
// A 4-byte request and its 20-byte answer end at ceil(4 × 1041.67) = 4167 µs and ceil(24 ×
// 1041.67) = 25000 µs.
constexpr VirtualTime kAnswerEnd{25000};

// One disturbance, the exchange it should produce from the clean one, and a check of how many
// bytes have arrived at a chosen moment.
struct ScriptCase {
    const char* name;
    LineDisturbance disturbance;
    // The clean exchange (echo, then answer) turned into what arrives.
    std::function<Bytes(Bytes)> expected;
    // A moment after the request was written, and how many bytes have arrived by then.
    VirtualTime probeAt;
    std::size_t probeCount;
    // Only the case that drops the whole exchange sets this false.
    bool radioSawRequest = true;
};

// Builds a disturbance, leaving fields a fault does not use at their defaults.
LineDisturbance Disturb(LineFault fault, std::size_t position = 0, Bytes bytes = {},
                        std::chrono::microseconds delay = 0us)
{
    LineDisturbance d;
    d.fault = fault;
    d.position = position;
    d.bytes = std::move(bytes);
    d.delay = delay;
    return d;
}

// The first n bytes of b.
Bytes Cut(Bytes b, std::size_t n) { return Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(n)); }

TEST(LineScript, EachDisturbanceChangesOnlyItsOwnExchange)
{
    const auto same = [](Bytes b) { return b; };
    // Clean: 23 bytes just before the 25 ms end. ReplaceByte puts 'X' at exchange index 5.
    // CutShort keeps the 4 echoes and 5 answer bytes. Delayed holds only the 4 echoes 100 ms after
    // the echo end. AllAtOnce shows nothing just before the end. LateNoise appends two bytes 10 ms
    // after the answer, the first not yet in one byte time later.
    const ScriptCase cases[] = {
        {"clean", Disturb(LineFault::Clean), same, kAnswerEnd - 1us, 23},
        {"one byte replaced", Disturb(LineFault::ReplaceByte, 21, {'X'}), [](Bytes b) { b[5] = 'X'; return b; },
         kAnswerEnd, 24},
        {"noise inserted", Disturb(LineFault::InsertNoise, 0, {0xAA, 0xBB}),
         [](Bytes b) { b.insert(b.begin() + 4, {0xAA, 0xBB}); return b; }, kAnswerEnd, 24},
        {"cut short", Disturb(LineFault::CutShort, 25), [](Bytes b) { return Cut(b, 4 + 5); }, 1s, 9},
        {"echo only", Disturb(LineFault::EchoOnly), [](Bytes b) { return Cut(b, 4); }, 1s, 4},
        {"nothing", Disturb(LineFault::Nothing), [](Bytes) { return Bytes{}; }, 1s, 0, false},
        {"delayed", Disturb(LineFault::Delayed, 0, {}, 100ms), same, kEchoEnd + 100ms, 4},
        {"all at once", Disturb(LineFault::AllAtOnce), same, kAnswerEnd - 1us, 0},
        {"late noise", Disturb(LineFault::LateNoise, 0, {0x11, 0x22}, 10ms),
         [](Bytes b) { b.insert(b.end(), {0x11, 0x22}); return b; }, kAnswerEnd + 10ms + kByte1 - 1us, 24},
    };

    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualClock clock;
        VirtualRadio radio(RadioVariant::S);
        VirtualSerialPort port(clock);
        port.addDevice("virtual:1", &radio);
        std::vector<std::size_t> asked;
        // The script is asked once per request, numbered from 0; only request 1, the read after
        // the handshake, is disturbed.
        port.setLineScript([&](std::size_t request) {
            asked.push_back(request);
            return request == 1 ? c.disturbance : LineDisturbance{};
        });
        ASSERT_EQ(port.open("virtual:1"), PortOpenError::None);
        ASSERT_TRUE(port.write(kProgram));
        clock.runFor(10ms);
        Bytes got(port.bytesWaiting());
        got.resize(port.read(got));
        ASSERT_EQ(got, (Bytes{'P', 'R', 'O', 'G', 'R', 'A', 'M', 'S'}));

        const VirtualTime start = clock.now();
        ASSERT_TRUE(port.write(kReadPassword));
        // Probe times count from the moment the read was written.
        clock.runFor(c.probeAt);
        EXPECT_EQ(port.bytesWaiting(), c.probeCount);
        // The remaining time brings the total to 2 s after the write, enough for every disturbed
        // exchange to finish.
        clock.runFor(2s - c.probeAt);
        got.assign(port.bytesWaiting(), 0);
        got.resize(port.read(got));

        // The clean exchange: the echoed read request, then a 'W' header and the radio's current
        // 16 bytes at 0x41D0.
        Bytes clean = kReadPassword;
        clean.push_back('W');
        clean.insert(clean.end(), {0x41, 0xD0, 16});
        const auto data = radio.peek(0x41D0, 16);
        clean.insert(clean.end(), data.begin(), data.end());
        EXPECT_EQ(got, c.expected(clean));
        // Only in the "nothing" case does the read never reach the radio.
        EXPECT_EQ(radio.blockAddresses(RadioRequest::ReadBlock).size(), c.radioSawRequest ? 1U : 0U);
        // The script was consulted exactly for the handshake and the read.
        EXPECT_EQ(asked, (std::vector<std::size_t>{0, 1}));
        EXPECT_EQ(clock.now(), start + 2s);
    }
}

}  // namespace
}  // namespace rvnp4
