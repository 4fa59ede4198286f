#pragma once
// The serial-port seam beneath the transfer engine. One implementation per platform
// (SerialPort_unix.cpp), a virtual one in src/sim for tests. The engine only ever calls these
// operations; it never blocks except in the synchronous write of a short request.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace rvnp4 {

enum class PortOpenError {
    None,
    NotFound,          // the device does not exist
    PermissionDenied,  // no access rights (on Linux: not in the dialout group)
    Busy,              // another program holds the port
    NotASerialPort,    // the device cannot take the line settings
    Other,
};

class SerialPort {
public:
    virtual ~SerialPort() = default;

    // Opens the device exclusively with 9,600 baud 8N1, DTR and RTS on, no flow control, and
    // purges both directions. Opening an open port closes it first.
    virtual PortOpenError open(const std::string& device) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Discards pending input and output.
    virtual void purge() = 0;
    // Discards pending input only.
    virtual void purgeInput() = 0;
    // Number of received bytes waiting; never blocks.
    virtual std::size_t bytesWaiting() = 0;
    // Reads at most out.size() waiting bytes; returns how many were read.
    virtual std::size_t read(std::span<std::uint8_t> out) = 0;
    // Writes all bytes; false when the port failed (for example the cable was pulled).
    virtual bool write(std::span<const std::uint8_t> bytes) = 0;
    // Human-readable text of the last failure, for messages.
    virtual std::string lastError() const = 0;
    // A descriptor that poll(2) can watch for arriving bytes while the port is open, or -1 when
    // the port cannot be watched that way (the engine's receive poll then finds the bytes).
    virtual int readableDescriptor() const { return -1; }
};

// The operating system's serial port (one definition per platform), closed until opened.
std::unique_ptr<SerialPort> MakeSystemSerialPort();

}  // namespace rvnp4
