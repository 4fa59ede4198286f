// Transfer benchmark: full configuration reads and writes against the virtual radio on a paced
// 9,600-baud virtual cable, in virtual time. For each it prints the virtual duration and the line
// bound: every byte sent and every answer byte at 10 bits / 9,600 baud, plus the settle before
// the handshake. A ratio near 1 means the engine sends each request as soon as the answer is in.
// Each transfer runs twice: with the engine's 3 ms receive poll alone (target 1.10), and with the
// readable notification of a host that watches its port (targets 1.06 for a read, 1.05 for a
// write).

#include "link/AppState.h"
#include "link/PortDirectory.h"
#include "link/TransferEngine.h"
#include "link/TransferHost.h"
#include "model/RadioConfig.h"
#include "sim/VirtualClock.h"
#include "sim/VirtualRadio.h"
#include "sim/VirtualSerialPort.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

namespace {

using namespace rvnp4;
using namespace std::chrono_literals;

constexpr double kPollTarget = 1.10;
constexpr double kNotifiedReadTarget = 1.06;
constexpr double kNotifiedWriteTarget = 1.05;
constexpr auto kRunLimit = std::chrono::minutes{10};
const std::string kDevice = "virtual:1";

class BenchHost final : public TransferHost {
public:
    void onProgress(int) override {}
    void onEnded(const TransferEnd& end) override { ended = end.outcome; }
    void onFinished() override {}
    std::optional<TransferOutcome> ended;
};

struct Result {
    std::optional<TransferOutcome> outcome;
    std::size_t requests = 0;
    std::chrono::microseconds duration{0};
    std::chrono::microseconds bound{0};
    double wallMs = 0;
};

// Every channel in use, spread over the band, so that a write carries real records.
void FillChannels(RadioConfig& cfg)
{
    for (int n = 1; n <= kChannelCount; ++n) {
        SetChannelUsed(cfg, n, true);
        InitNewChannel(cfg.channels[static_cast<std::size_t>(n)],
                       static_cast<std::uint32_t>(400'000'000 + 12'500 * 61 * n));
    }
}

Result Run(RadioVariant variant, bool read, bool notified)
{
    VirtualClock clock;
    VirtualRadio radio(variant);
    VirtualSerialPort port(clock);
    port.addDevice(kDevice, &radio);
    PortDirectory directory;
    directory.setDevice(1, kDevice);

    AppState state;
    ResetAllToDefaults(state);
    state.ports.AutoSeachPort = false;
    state.ports.selectedPort = 1;
    if (!read) FillChannels(state.config);

    BenchHost host;
    TransferEngine engine(state, port, clock, host, directory);
    engine.setLocalTimeSource([] { return ProgrammingTime{2024, 1, 17, 12, 0}; });
    clock.setTimerHandler([&engine](LinkTimer t) { engine.onTimer(t); });
    if (notified) port.setReadableHandler([&engine] { engine.onReadable(); });
    engine.setTransfer(TransferKind::Config, read);

    const auto wallStart = std::chrono::steady_clock::now();
    const VirtualTime start = clock.now();
    engine.start();
    clock.runUntil([&host] { return host.ended.has_value(); }, kRunLimit);

    Result r;
    r.outcome = host.ended;
    r.requests = radio.requestCount();
    r.duration = clock.now() - start;
    const auto lineBytes = port.bytesSent() + radio.answerBytes();
    r.bound = port.arrivalTime(VirtualTime{0}, lineBytes) + kSettleBeforeHandshake;
    r.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
    return r;
}

const char* OutcomeName(const std::optional<TransferOutcome>& o)
{
    if (!o) return "no end";
    switch (*o) {
    case TransferOutcome::Success: return "SUCCESS";
    case TransferOutcome::CommunicationFalse: return "Communication False";
    case TransferOutcome::PasswordError: return "Password Error";
    case TransferOutcome::OldVersion: return "Device is old version";
    case TransferOutcome::Closed: return "closed";
    }
    return "?";
}

double Seconds(std::chrono::microseconds d) { return static_cast<double>(d.count()) / 1e6; }

}  // namespace

int main()
{
    const struct {
        const char* name;
        RadioVariant variant;
        bool read;
    } runs[] = {
        {"configuration read, S radio", RadioVariant::S, true},
        {"configuration write, S radio", RadioVariant::S, false},
        {"configuration read, Y radio", RadioVariant::Y, true},
        {"configuration write, Y radio", RadioVariant::Y, false},
        {"configuration read, old radio", RadioVariant::Old, true},
        {"configuration write, old radio", RadioVariant::Old, false},
    };

    std::printf("Transfers against the virtual radio, 9600 baud, 10 bits a byte, virtual time\n");
    std::printf("%-32s %-8s %-10s %8s %11s %11s %7s %s\n", "transfer", "input", "outcome", "requests",
                "virtual s", "bound s", "ratio", "host ms");
    for (const auto& run : runs) {
        for (const bool notified : {false, true}) {
            const Result r = Run(run.variant, run.read, notified);
            const double ratio = r.bound.count() > 0 ? Seconds(r.duration) / Seconds(r.bound) : 0.0;
            const double target = !notified ? kPollTarget : run.read ? kNotifiedReadTarget : kNotifiedWriteTarget;
            std::printf("%-32s %-8s %-10s %8zu %11.3f %11.3f %7.3f %.1f%s\n", run.name, notified ? "notified" : "3 ms poll",
                        OutcomeName(r.outcome), r.requests, Seconds(r.duration), Seconds(r.bound), ratio, r.wallMs,
                        ratio > target ? "  (above its target)" : "");
        }
    }
    return 0;
}
