// A scripted line: each request's exchange disturbed as the script says, with the bytes that
// arrive and the moments they arrive at.

#include "sim/VirtualSerialPort.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace rvnp4 {
namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

// Request 0, the handshake. The radio's answer follows the echo, and the test expects "PROGRAMS"
// in all.
const Bytes kProgram{'P', 'R', 'O', 'G', 'R', 'A', 'M'};
// Request 1: 'R', then the address 0x41D0 high byte first, then the length 16. The answer is 'W',
// the same three bytes and 16 data bytes, 20 in all. With the 4 echoed bytes, the exchange is 24.
const Bytes kReadPassword{'R', 0x41, 0xD0, 16};
// A 4-byte request and its 20-byte answer take 24 byte times, 25 ms at 9,600 baud.
constexpr VirtualTime kEchoEnd{4167};
// Both ends are in microseconds from the request: 4 and 24 byte times of about 1042 µs (25,000 /
// 24 ≈ 1041.7).
constexpr VirtualTime kAnswerEnd{25000};
constexpr VirtualTime kByteTime{1042};

struct ScriptCase {
    const char* name;
    LineDisturbance disturbance;
    // The clean exchange (echo, then answer) turned into what arrives.
    std::function<Bytes(Bytes)> expected;
    // A moment after the request was written, and how many bytes have arrived by then.
    VirtualTime probeAt;
    std::size_t probeCount;
    // Only the "nothing" case loses the request before the radio gets it.
    bool radioSawRequest = true;
};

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

// n must not exceed the byte count.
Bytes Cut(Bytes b, std::size_t n) { return Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(n)); }

// The script is asked once per request, and only request 1, the read, is disturbed. Each case
// counts the bytes that have arrived at its probe moment, for example 23 of 24 just before
// kAnswerEnd on a clean line, and 0 for "all at once". It then runs the clock to 2 s after the
// request and compares everything that arrived with the clean exchange transformed.
TEST(LineScript, EachDisturbanceChangesOnlyItsOwnExchange)
{
    const auto same = [](Bytes b) { return b; };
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
         [](Bytes b) { b.insert(b.end(), {0x11, 0x22}); return b; }, kAnswerEnd + 10ms + kByteTime - 1us, 24},
    };

    // A new clock, radio and port per case, so no case sees another's bytes or request count.
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualClock clock;
        VirtualRadio radio(RadioVariant::S);
        VirtualSerialPort port(clock);
        port.addDevice("virtual:1", &radio);
        std::vector<std::size_t> asked;
        port.setLineScript([&](std::size_t request) {
            asked.push_back(request);
            return request == 1 ? c.disturbance : LineDisturbance{};
        });
        ASSERT_EQ(port.open("virtual:1"), PortOpenError::None);
        ASSERT_TRUE(port.write(kProgram));
        // The handshake's exchange finishes well within 10 ms at this byte time.
        clock.runFor(10ms);
        Bytes got(port.bytesWaiting());
        got.resize(port.read(got));
        ASSERT_EQ(got, (Bytes{'P', 'R', 'O', 'G', 'R', 'A', 'M', 'S'}));

        const VirtualTime start = clock.now();
        ASSERT_TRUE(port.write(kReadPassword));
        clock.runFor(c.probeAt);
        EXPECT_EQ(port.bytesWaiting(), c.probeCount);
        // Runs the clock only for what is left of 2 s, so the final check of the clock's time
        // holds for every probe moment.
        clock.runFor(2s - c.probeAt);
        got.assign(port.bytesWaiting(), 0);
        got.resize(port.read(got));

        // Builds the clean exchange: the echoed request, the 'W' header that repeats the address
        // and length, and the 16 bytes the radio holds at that address.
        Bytes clean = kReadPassword;
        clean.push_back('W');
        clean.insert(clean.end(), {0x41, 0xD0, 16});
        const auto data = radio.peek(0x41D0, 16);
        clean.insert(clean.end(), data.begin(), data.end());
        EXPECT_EQ(got, c.expected(clean));
        EXPECT_EQ(radio.blockAddresses(RadioRequest::ReadBlock).size(), c.radioSawRequest ? 1U : 0U);
        // {0, 1} shows that the script was consulted once for each request, in order, even when
        // the line drops the request.
        EXPECT_EQ(asked, (std::vector<std::size_t>{0, 1}));
        EXPECT_EQ(clock.now(), start + 2s);
    }
}

}  // namespace
}  // namespace rvnp4
