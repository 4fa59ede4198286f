#pragma once
// A serial port whose devices are virtual cables, in virtual time. The engine owns one SerialPort
// and opens device paths with it; this port therefore routes by device name: the test registers
// the devices (each with the radio at its far end, or with nothing attached) and the engine's
// port scan and automatic search see exactly those.
//
// The cable is half-duplex and returns every byte the application sends. At 9,600 baud and
// 10 bits a byte, byte i of a request arrives back as its echo at the end of its own byte time;
// the radio takes the request when its last byte has arrived and its answer bytes follow one byte
// time each (after an optional turnaround). bytesWaiting() and read() see only bytes whose arrival
// time has come. In the non-paced mode every byte arrives at once.

#include "link/SerialPort.h"
#include "sim/LineTime.h"
#include "sim/VirtualClock.h"
#include "sim/VirtualRadio.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace rvnp4 {

// What the line does to one request's exchange, for tests that script a bad line request by
// request. Positions are taken modulo the answer's length, so any value names some byte.
enum class LineFault : std::uint8_t {
    Clean,        // the echo and the radio's answer as they are
    ReplaceByte,  // the answer byte at `position` becomes `bytes[0]`
    InsertNoise,  // `bytes` slip into the answer before the byte at `position` (modulo length + 1)
    CutShort,     // only the first `position` answer bytes arrive
    EchoOnly,     // the radio acts on the request, but its answer is lost
    Nothing,      // the request is lost on the way: the radio never sees it and no echo returns
    Delayed,      // the answer starts `delay` later than it would
    AllAtOnce,    // the echo and the answer land together, when the answer's last byte would have
    LateNoise,    // `bytes` follow `delay` after the answer's last byte, one byte time apart
};

struct LineDisturbance {
    LineFault fault = LineFault::Clean;
    std::size_t position = 0;
    std::vector<std::uint8_t> bytes;
    std::chrono::microseconds delay{0};
};

// Asked once for every request the application writes, in order, counting from 0.
using LineScript = std::function<LineDisturbance(std::size_t request)>;

struct LineSettings {
    unsigned baud = 9600;
    unsigned bitsPerByte = 10;  // start bit, 8 data bits, stop bit
    bool paced = true;          // false: bytes arrive instantly
    std::chrono::microseconds turnaround{0};  // the radio's delay before its answer starts
};

class VirtualSerialPort final : public SerialPort {
public:
    struct OpenAttempt {
        std::string device;
        PortOpenError result = PortOpenError::None;
    };
    struct WriteRecord {
        std::string device;
        VirtualTime at{0};
        std::vector<std::uint8_t> bytes;
    };

    explicit VirtualSerialPort(VirtualClock& clock, LineSettings line = {});
    ~VirtualSerialPort() override;
    VirtualSerialPort(const VirtualSerialPort&) = delete;
    VirtualSerialPort& operator=(const VirtualSerialPort&) = delete;

    // Devices. `radio` (not owned, may be null for a cable with nothing attached) must outlive
    // the port's use of it. Registering a name again replaces its radio.
    void addDevice(const std::string& device, VirtualRadio* radio);
    // A device whose open fails with `error` (Busy, PermissionDenied, ...); None clears it.
    void setOpenFailure(const std::string& device, PortOpenError error);
    // Pulls (or puts back) the cable: a pulled device vanishes from the system (open: NotFound);
    // when it is the open one, writes fail and no further byte arrives.
    void setUnplugged(const std::string& device, bool unplugged);
    // Disturbs the exchanges of the requests written from now on; an empty script leaves them clean.
    void setLineScript(LineScript script) { m_script = std::move(script); }
    // Called, in virtual time, whenever a byte arrives on the open port: the notification of a
    // host that watches its port (poll(2), a socket notifier). Without one, only polls find bytes.
    void setReadableHandler(std::function<void()> handler) { m_readable = std::move(handler); }

    // When the last of `count` bytes starting at `start` has arrived.
    VirtualTime arrivalTime(VirtualTime start, std::size_t count) const;

    const std::vector<OpenAttempt>& openAttempts() const { return m_openAttempts; }
    const std::vector<WriteRecord>& writes() const { return m_writes; }
    std::size_t bytesSent() const { return m_bytesSent; }

    // SerialPort
    PortOpenError open(const std::string& device) override;
    // Like a real close, waits for the output to drain: the requests already written reach the
    // radio (which acts on them); their answers are lost. Virtual time does not move.
    void close() override;
    bool isOpen() const override { return m_open; }
    // Drops the bytes that have arrived. Bytes still on the wire arrive later, as on a real line;
    // the virtual transmitter hands written bytes to the wire at once, so no output is pending.
    void purge() override;
    void purgeInput() override;
    std::size_t bytesWaiting() override;
    std::size_t read(std::span<std::uint8_t> out) override;
    bool write(std::span<const std::uint8_t> bytes) override;
    std::string lastError() const override { return m_lastError; }

private:
    struct Device {
        VirtualRadio* radio = nullptr;
        PortOpenError openFailure = PortOpenError::None;
        bool unplugged = false;
    };
    struct Arrival {
        VirtualTime at{0};
        std::uint8_t byte = 0;
    };

    void enqueue(VirtualTime at, std::uint8_t byte);
    // A request on its way to the radio.
    struct InFlight {
        std::uint64_t id = 0;
        std::uint64_t session = 0;
        std::string device;
        VirtualTime start{0};  // its first byte left
        VirtualTime end{0};    // its last byte arrives
        std::vector<std::uint8_t> bytes;
        LineDisturbance disturbance;
    };

    void onRequestArrived(std::uint64_t id);
    void deliver(const InFlight& request, bool listening);
    static void disturbAnswer(const LineDisturbance& d, std::vector<std::uint8_t>& answer);
    std::size_t arrivedCount();
    bool lineAlive() const;
    void dropArrived();

    VirtualClock& m_clock;
    LineSettings m_line;
    std::map<std::string, Device> m_devices;

    bool m_open = false;
    std::string m_device;
    std::uint64_t m_session = 0;  // changes at every open and close; stale answers are dropped
    std::vector<Arrival> m_rx;    // ordered by arrival time
    std::vector<InFlight> m_inFlight;
    std::uint64_t m_nextRequestId = 0;
    VirtualTime m_txFreeAt{0};    // the application's transmitter is busy until then
    VirtualTime m_radioTxFreeAt{0};
    std::string m_lastError;
    LineScript m_script;
    std::function<void()> m_readable;

    std::vector<OpenAttempt> m_openAttempts;
    std::vector<WriteRecord> m_writes;
    std::size_t m_bytesSent = 0;
    std::shared_ptr<bool> m_alive;  // line events scheduled on the clock check it
};

}  // namespace rvnp4
