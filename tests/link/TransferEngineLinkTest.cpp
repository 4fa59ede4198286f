// The link itself: time-outs, answers that are wrong or too long, closing mid-transfer, automatic
// port search, the timers, and input the engine must throw away.

#include "TransferEngineTestRig.h"
#include "sim/LineTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <utility>

namespace rvnp4::test {
namespace {

// The seven bytes that start every transfer. Handshakes() and the scripted radios recognise the
// handshake by comparing whole requests with them.
const std::vector<std::uint8_t> kHandshake{'P', 'R', 'O', 'G', 'R', 'A', 'M'};

using WriteRecord = VirtualSerialPort::WriteRecord;

// The requests sent on one device.
std::vector<WriteRecord> WritesOn(const VirtualSerialPort& port, const std::string& device)
{
    // Keeps the port's own write order, so the time gaps taken between entries follow the order of
    // sending.
    std::vector<WriteRecord> out;
    for (const auto& w : port.writes()) {
        if (w.device == device) out.push_back(w);
    }
    return out;
}

// Only exact handshake requests on the device, in the order sent. The search test counts them and
// measures the gaps between them.
std::vector<WriteRecord> Handshakes(const VirtualSerialPort& port, const std::string& device)
{
    std::vector<WriteRecord> out;
    for (const auto& w : WritesOn(port, device)) {
        if (w.bytes == kHandshake) out.push_back(w);
    }
    return out;
}

// ---- Time-outs and bad answers -----------------------------------------------------------------

struct SilenceCase {
    const char* name;
    bool radioAttached;
    // Used only when a radio is attached; the radio answers this many requests and then stays
    // silent.
    std::size_t silentAfterRequests;  // radio only
    bool read;
    std::size_t blocksWritten;  // executed block writes that stay in the radio
};

// Covers one case with nothing on the cable and one where the radio stops answering partway
// through a write.
TEST(TransferEngineLink, EndsFiveSecondsAfterTheLastAcceptedAnswer)
{
    const SilenceCase cases[] = {
        {"nothing on the cable", false, 0, true, 0},
        {"radio falls silent mid-write", true, 40, false, 28},  // 1 + 2 + 9 requests before the writes
    };
    for (const SilenceCase& sc : cases) {
        SCOPED_TRACE(sc.name);
        VirtualRadio radio(RadioVariant::S);
        RadioFaults faults;
        faults.silentAfterRequests = sc.silentAfterRequests;
        radio.setFaults(faults);
        EngineRig rig;
        // With no radio attached, nothing comes back on port 1, so the handshake itself is the
        // request that goes unanswered.
        rig.attach(1, sc.radioAttached ? &radio : nullptr);

        EXPECT_EQ(rig.run(TransferKind::Config, sc.read), TransferOutcome::CommunicationFalse);
        rig.expectQuiet();

        // The unanswered request went out five times, a second apart; the end came 5 s after the
        // first of them, which left the moment the last answer was accepted.
        const auto& writes = rig.port.writes();
        // first indexes the earliest of the last five writes, which should be the five tries of a
        // single request.
        ASSERT_GE(writes.size(), 5U);
        const std::size_t first = writes.size() - 5;
        for (std::size_t i = first; i < writes.size(); ++i) {
            EXPECT_EQ(writes[i].bytes, writes[first].bytes);
            EXPECT_EQ(writes[i].at - writes[first].at, std::chrono::seconds(i - first));
        }
        // The write before those five must be a different request, so the repeats number exactly
        // five and are not part of a longer run.
        if (first > 0) {
            EXPECT_NE(writes[first - 1].bytes, writes[first].bytes);
        }
        // The end comes 5 s after the first try. The fifth try, at +4 s, therefore gets only one
        // more second before the time-out.
        EXPECT_EQ(rig.host.endedAt - writes[first].at, 5s);
        if (!sc.radioAttached) {
            EXPECT_EQ(writes[first].at, 500ms);  // the settle before the handshake
        }
        // In the write case the radio answers 40 requests and 1 + 2 + 9 = 12 of them come before
        // the writes, so 40 − 12 = 28 block writes are executed.
        EXPECT_EQ(radio.count(RadioRequest::WriteBlock), sc.blocksWritten);
        if (sc.blocksWritten > 0) {
            // What was written stays written.
            const auto settings = radio.peek(0x4000, 384);
            EXPECT_TRUE(std::equal(settings.begin(), settings.end(), rig.state.image.begin()));
        }
    }
}

TEST(TransferEngineLink, WrongReadHeaderEndsAtOnce)
{
    for (const std::size_t faultyRequest : {std::size_t{1}, std::size_t{20}}) {  // password area, data stage
        SCOPED_TRACE(faultyRequest);
        VirtualRadio radio(RadioVariant::Y);
        RadioFaults faults;
        // From request firstFaultyRequest on, the radio's block answer carries 0x52 as its header.
        faults.readAnswerHeader = 0x52;
        faults.firstFaultyRequest = faultyRequest;
        radio.setFaults(faults);
        EngineRig rig;
        rig.attach(1, &radio);

        EXPECT_EQ(rig.run(TransferKind::Config, true), TransferOutcome::CommunicationFalse);
        rig.expectQuiet();
        // requestCount is faultyRequest + 1, so the faulty request is the last one sent, with
        // requests counted from zero. A fault at request 20 leaves 21 requests.
        EXPECT_EQ(radio.requestCount(), faultyRequest + 1);  // no request repeated, none after it
        // The transfer ends within 100 ms of that request, not after a time-out.
        EXPECT_LT(rig.host.endedAt - rig.port.writes().back().at, 100ms);
    }
}

TEST(TransferEngineLink, AnswerWithAnExtraByteIsIgnoredAndTheBlockRepeatedAfterOneSecond)
{
    VirtualRadio radio(RadioVariant::S);
    RadioFaults faults;
    // One answer, from request 10, carries one byte too many.
    faults.extraByteAnswers = 1;
    faults.firstFaultyRequest = 10;
    radio.setFaults(faults);
    EngineRig rig;
    rig.attach(1, &radio);

    EXPECT_EQ(rig.run(TransferKind::Config, true), TransferOutcome::Success);
    const auto& writes = rig.port.writes();
    // A repeat is a request identical to the one just before it. Exactly one may appear, one
    // second after the request it repeats.
    int repeats = 0;
    for (std::size_t i = 1; i < writes.size(); ++i) {
        if (writes[i].bytes != writes[i - 1].bytes) continue;
        ++repeats;
        EXPECT_EQ(writes[i].at - writes[i - 1].at, 1s);
    }
    EXPECT_EQ(repeats, 1);
    // Two password-area blocks, 24 further blocks, the 119 records, and the one repeated read: 146
    // block reads in all.
    EXPECT_EQ(radio.count(RadioRequest::ReadBlock), 2U + 24U + 119U + 1U);
    // The 119 16-byte records from 0x8080 must land in the image at offset 16512, which is 0x4080.
    const auto records = radio.peek(0x8080, 119 * 16);
    EXPECT_TRUE(std::equal(records.begin(), records.end(), rig.state.image.begin() + 16512));
}

// ---- Closing the dialog ------------------------------------------------------------------------

TEST(TransferEngineLink, ClosingMidTransferIsSilentAndFinal)
{
    for (const bool read : {true, false}) {
        SCOPED_TRACE(read ? "read" : "write");
        VirtualRadio radio(RadioVariant::S);
        EngineRig rig;
        rig.attach(1, &radio);
        SetChannelUsed(rig.state.config, 3, true);
        // The snapshot is taken after channel 3 is marked used. Neither a read nor a write closed
        // midway may change the configuration.
        const RadioConfig before = rig.state.config;

        rig.begin(TransferKind::Config, read);
        // Thirty requests puts the transfer well past the handshake. runUntil gives up after one
        // virtual minute if the radio never gets that far.
        rig.clock.runUntil([&] { return radio.requestCount() >= 30; }, 1min);
        ASSERT_TRUE(rig.engine.isRunning());
        rig.engine.close();

        // The end is heard during close() itself, and Closed is its only outcome.
        EXPECT_EQ(rig.host.ends, std::vector<TransferOutcome>{TransferOutcome::Closed});
        rig.expectQuiet();
        const std::size_t sent = rig.port.writes().size();
        // Ten more seconds of timer ticks would show any request still scheduled after the close.
        rig.clock.runFor(10s);
        EXPECT_EQ(rig.port.writes().size(), sent);  // no request after the end, no end byte
        EXPECT_EQ(radio.count(RadioRequest::End), 0U);
        EXPECT_EQ(rig.host.ends.size(), 1U);
        EXPECT_EQ(rig.host.finished, 0);
        EXPECT_EQ(std::memcmp(&before, &rig.state.config, sizeof before), 0);

        rig.engine.close();  // closing again, after the end, changes nothing
        EXPECT_EQ(rig.host.ends.size(), 1U);
    }
}

// ---- A host that calls back into the engine ----------------------------------------------------

// The desktop dialog may process events while it shows the bar or the end message, so the user's
// close box, or a test, can reach the engine from inside any notification.
enum class HostMoment { Progress, Ended, Finished };
enum class HostCall { Close, Start };

// One way the host reaches back into the engine, and the single outcome it must then hear.
struct ReentryCase {
    const char* name;
    HostMoment moment;
    int atProgress;  // HostMoment::Progress: the bar value at which the host calls (the first time)
    HostCall call;
    // The only end the host may hear in this case.
    TransferOutcome expected;
};

TEST(TransferEngineLink, HostCallingBackIntoTheEngineHearsOneEndAndNothingMoves)
{
    using enum HostMoment;
    using enum HostCall;
    // Progress 0 is the bar's return to zero after 100, heard while the end closes the port. A
    // call then, or from the end message or refresh, comes after the success and leaves it a
    // success.
    const ReentryCase cases[] = {
        {"closed as the handshake is accepted", Progress, 1, Close, TransferOutcome::Closed},
        {"closed mid-read", Progress, 51, Close, TransferOutcome::Closed},
        {"closed as the plan is done", Progress, 100, Close, TransferOutcome::Closed},
        {"closed while the end closes the port", Progress, 0, Close, TransferOutcome::Success},
        {"started while the end closes the port", Progress, 0, Start, TransferOutcome::Success},
        {"closed from the end message", Ended, 0, Close, TransferOutcome::Success},
        {"started from the end message", Ended, 0, Start, TransferOutcome::Success},
        {"started from the refresh", Finished, 0, Start, TransferOutcome::Success},
    };
    for (const ReentryCase& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualRadio radio(RadioVariant::S);
        EngineRig rig;
        rig.attach(1, &radio);
        // A fixed earlier programming time. The check after the run uses it to tell whether the
        // read's data were unpacked.
        const ProgrammingTime earlier{2020, 1, 2, 3, 4};
        rig.state.lastProgrammed = earlier;

        bool called = false;
        std::size_t sentAtCall = 0;
        // The call fires at most once, and records how many requests had gone out at that moment.
        auto call = [&] {
            if (called) return;
            called = true;
            sentAtCall = rig.port.writes().size();
            if (c.call == Close) {
                rig.engine.close();
            } else {
                rig.engine.start();
            }
        };
        switch (c.moment) {
        case Progress:
            rig.host.progressHook = [&](int percent) {
                if (percent == c.atProgress) call();
            };
            break;
        case Ended: rig.host.endedHook = call; break;
        case Finished: rig.host.finishedHook = call; break;
        }

        // begin starts the read; finish runs it until the engine stops.
        rig.begin(TransferKind::Config, true);
        rig.finish();
        ASSERT_TRUE(called);
        EXPECT_EQ(rig.host.ends, std::vector<TransferOutcome>{c.expected});
        rig.expectQuiet();
        rig.clock.runFor(10s);
        // Nothing may be sent after the call. A Start from inside the end or finished
        // notifications does not begin a new transfer, and a Close stops the running one.
        EXPECT_EQ(rig.port.writes().size(), sentAtCall);  // nothing sent after the call
        EXPECT_EQ(rig.host.ends.size(), 1U);
        const bool success = c.expected == TransferOutcome::Success;
        EXPECT_EQ(rig.host.finished, success ? 1 : 0);
        EXPECT_EQ(radio.count(RadioRequest::End), success ? 1U : 0U);
        EXPECT_EQ(rig.state.lastProgrammed == earlier, !success);  // unpacked only after a success

        // The engine is ready for the next transfer.
        rig.host.progressHook = nullptr;
        rig.host.endedHook = nullptr;
        rig.host.finishedHook = nullptr;
        EXPECT_EQ(rig.run(TransferKind::Config, true), TransferOutcome::Success);
        rig.expectQuiet();
    }
}

TEST(TransferEngineLink, PulledCableEndsAtTheNextRequest)
{
    VirtualRadio radio(RadioVariant::S);
    EngineRig rig;
    rig.attach(1, &radio);
    rig.begin(TransferKind::Config, false);
    rig.clock.runUntil([&] { return radio.requestCount() >= 30; }, 1min);
    // The cable is pulled midway through a write, after 30 requests.
    rig.port.setUnplugged(rig.device(1), true);
    const VirtualTime pulledAt = rig.clock.now();
    rig.finish();

    EXPECT_EQ(rig.engine.lastOutcome(), TransferOutcome::CommunicationFalse);
    rig.expectQuiet();
    // The failure must show up no later than one transmit interval after the pull, at the next
    // request.
    EXPECT_LE(rig.host.endedAt - pulledAt, kTransmitInterval);
    ASSERT_EQ(rig.host.endDetails.size(), 1U);
    EXPECT_EQ(rig.host.endDetails[0].cause, FailureCause::CableUnplugged);
    // The failure reports the data stage, since the handshake had already been accepted.
    EXPECT_EQ(rig.host.endDetails[0].stage, LinkState::Data);
}

// The end names why the link failed and how far it got, so a host can explain it without a trace.
TEST(TransferEngineLink, CommunicationFalseCarriesItsCauseAndStage)
{
    struct Case {
        const char* name;
        std::function<void(EngineRig&, VirtualRadio&)> arrange;
        FailureCause cause;
        LinkState stage;
    };
    const Case cases[] = {
        {"nothing at the port", [](EngineRig& rig, VirtualRadio&) { rig.state.ports.selectedPort = 4; },
         FailureCause::PortMissing, LinkState::Handshake},
        {"port held by another program",
         [](EngineRig& rig, VirtualRadio&) { rig.port.setOpenFailure(rig.device(1), PortOpenError::Busy); },
         FailureCause::PortBusy, LinkState::Handshake},
        {"no rights to the port",
         [](EngineRig& rig, VirtualRadio&) { rig.port.setOpenFailure(rig.device(1), PortOpenError::PermissionDenied); },
         FailureCause::PortPermission, LinkState::Handshake},
        {"automatic search without ports",
         [](EngineRig& rig, VirtualRadio&) {
             // With port 1 unplugged, the automatic search finds no port to try.
             rig.port.setUnplugged(rig.device(1), true);
             rig.state.ports.AutoSeachPort = true;
         },
         FailureCause::PortMissing, LinkState::Handshake},
        {"a radio that never answers",
         [](EngineRig&, VirtualRadio& radio) { radio.faults().silentAfterRequests = 0; }, FailureCause::NoAnswer,
         LinkState::Handshake},
        {"a radio that stops in the data stage",
         [](EngineRig&, VirtualRadio& radio) { radio.faults().silentAfterRequests = 10; }, FailureCause::NoAnswer,
         LinkState::Data},
        {"a device that answers the handshake wrongly",
         [](EngineRig&, VirtualRadio& radio) { radio.faults().handshakeAnswer = 0x15; }, FailureCause::WrongAnswer,
         LinkState::Handshake},
        {"a wrong read header",
         [](EngineRig&, VirtualRadio& radio) {
             // The radio answers block reads with header 0x41 from request 3 on, which is already
             // in the data stage.
             radio.faults().readAnswerHeader = 0x41;
             radio.faults().firstFaultyRequest = 3;
         },
         FailureCause::WrongAnswer, LinkState::Data},
        {"automatic search, wrong answer on the last port",
         [](EngineRig& rig, VirtualRadio& radio) {
             // Automatic search with a single port whose device answers the handshake with 0x15.
             // The reported cause is that port's wrong answer.
             radio.faults().handshakeAnswer = 0x15;
             rig.state.ports.AutoSeachPort = true;
         },
         FailureCause::WrongAnswer, LinkState::Handshake},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualRadio radio(RadioVariant::S);
        EngineRig rig;
        rig.attach(1, &radio);
        c.arrange(rig, radio);
        // Every case is a configuration read that must fail, with exactly one end detail.
        EXPECT_EQ(rig.run(TransferKind::Config, true), TransferOutcome::CommunicationFalse);
        ASSERT_EQ(rig.host.endDetails.size(), 1U);
        EXPECT_EQ(rig.host.endDetails[0].cause, c.cause);
        EXPECT_EQ(rig.host.endDetails[0].stage, c.stage);
    }
}

// What --trace shows: the link states in order, the time-out.
class TraceLog final : public TransferObserver {
public:
    // Records only the state entered, as its enum value converted to int, so the cases list states
    // as numbers.
    void linkStateChanged(LinkState, LinkState to) override { states.push_back(static_cast<int>(to)); }
    void timedOut() override { ++timeOuts; }
    // Running byte counts, compared with the port's own count of bytes sent.
    void bytesSent(std::span<const std::uint8_t> bytes) override { sent += bytes.size(); }
    void bytesReceived(std::span<const std::uint8_t> bytes) override { received += bytes.size(); }

    std::vector<int> states;
    int timeOuts = 0;
    std::size_t sent = 0;
    std::size_t received = 0;
};

TEST(TransferEngineLink, ObserverSeesTheLinkStatesAndTheTimeOut)
{
    struct Case {
        const char* name;
        RadioVariant variant;
        // nullopt means the radio never falls silent.
        std::optional<std::size_t> silentAfter;
        std::vector<int> firstStates;
        int timeOuts;
    };
    const Case cases[] = {
        {"current layout", RadioVariant::Y, std::nullopt, {3, 4}, 0},
        {"old layout", RadioVariant::Old, std::nullopt, {1, 2, 4, 5, 4, 5}, 0},
        {"silent after the handshake", RadioVariant::S, std::size_t{1}, {3}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualRadio radio(c.variant);
        RadioFaults faults;
        faults.silentAfterRequests = c.silentAfter;
        radio.setFaults(faults);
        EngineRig rig;
        rig.attach(1, &radio);
        TraceLog trace;
        rig.engine.setObserver(&trace);
        rig.run(TransferKind::Config, true);

        // Only the leading states of each run are fixed by the cases; the rest of the sequence is
        // not compared.
        ASSERT_GE(trace.states.size(), c.firstStates.size());
        EXPECT_TRUE(std::equal(c.firstStates.begin(), c.firstStates.end(), trace.states.begin()));
        EXPECT_EQ(trace.timeOuts, c.timeOuts);
        EXPECT_EQ(trace.sent, rig.port.bytesSent());
        EXPECT_GT(trace.received, trace.sent / 2);  // echoes at least
    }
}

// ---- Automatic search --------------------------------------------------------------------------

struct SearchCase {
    const char* name;
    // Present, the first port's device is a radio that answers the handshake with this byte.
    std::optional<std::uint8_t> firstPortAnswer;  // empty: nothing on the first port's cable
    bool radioOnSecondPort;
    TransferOutcome expected;
    // How many handshakes go to port 3 before the search moves on or gives up.
    std::size_t firstPortHandshakes;
    std::chrono::microseconds gapToSecondPort;  // first handshake there after the last on the first
};

TEST(TransferEngineLink, AutomaticSearchMovesOnFromPortsThatDoNotAnswerTheRadioWay)
{
    // A silent first port gets two tries a second apart, then the next port after 1 s +
    // kSearchOpenPause. A wrong answer moves on at once after one try. With no radio anywhere, the
    // search stops after two tries on port 3.
    const SearchCase cases[] = {
        {"silent first port", std::nullopt, true, TransferOutcome::Success, 2, 1s + kSearchOpenPause},
        {"wrong answer on the first port", std::uint8_t{0x15}, true, TransferOutcome::Success, 1, 0s},
        {"no radio anywhere", std::nullopt, false, TransferOutcome::CommunicationFalse, 2, 0s},
    };
    for (const SearchCase& sc : cases) {
        SCOPED_TRACE(sc.name);
        VirtualRadio stranger(RadioVariant::S);
        if (sc.firstPortAnswer) {
            RadioFaults faults;
            faults.handshakeAnswer = sc.firstPortAnswer;
            stranger.setFaults(faults);
        }
        VirtualRadio radio(RadioVariant::S);
        EngineRig rig;
        // Port 3 is present in every case, answering or not; port 5 is present only when the radio
        // is on it.
        rig.attach(3, sc.firstPortAnswer ? &stranger : nullptr);
        if (sc.radioOnSecondPort) rig.attach(5, &radio);
        rig.state.ports.AutoSeachPort = true;
        // The search ignores selectedPort 7 and must leave it unchanged.
        rig.state.ports.selectedPort = 7;

        EXPECT_EQ(rig.run(TransferKind::Config, true), sc.expected);
        rig.expectQuiet();
        EXPECT_EQ(rig.state.ports.selectedPort, 7U);  // the answering port is not remembered
        const std::vector<std::uint8_t> listed =
            sc.radioOnSecondPort ? std::vector<std::uint8_t>{3, 5} : std::vector<std::uint8_t>{3};
        // The ports the search found, in the order listed: 3 and 5, or 3 alone.
        EXPECT_EQ(rig.state.ports.AvailablePorts, listed);

        const auto first = Handshakes(rig.port, rig.device(3));
        ASSERT_EQ(first.size(), sc.firstPortHandshakes);
        if (first.size() == 2) {
            EXPECT_EQ(first[1].at - first[0].at, 1s);
        }
        if (sc.radioOnSecondPort) {
            const auto second = Handshakes(rig.port, rig.device(5));
            ASSERT_EQ(second.size(), 1U);
            // A zero gap means the switch must happen within 100 ms.
            if (sc.gapToSecondPort > 0s) {
                EXPECT_EQ(second[0].at - first.back().at, sc.gapToSecondPort);
            } else {
                EXPECT_LT(second[0].at - first.back().at, 100ms);
            }
            EXPECT_EQ(radio.count(RadioRequest::End), 1U);
        } else {
            // Given up at the third tick on the last port: no fourth second of waiting.
            EXPECT_EQ(rig.host.endedAt - first.back().at, 1s);
        }
    }
}

TEST(TransferEngineLink, NoPortToOpenFailsAtOnceWithoutSending)
{
    struct Case {
        const char* name;
        bool autoSearch;
        unsigned selectedPort;
    };
    const Case cases[] = {{"automatic search, empty list", true, 1},
                          {"fixed port absent", false, 2},
                          {"fixed port out of range", false, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualRadio radio(RadioVariant::S);
        EngineRig rig;
        // The fixed-port cases attach a radio on port 1, which is present but not the port
        // selected.
        if (!c.autoSearch) rig.attach(1, &radio);  // present, but not the selected one
        rig.state.ports.AutoSeachPort = c.autoSearch;
        rig.state.ports.selectedPort = c.selectedPort;

        EXPECT_EQ(rig.run(TransferKind::Config, true), TransferOutcome::CommunicationFalse);
        rig.expectQuiet();
        EXPECT_TRUE(rig.port.writes().empty());
        // endedAt 0 means the end was heard at once, before the 500 ms settle pause.
        EXPECT_EQ(rig.host.endedAt, VirtualTime{0});
    }
}

TEST(TransferEngineLink, BusyFixedPortFailsAtOnce)
{
    // The port exists and a radio is attached, but opening fails, so not a byte is sent.
    VirtualRadio radio(RadioVariant::S);
    EngineRig rig;
    rig.attach(1, &radio);
    rig.port.setOpenFailure(rig.device(1), PortOpenError::Busy);
    EXPECT_EQ(rig.run(TransferKind::Config, true), TransferOutcome::CommunicationFalse);
    rig.expectQuiet();
    EXPECT_TRUE(rig.port.writes().empty());
}

// ---- Pace ----------------------------------------------------------------------------------------

// Answer bytes the radio sends to a request (the echo not counted).
std::size_t AnswerLength(const std::vector<std::uint8_t>& request, bool afterIdentify)
{
    // The handshake gets one byte back; an identify (0x02) gets the 8-byte identification.
    if (request == kHandshake) return 1;
    if (request == std::vector<std::uint8_t>{0x02}) return 8;
    if (request == std::vector<std::uint8_t>{0x06}) return afterIdentify ? 1 : 0;  // confirm, or acknowledge
    // A 4-byte 'R' request gets a 20-byte block answer; a 20-byte 'W' request gets one byte.
    if (request.size() == 4 && request[0] == 'R') return 20;
    if (request.size() == 20 && request[0] == 'W') return 1;
    return 0;
}

// A block read answer (password area or data) is taken only after one short look that finds the
// line quiet; every other answer is taken at the first poll that sees it.
TEST(TransferEngineLink, NextRequestLeavesWithinOnePollOfTheAnswer)
{
    struct Case {
        const char* name;
        RadioVariant variant;
        bool read;
    };
    const Case cases[] = {{"S read", RadioVariant::S, true},
                          {"S write", RadioVariant::S, false},
                          {"old read, with acknowledges", RadioVariant::Old, true},
                          {"old write", RadioVariant::Old, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualRadio radio(c.variant);
        EngineRig rig;
        rig.attach(1, &radio);
        // Only a successful configuration run in each direction is timed.
        ASSERT_EQ(rig.run(TransferKind::Config, c.read), TransferOutcome::Success);

        const auto& writes = rig.port.writes();
        ASSERT_GT(writes.size(), 30U);
        for (std::size_t i = 0; i + 1 < writes.size(); ++i) {
            const auto& request = writes[i].bytes;
            // A 0x06 sent right after an identify is the confirm, which gets an answer; any other
            // 0x06 is an acknowledge with none.
            const bool afterIdentify = i > 0 && writes[i - 1].bytes == std::vector<std::uint8_t>{0x02};
            // The line carries the request's echo plus its answer; a 4-byte read request, for
            // example, means 4 + 20 = 24 bytes after writes[i].at.
            const std::size_t lineBytes = request.size() + AnswerLength(request, afterIdentify);
            const auto answerIn = rig.port.arrivalTime(writes[i].at, lineBytes);
            // Every answer but a block write's 0x06 and the old layout's acknowledge is judged
            // whole, after the short look for a further byte.
            const bool blockWrite = request.size() == 20 && request[0] == 'W';
            const bool acknowledge = request == std::vector<std::uint8_t>{0x06} && !afterIdentify;
            const auto allowed = blockWrite || acknowledge ? std::chrono::milliseconds(kPollInterval)
                                                           : kPollInterval + kQuietConfirm;
            // The next request must leave no later than the allowance after the moment the answer
            // is in.
            EXPECT_LE(writes[i + 1].at - answerIn, allowed) << "request " << i;
        }
    }
}

// ---- A scripted line, for input the virtual radio never produces ------------------------------

// Answers each request with its echo and whatever the script says; the bytes are waiting at once.
class ScriptedPort final : public SerialPort {
public:
    using Script = std::function<std::vector<std::uint8_t>(const std::vector<std::uint8_t>& request, int nth)>;

    // On a paced line the echo and the answer arrive one byte time after another, as on the
    // cable, so that a poll can fall while an answer is half in; otherwise they wait at once.
    ScriptedPort(const VirtualClock& clock, Script script, bool paced = false)
        : m_clock(clock), m_script(std::move(script)), m_paced(paced)
    {
    }

    // Only port 1's device path opens; any other device gives NotFound.
    PortOpenError open(const std::string& device) override
    {
        if (device != PortDirectory{}.devicePath(1)) return PortOpenError::NotFound;
        m_open = true;
        return PortOpenError::None;
    }
    // Closing drops any pending input, so nothing from a closed session reaches a later read.
    void close() override
    {
        m_open = false;
        m_input.clear();
    }
    bool isOpen() const override { return m_open; }
    void purge() override { m_input.clear(); }
    // Counted, unlike purge(), so a test can tell that the engine threw away received input.
    void purgeInput() override
    {
        ++inputPurges;
        m_input.clear();
    }
    // Bytes are queued with arrival times that never decrease, so the first byte not yet arrived
    // marks how many can be read now.
    std::size_t bytesWaiting() override
    {
        const auto arrived = std::find_if(m_input.begin(), m_input.end(),
                                          [this](const Pending& p) { return p.at > m_clock.now(); });
        return static_cast<std::size_t>(arrived - m_input.begin());
    }
    std::size_t read(std::span<std::uint8_t> out) override
    {
        // Reads at most the bytes that have arrived; later ones stay queued for a later poll.
        const std::size_t n = std::min(out.size(), bytesWaiting());
        for (std::size_t i = 0; i < n; ++i) {
            out[i] = m_input.front().byte;
            m_input.pop_front();
        }
        return n;
    }
    bool write(std::span<const std::uint8_t> bytes) override
    {
        // A write to a closed port fails and is not recorded.
        if (!m_open) return false;
        std::vector<std::uint8_t> request(bytes.begin(), bytes.end());
        // nth counts earlier identical requests, so it is 0 on the first send. This lets a script
        // answer the first try differently from its repeats.
        const int nth = static_cast<int>(std::count(requests.begin(), requests.end(), request));
        requests.push_back(request);
        times.push_back(m_clock.now());
        const auto answer = m_script(request, nth);
        // New bytes queue behind any still pending, and never before the current time, so each
        // write's echo and answer follow earlier bytes in order.
        VirtualTime at = std::max(m_clock.now(), m_input.empty() ? VirtualTime{0} : m_input.back().at);
        // The echo goes first, then the answer, each byte given its own arrival time one LineTime
        // step after the one before.
        for (const std::vector<std::uint8_t>* part : {&std::as_const(request), &answer}) {
            for (std::uint8_t b : *part) {
                at += LineTime(1, 9600, 10, m_paced);
                m_input.push_back({b, at});
            }
        }
        return true;
    }
    std::string lastError() const override { return {}; }

    // One entry per accepted write, in order; requests and times share indexes.
    std::vector<std::vector<std::uint8_t>> requests;
    std::vector<VirtualTime> times;
    int inputPurges = 0;

private:
    const VirtualClock& m_clock;
    struct Pending {
        std::uint8_t byte;
        VirtualTime at;  // when the byte has arrived
    };
    Script m_script;
    bool m_paced;
    bool m_open = false;
    std::deque<Pending> m_input;
};

// A current-layout radio without password, answering block reads with zeros.
std::vector<std::uint8_t> PlainRadio(const std::vector<std::uint8_t>& request)
{
    // The handshake answer that marks a current-layout radio without password, as the comment
    // above says.
    if (request == kHandshake) return {'S'};
    if (request.size() == 4 && request[0] == 'R') {
        // The request's two address bytes follow 'W', then 16; resize pads with zeros to 20 bytes
        // in all.
        std::vector<std::uint8_t> answer{'W', request[1], request[2], 16};
        answer.resize(20, 0);
        return answer;
    }
    // Any other request gets no answer, only its echo.
    return {};
}

class ScriptedRig {
public:
    // Members are built in declaration order: clock exists before port takes its reference, and
    // engine, declared last, gets every other member.
    explicit ScriptedRig(ScriptedPort::Script script, bool paced = false) : port(clock, std::move(script), paced)
    {
        ResetAllToDefaults(state);
        // With search off, the engine opens the selected port directly.
        state.ports.AutoSeachPort = false;
        // Every timer the clock fires goes to the engine.
        clock.setTimerHandler([this](LinkTimer t) { engine.onTimer(t); });
    }
    TransferOutcome run(TransferKind kind, bool read)
    {
        engine.setTransfer(kind, read);
        engine.start();
        clock.runUntil([this] { return !engine.isRunning(); }, 1min);
        // Closed stands in when the engine holds no outcome once the virtual minute runs out.
        return engine.lastOutcome().value_or(TransferOutcome::Closed);
    }

    AppState state;
    VirtualClock clock;
    ScriptedPort port;
    PortDirectory directory;
    HostLog host{clock};
    TransferEngine engine{state, port, clock, host, directory};
};

std::size_t CountOf(const std::vector<std::vector<std::uint8_t>>& requests, const std::vector<std::uint8_t>& r)
{
    return static_cast<std::size_t>(std::count(requests.begin(), requests.end(), r));
}

TEST(TransferEngineLink, FloodOfInputIsDiscardedAndTheRequestRepeated)
{
    ScriptedRig rig([](const std::vector<std::uint8_t>& request, int nth) {
        // The first handshake is answered with 300 bytes instead of one; the repeat gets
        // PlainRadio's single byte.
        if (request == kHandshake && nth == 0) return std::vector<std::uint8_t>(300, 'S');
        return PlainRadio(request);
    });
    // A customer read needs only the handshake and block reads, which PlainRadio answers.
    EXPECT_EQ(rig.run(TransferKind::CustomerRead, true), TransferOutcome::Success);
    // The flood is discarded with one input purge, and the handshake is sent again one second
    // after the first.
    EXPECT_EQ(rig.port.inputPurges, 1);
    EXPECT_EQ(CountOf(rig.port.requests, kHandshake), 2U);
    EXPECT_EQ(rig.port.times[1] - rig.port.times[0], 1s);
}

TEST(TransferEngineLink, StatusReplyThatIsNotCleanIsDiscardedAndTheRequestRepeated)
{
    const std::vector<std::uint8_t> statusRequest{'Y', 'R'};
    const std::array<std::uint8_t, 11> data{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    struct Case {
        const char* name;
        std::vector<std::uint8_t> firstReply;
        bool paced;
    };
    std::vector<std::uint8_t> clean{'Y', 'S'};
    // The clean reply: "YS" followed by the 11 data bytes, 13 bytes in all.
    clean.insert(clean.end(), data.begin(), data.end());
    std::vector<std::uint8_t> wrongHeader = clean;
    wrongHeader[0] = 'X';
    std::vector<std::uint8_t> noiseInside = clean;
    // The noise byte goes in at index 5, between the third and fourth data bytes, making 14 bytes.
    noiseInside.insert(noiseInside.begin() + 5, 0x5A);
    const Case cases[] = {{"not starting with YS", wrongHeader, false},
                          {"a noise byte inside, all at once", noiseInside, false},
                          {"a noise byte inside, byte by byte", noiseInside, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedRig rig(
            [&](const std::vector<std::uint8_t>& request, int nth) {
                // Only the status request is answered. Its first try gets the faulty reply and
                // every repeat the clean one.
                if (request != statusRequest) return std::vector<std::uint8_t>{};
                return nth == 0 ? c.firstReply : clean;
            },
            c.paced);
        EXPECT_EQ(rig.run(TransferKind::Status, true), TransferOutcome::Success);
        // Exactly two status requests, the second one second after the first, and the data taken
        // from the clean reply.
        EXPECT_EQ(rig.port.requests, (std::vector<std::vector<std::uint8_t>>{statusRequest, statusRequest}));
        EXPECT_EQ(rig.port.times[1] - rig.port.times[0], 1s);
        EXPECT_EQ(rig.engine.statusData(), data);
    }
}

// The handshake answer picks the layout and the frequency unit, the old layout's identification
// and confirmation let the data stage begin: one of them taken with a noise byte beside it could
// end in a success with every frequency wrong. Each is refused, whether the bytes come in at once
// or a poll falls while the radio's own byte is still on the wire.
TEST(TransferEngineLink, OneByteAnswersWithNoiseBesideThemAreRefused)
{
    // The identify request. The eight identification bytes below match the 8 that AnswerLength
    // gives for it.
    const std::vector<std::uint8_t> identify{0x02};
    const std::vector<std::uint8_t> identification{'P', '3', '2', '0', '7', '3', 0xF8, 0xFF};
    struct Case {
        const char* name;
        std::vector<std::uint8_t> handshakeAnswer;
        std::vector<std::uint8_t> identifyAnswer;
        std::vector<std::uint8_t> confirmAnswer;
        std::size_t requestsSent;  // the refused answer's request is the last
    };
    // Returns a copy of `v` with one byte appended.
    auto withExtra = [](std::vector<std::uint8_t> v, std::uint8_t b) {
        v.push_back(b);
        return v;
    };
    // requestsSent is 1 for a faulty handshake answer, 2 for the identification and 3 for the
    // confirmation.
    const Case cases[] = {
        {"an S radio with a noise Y before its S", {'Y', 'S'}, {}, {}, 1},
        {"an S radio with a noise byte after its S", {'S', 0x13}, {}, {}, 1},
        {"an old radio with a noise byte after its 0x06", {0x06, 0x00}, {}, {}, 1},
        {"an identification with a noise byte", {0x06}, withExtra(identification, 0x00), {}, 2},
        {"a confirmation with a noise byte", {0x06}, identification, {0x06, 0x06}, 3},
    };
    for (const Case& c : cases) {
        for (bool paced : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (paced ? ", byte by byte" : ", all at once"));
            // Counts every request the script sees, so step 3 is the third request: after the
            // handshake and the identify, the confirm.
            int step = 0;
            ScriptedRig rig(
                [&](const std::vector<std::uint8_t>& request, int) {
                    ++step;
                    if (request == kHandshake) return c.handshakeAnswer;
                    if (request == identify) return c.identifyAnswer;
                    if (step == 3) return c.confirmAnswer;
                    return PlainRadio(request);
                },
                paced);
            EXPECT_EQ(rig.run(TransferKind::Config, false), TransferOutcome::CommunicationFalse);
            EXPECT_EQ(rig.port.requests.size(), c.requestsSent);
            EXPECT_LT(rig.clock.now(), 600ms);  // refused at once, not by the time-out
        }
    }
}

// Nothing reaches the host after it has heard the end, not even the rest of a progress step of
// two bars that the host ended at the first.
TEST(TransferEngineLink, HostClosingDuringADoubleProgressStepHearsNothingAfterTheEnd)
{
    VirtualRadio radio(RadioVariant::S);
    EngineRig rig;
    rig.attach(1, &radio);
    int heardAfterEnd = 0;
    bool doubleStepSeen = false;
    int last = 0;
    rig.host.progressHook = [&](int percent) {
        // Counts any progress heard after the host has already heard the end.
        if (!rig.host.ends.empty()) ++heardAfterEnd;
        // The adjustment read's progress step is shorter than a block: every fifth block moves
        // the bar twice in one transmit step.
        if (percent == 51 && last == 41) {
            doubleStepSeen = true;
            // Closing from inside the first of the two progress notifications.
            rig.engine.close();
        }
        last = percent;
    };
    EXPECT_EQ(rig.run(TransferKind::Adjustment, true), TransferOutcome::Closed);
    EXPECT_TRUE(doubleStepSeen);
    EXPECT_EQ(heardAfterEnd, 0);
    // The bar's return to 0 still comes, and since heardAfterEnd stays 0, it comes before the end.
    EXPECT_EQ(rig.host.progress.back(), 0);
    rig.expectQuiet();
}

// The dealer data change only once the customer read has succeeded, not when its last block is in.
TEST(TransferEngineLink, CustomerReadClosedAtTheLastStepLeavesTheDealerData)
{
    for (bool closeAtFullBar : {true, false}) {
        SCOPED_TRACE(closeAtFullBar ? "closed at the full bar" : "run to its end");
        VirtualRadio radio(RadioVariant::S);
        radio.setCustomerText("DEALER");
        EngineRig rig;
        rig.attach(1, &radio);
        // A 0xAB fill the dealer data must keep whenever the read does not succeed.
        rig.state.dealerData.fill(0xAB);
        const auto before = rig.state.dealerData;
        if (closeAtFullBar) {
            rig.host.progressHook = [&](int percent) {
                // At 100 the last block is in, yet closing here must still give Closed and leave
                // the dealer data untouched.
                if (percent == 100) rig.engine.close();
            };
        }
        const auto outcome = rig.run(TransferKind::CustomerRead, true);
        EXPECT_EQ(outcome, closeAtFullBar ? TransferOutcome::Closed : TransferOutcome::Success);
        EXPECT_EQ(rig.state.dealerData == before, closeAtFullBar);
    }
}

TEST(TransferEngineLink, TimersRunOnlyDuringATransfer)
{
    // The script never answers, so the run can only end by time-out.
    ScriptedRig rig([](const std::vector<std::uint8_t>&, int) { return std::vector<std::uint8_t>{}; });
    auto armed = [&] {
        return rig.clock.isArmed(LinkTimer::Transmit) || rig.clock.isArmed(LinkTimer::Receive) ||
               rig.clock.isArmed(LinkTimer::TimeOut);
    };
    EXPECT_FALSE(armed());
    rig.engine.onTimer(LinkTimer::Transmit);  // a stray tick while idle sends nothing
    EXPECT_TRUE(rig.port.requests.empty());
    EXPECT_FALSE(armed());

    rig.engine.setTransfer(TransferKind::Config, true);
    rig.engine.start();
    // Start returns at once; the radio gets 500 ms to settle, with only that pause armed.
    EXPECT_TRUE(rig.port.requests.empty());
    EXPECT_TRUE(rig.clock.isArmed(LinkTimer::Transmit));
    EXPECT_FALSE(rig.clock.isArmed(LinkTimer::Receive));
    EXPECT_FALSE(rig.clock.isArmed(LinkTimer::TimeOut));
    // onReadable returns false while the settle pause runs, since nothing is taken during it.
    EXPECT_FALSE(rig.engine.onReadable());  // nothing is taken during the pause
    rig.clock.runFor(kSettleBeforeHandshake);
    // After kSettleBeforeHandshake exactly one request has gone out, at 500 ms.
    ASSERT_EQ(rig.port.times, std::vector<VirtualTime>{500ms});
    // Once the handshake is sent, all three timers run at their own intervals; the receive timer
    // starts at kFirstPollDelay.
    EXPECT_EQ(rig.clock.interval(LinkTimer::Transmit), kTransmitInterval);
    EXPECT_EQ(rig.clock.interval(LinkTimer::Receive), kFirstPollDelay);
    EXPECT_EQ(rig.clock.interval(LinkTimer::TimeOut), kTimeOutInterval);
    rig.clock.runFor(kFirstPollDelay);
    // After the first poll, the receive timer switches to the steady kPollInterval.
    EXPECT_EQ(rig.clock.interval(LinkTimer::Receive), kPollInterval);

    rig.clock.runUntil([&] { return !rig.engine.isRunning(); }, 1min);
    EXPECT_EQ(rig.engine.lastOutcome(), TransferOutcome::CommunicationFalse);
    // After the failed end, no timer stays armed and the port is closed.
    EXPECT_FALSE(armed());
    EXPECT_FALSE(rig.port.isOpen());
}

}  // namespace
}  // namespace rvnp4::test
