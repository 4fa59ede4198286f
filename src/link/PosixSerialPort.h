#pragma once
// The serial port on Linux and other POSIX systems: one terminal device opened exclusively and set
// to the radio's line (9,600 baud 8N1, raw, DTR and RTS asserted, no flow control). The transfer
// engine drives it through the SerialPort seam from its timers: it polls bytesWaiting, reads what
// has arrived without blocking and writes short requests synchronously. The object owns the file
// descriptor and the advisory lock; both are released by close() or the destructor.

#include "link/SerialPort.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace rvnp4 {

class PosixSerialPort final : public SerialPort {
public:
    // The longest a write waits for the driver to take more bytes. A request is at most a few
    // dozen bytes, so this only runs out when the device has stopped draining (a stalled or
    // unplugged adapter); the write then fails instead of hanging the engine.
    static constexpr std::chrono::milliseconds kWriteTimeout{2000};

    PosixSerialPort() = default;
    ~PosixSerialPort() override;
    PosixSerialPort(const PosixSerialPort&) = delete;
    PosixSerialPort& operator=(const PosixSerialPort&) = delete;
    PosixSerialPort(PosixSerialPort&& other) noexcept;
    PosixSerialPort& operator=(PosixSerialPort&& other) noexcept;

    PortOpenError open(const std::string& device) override;
    void close() override;
    bool isOpen() const override { return m_fd >= 0; }
    void purge() override;
    void purgeInput() override;
    // Returns 0 on error; a hang-up or an I/O error marks the port failed (see hasFailed).
    std::size_t bytesWaiting() override;
    std::size_t read(std::span<std::uint8_t> out) override;
    bool write(std::span<const std::uint8_t> bytes) override;
    int readableDescriptor() const override { return m_fd; }
    std::string lastError() const override { return m_lastError; }

    // True once the open device has hung up or reported an I/O error (the cable was pulled); every
    // later write fails at once. Cleared by close() and by the next successful open().
    bool hasFailed() const { return m_failed; }
    // The device path given to the last open().
    const std::string& device() const { return m_device; }

private:
    void markFailed(const std::string& what, int err);

    int m_fd = -1;
    bool m_exclusive = false;  // this object set the terminal's exclusive flag
    bool m_failed = false;
    std::string m_device;
    std::string m_lastError;
};

}  // namespace rvnp4
