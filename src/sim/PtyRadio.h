#pragma once
// The virtual radio on a pseudo-terminal, so that the real serial-port code and the command line
// can talk to it: the program opens the slave device like a USB cable, the simulator owns the
// master side and plays the radio.
//
// EchoCable is the wire in between, in wall-clock time: it hands every byte the program sends
// back to it (the programming cable's echo) and passes it to the VirtualRadio, and it queues the
// radio's answer after the echo of its request. Paced, each byte takes its time on a 9,600-baud
// line (10 bits a byte), exactly as VirtualSerialPort times them; unpaced, everything is due at
// once. PtyRadio owns the pseudo-terminal and moves bytes between it and the cable from a poll(2)
// loop; whoever runs the simulator drives it with run() or, in tests, step by step with pump().

#include "sim/LineTime.h"
#include "sim/VirtualRadio.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace rvnp4 {

// Microseconds since the simulator started.
using CableTime = std::chrono::microseconds;

struct CableLine {
    unsigned baud = 9600;
    unsigned bitsPerByte = 10;  // start bit, 8 data bits, stop bit
    bool paced = true;
};

class EchoCable {
public:
    // Bytes owed to the program beyond this are dropped (oldest first): a program that writes
    // without ever reading cannot make the simulator grow without bound.
    static constexpr std::size_t kMaxQueuedBytes = 64 * 1024;

    EchoCable(VirtualRadio& radio, CableLine line = {});

    // The program's bytes, read from the line at `now`.
    void fromProgram(std::span<const std::uint8_t> bytes, CableTime now);
    // When the next byte for the program is due; nothing while the queue is empty.
    std::optional<CableTime> nextDue() const;
    // Removes and returns the bytes due at or before `now`, in line order.
    std::vector<std::uint8_t> takeDue(CableTime now);
    // The program has gone (closed the device): what was still owed to it is dropped.
    void dropQueued();

    // The duration of `count` bytes on the line (zero when not paced).
    CableTime lineTime(std::size_t count) const;

private:
    struct Due {
        CableTime at{0};
        std::uint8_t byte = 0;
    };
    void queue(CableTime at, std::uint8_t byte);

    VirtualRadio& m_radio;
    CableLine m_line;
    std::deque<Due> m_queue;
    CableTime m_txFreeAt{0};  // the program's bytes are on the wire until then
    // The bytes queued back to back for the program: the run's first byte left at m_rxRunStart.
    CableTime m_rxRunStart{0};
    std::size_t m_rxRunCount = 0;
};

class PtyRadio {
public:
    PtyRadio(VirtualRadio& radio, CableLine line = {});
    ~PtyRadio();
    PtyRadio(const PtyRadio&) = delete;
    PtyRadio& operator=(const PtyRadio&) = delete;

    // Creates the pseudo-terminal in raw mode. False with a message in `error`.
    bool open(std::string& error);
    // The slave device the program opens (/dev/pts/N).
    const std::string& devicePath() const { return m_devicePath; }

    // One round of the loop: waits at most `maxWait` (less when a byte falls due) for input from
    // the program or for `stopFd` (-1: none) to become readable, then moves what is ready.
    // Returns false when stopFd became readable or the pseudo-terminal failed.
    bool pump(std::chrono::milliseconds maxWait, int stopFd = -1);
    // Pumps until stopFd becomes readable (a signal arrived) or the pseudo-terminal fails.
    // Returns false on failure, with the reason in lastError().
    bool run(int stopFd);

    const std::string& lastError() const { return m_lastError; }

private:
    CableTime now() const;
    bool readFromProgram();
    bool writeDue();

    EchoCable m_cable;
    int m_master = -1;
    // The simulator keeps one descriptor of the slave open itself. Without it the master reports
    // a hang-up for as long as no program has the device open, and poll(2) would never sleep
    // between the program's transfers.
    int m_slaveHold = -1;
    std::string m_devicePath;
    std::vector<std::uint8_t> m_unsent;  // due bytes the terminal did not take yet
    std::chrono::steady_clock::time_point m_start;
    std::string m_lastError;
    bool m_failed = false;
};

}  // namespace rvnp4
