// The cable of the pseudo-terminal radio: echo before answer, 9,600-baud pacing, and the
// pseudo-terminal itself, which a program may open, close and open again.

#include "sim/PtyRadio.h"
#include "sim/VirtualRadio.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace rvnp4::test {
namespace {

using namespace std::chrono_literals;

std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

constexpr CableTime kByte{1042};  // 10 bits at 9,600 baud, rounded up

TEST(EchoCable, EchoesEveryByteBeforeTheRadiosAnswerAtTheLinesPace)
{
    VirtualRadio radio(RadioVariant::Y);
    EchoCable cable(radio);
    const CableTime sent{5000};
    cable.fromProgram(Bytes("PROGRAM"), sent);

    // Each echo arrives when its byte has crossed the wire; the answer follows the last echo.
    EXPECT_EQ(cable.nextDue(), sent + kByte);
    EXPECT_EQ(cable.takeDue(sent + kByte - 1us), std::vector<std::uint8_t>{});
    EXPECT_EQ(cable.takeDue(sent + cable.lineTime(7)), Bytes("PROGRAM"));
    EXPECT_EQ(cable.takeDue(sent + cable.lineTime(8) - 1us), std::vector<std::uint8_t>{});
    EXPECT_EQ(cable.takeDue(sent + cable.lineTime(8)), Bytes("Y"));
    EXPECT_FALSE(cable.nextDue().has_value());
}

TEST(EchoCable, ARequestSplitOverReadsIsAnsweredOnceWhole)
{
    VirtualRadio radio(RadioVariant::S);
    EchoCable cable(radio, CableLine{9600, 10, false});
    cable.fromProgram(Bytes("PROG"), CableTime{0});
    EXPECT_EQ(cable.takeDue(CableTime{0}), Bytes("PROG"));
    cable.fromProgram(Bytes("RAM"), CableTime{10});
    EXPECT_EQ(cable.takeDue(CableTime{10}), Bytes("RAMS"));
}

TEST(PtyRadio, AnswersOnTheSlaveDeviceAndAcceptsTheNextOpener)
{
    VirtualRadio radio(RadioVariant::S);
    PtyRadio pty(radio, CableLine{9600, 10, false});
    std::string error;
    ASSERT_TRUE(pty.open(error)) << error;

    for (int opener = 0; opener < 2; ++opener) {
        SCOPED_TRACE("opener " + std::to_string(opener));
        const int fd = ::open(pty.devicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(fd, 0);
        const auto request = Bytes("PROGRAM");
        ASSERT_EQ(::write(fd, request.data(), request.size()), static_cast<ssize_t>(request.size()));

        std::vector<std::uint8_t> got;
        for (int round = 0; round < 200 && got.size() < 8; ++round) {
            ASSERT_TRUE(pty.pump(10ms));
            std::uint8_t buffer[64];
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0) got.insert(got.end(), buffer, buffer + n);
        }
        EXPECT_EQ(got, Bytes("PROGRAMS"));
        ::close(fd);
        // The program has gone; the simulator keeps serving.
        EXPECT_TRUE(pty.pump(0ms));
    }
}

}  // namespace
}  // namespace rvnp4::test
