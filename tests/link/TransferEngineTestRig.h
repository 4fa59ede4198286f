#pragma once
// A whole transfer in virtual time: the engine on a virtual cable to a virtual radio, driven by a
// virtual clock. Every test owns one rig; nothing is shared between tests.

#include "link/AppState.h"
#include "link/TransferEngine.h"
#include "sim/VirtualClock.h"
#include "sim/VirtualRadio.h"
#include "sim/VirtualSerialPort.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace rvnp4::test {

using namespace std::chrono_literals;

// What the host heard, with the virtual time of the end.
class HostLog final : public TransferHost {
public:
    explicit HostLog(const VirtualClock& clock) : m_clock(clock) {}

    void onProgress(int percent) override
    {
        progress.push_back(percent);
        if (progressHook) progressHook(percent);
    }
    void onEnded(const TransferEnd& end) override
    {
        ends.push_back(end.outcome);
        endDetails.push_back(end);
        endedAt = m_clock.now();
        finishedAtEnd = finished;
        if (endedHook) endedHook();
    }
    void onFinished() override
    {
        ++finished;
        if (finishedHook) finishedHook();
    }

    void clear()
    {
        progress.clear();
        ends.clear();
        endDetails.clear();
        finished = 0;
        finishedAtEnd = 0;
    }

    std::vector<int> progress;
    std::vector<TransferOutcome> ends;
    std::vector<TransferEnd> endDetails;
    VirtualTime endedAt{0};
    int finished = 0;
    int finishedAtEnd = 0;  // onFinished calls heard before onEnded
    // A host that calls back into the engine from its notifications, as a dialog may.
    std::function<void(int)> progressHook;
    std::function<void()> endedHook;
    std::function<void()> finishedHook;

private:
    const VirtualClock& m_clock;
};

// The programming time a configuration write stamps into the radio.
inline constexpr ProgrammingTime kStamp{2024, 5, 17, 9, 41};

class EngineRig {
public:
    EngineRig()
    {
        ResetAllToDefaults(state);
        state.ports.AutoSeachPort = false;
        state.ports.selectedPort = 1;
        clock.setTimerHandler([this](LinkTimer t) { engine.onTimer(t); });
        engine.setLocalTimeSource([] { return kStamp; });
    }

    // Connects a radio (or an empty cable, radio == nullptr) to port n (1..9).
    void attach(unsigned n, VirtualRadio* radio) { port.addDevice(directory.devicePath(n), radio); }
    std::string device(unsigned n) const { return directory.devicePath(n); }

    void begin(TransferKind kind, bool read)
    {
        host.clear();
        engine.setTransfer(kind, read);
        engine.start();
    }
    // Runs one transfer to its end and returns its outcome.
    TransferOutcome run(TransferKind kind, bool read)
    {
        begin(kind, read);
        finish();
        return engine.lastOutcome().value_or(TransferOutcome::Closed);
    }
    void finish()
    {
        clock.runUntil([this] { return !engine.isRunning(); }, std::chrono::minutes(10));
        EXPECT_FALSE(engine.isRunning());
        // Let the last bytes on the line (the end byte) reach the radio.
        clock.runFor(100ms);
    }

    bool anyTimerArmed() const
    {
        return clock.isArmed(LinkTimer::Transmit) || clock.isArmed(LinkTimer::Receive) ||
               clock.isArmed(LinkTimer::TimeOut);
    }
    // After every end: nothing armed, the port closed, exactly one end heard, the bar back at 0.
    void expectQuiet() const
    {
        EXPECT_FALSE(anyTimerArmed());
        EXPECT_FALSE(port.isOpen());
        EXPECT_EQ(host.ends.size(), 1U);
        EXPECT_EQ(engine.progress(), 0);
    }

    AppState state;
    VirtualClock clock;
    VirtualSerialPort port{clock};
    PortDirectory directory;
    HostLog host{clock};
    TransferEngine engine{state, port, clock, host, directory};
};

// Radio addresses first, first + 16, ..., last.
inline std::vector<std::uint16_t> Blocks(std::uint16_t first, std::uint16_t last)
{
    std::vector<std::uint16_t> out;
    for (unsigned a = first; a <= last; a += 16) out.push_back(static_cast<std::uint16_t>(a));
    return out;
}

inline std::vector<std::uint16_t> Concat(std::initializer_list<std::vector<std::uint16_t>> parts)
{
    std::vector<std::uint16_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

inline std::span<const std::uint8_t> Bytes(const std::string& s)
{
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

inline void SetText(std::span<std::uint8_t> field, const std::string& text)
{
    std::fill(field.begin(), field.end(), std::uint8_t{0});
    std::copy_n(text.begin(), std::min(text.size(), field.size() - 1), field.begin());
}

}  // namespace rvnp4::test
