#include "link/PosixSerialPort.h"

#include <cerrno>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace rvnp4 {
namespace {

std::string ErrnoText(int err) { return std::generic_category().message(err); }

// What an errno from opening the device means to the user.
PortOpenError ClassifyOpenErrno(int err)
{
    switch (err) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case ENOTDIR:
        return PortOpenError::NotFound;
    case EACCES:
    case EPERM:
        return PortOpenError::PermissionDenied;
    case EBUSY:
    case EWOULDBLOCK:
        return PortOpenError::Busy;
    case ENOTTY:
    case EINVAL:
    case EISDIR:
        return PortOpenError::NotASerialPort;
    default:
        return PortOpenError::Other;
    }
}

// What an errno from setting up an opened device means: the device is no terminal, or it failed.
PortOpenError ClassifySetupErrno(int err)
{
    return err == ENOTTY || err == EINVAL ? PortOpenError::NotASerialPort : PortOpenError::Other;
}

std::string DescribeOpenError(PortOpenError error, const std::string& device, const std::string& detail)
{
    std::string text = device + ": ";
    switch (error) {
    case PortOpenError::NotFound:
        text += "no such device. Check that the programming cable is plugged in";
        break;
    case PortOpenError::PermissionDenied:
        text += "permission denied.";
#if defined(__linux__)
        text += " Your user must be in the 'dialout' group: run `sudo usermod -aG dialout $USER`, "
                "then log out and log in again";
#else
        text += " Your user needs read and write access to the device";
#endif
        break;
    case PortOpenError::Busy:
        text += "the port is in use by another program";
        break;
    case PortOpenError::NotASerialPort:
        text += "not a serial port";
        break;
    case PortOpenError::None:
    case PortOpenError::Other:
        text += "cannot open the port";
        break;
    }
    if (!detail.empty()) text += " (" + detail + ")";
    return text;
}

// The radio's line: 9,600 baud, 8 data bits, no parity, 1 stop bit, raw bytes both ways, the
// modem-status lines ignored (CLOCAL) and no flow control of either kind. Reads return at once
// with whatever has arrived (VMIN = VTIME = 0); the engine polls.
void SetRadioLine(termios& tio)
{
    tio.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON |
                                          IXOFF | IXANY | INPCK | IGNPAR);
#if defined(IUCLC)
    tio.c_iflag &= ~static_cast<tcflag_t>(IUCLC);
#endif
    tio.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    tio.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB);
#if defined(CRTSCTS)
    tio.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
#endif
    tio.c_cflag |= static_cast<tcflag_t>(CS8 | CLOCAL | CREAD);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    cfsetispeed(&tio, B9600);
    cfsetospeed(&tio, B9600);
}

// Some drivers accept tcsetattr and quietly keep what they cannot do; the line is only right if
// the speed and character size read back as set.
bool LineIsSet(int fd)
{
    termios now{};
    if (::tcgetattr(fd, &now) != 0) return false;
    return cfgetospeed(&now) == B9600 && (now.c_cflag & CSIZE) == CS8 && (now.c_cflag & PARENB) == 0 &&
           (now.c_cflag & CSTOPB) == 0;
}

}  // namespace

PosixSerialPort::~PosixSerialPort() { close(); }

PosixSerialPort::PosixSerialPort(PosixSerialPort&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)),
      m_exclusive(std::exchange(other.m_exclusive, false)),
      m_failed(std::exchange(other.m_failed, false)),
      m_device(std::move(other.m_device)),
      m_lastError(std::move(other.m_lastError))
{
}

PosixSerialPort& PosixSerialPort::operator=(PosixSerialPort&& other) noexcept
{
    if (this != &other) {
        close();
        m_fd = std::exchange(other.m_fd, -1);
        m_exclusive = std::exchange(other.m_exclusive, false);
        m_failed = std::exchange(other.m_failed, false);
        m_device = std::move(other.m_device);
        m_lastError = std::move(other.m_lastError);
    }
    return *this;
}

PortOpenError PosixSerialPort::open(const std::string& device)
{
    close();
    m_device = device;
    m_lastError.clear();

    auto refuse = [this](PortOpenError error, const std::string& detail) {
        close();
        m_lastError = DescribeOpenError(error, m_device, detail);
        return error;
    };

    // Only a character device can be a serial port. Checking first keeps the open itself from
    // touching anything else a path may name (a FIFO, a socket, a regular file).
    struct stat info {};
    if (::stat(device.c_str(), &info) != 0) {
        const int err = errno;
        return refuse(ClassifyOpenErrno(err), ErrnoText(err));
    }
    if (!S_ISCHR(info.st_mode)) return refuse(PortOpenError::NotASerialPort, "not a character device");

    // Non-blocking, so that the open does not wait for a carrier and reads return at once.
    int fd = -1;
    do {
        fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int err = errno;
        return refuse(ClassifyOpenErrno(err), ErrnoText(err));
    }
    m_fd = fd;

    termios tio{};
    if (::tcgetattr(m_fd, &tio) != 0) {
        const int err = errno;
        return refuse(ClassifyOpenErrno(err), ErrnoText(err));
    }

    // Exclusive use: the advisory lock keeps out every program that locks the same way, root
    // included; TIOCEXCL makes the kernel refuse further opens by anyone but root. The lock comes
    // first so that a port held by someone else is left exactly as it was.
    int locked = -1;
    do {
        locked = ::flock(m_fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int err = errno;
        return refuse(err == EWOULDBLOCK ? PortOpenError::Busy : PortOpenError::Other, ErrnoText(err));
    }
    if (::ioctl(m_fd, TIOCEXCL) != 0) {
        const int err = errno;
        return refuse(ClassifySetupErrno(err), ErrnoText(err));
    }
    m_exclusive = true;

    SetRadioLine(tio);
    if (::tcsetattr(m_fd, TCSANOW, &tio) != 0) {
        const int err = errno;
        return refuse(ClassifySetupErrno(err), ErrnoText(err));
    }
    if (!LineIsSet(m_fd)) return refuse(PortOpenError::NotASerialPort, "the device does not take 9,600 baud 8N1");

    // The radio cable draws its power from DTR and RTS. A pseudo-terminal or an adapter without
    // modem lines refuses the request; the line works without them, so that is not a failure.
    int lines = TIOCM_DTR | TIOCM_RTS;
    static_cast<void>(::ioctl(m_fd, TIOCMBIS, &lines));

    ::tcflush(m_fd, TCIOFLUSH);
    m_failed = false;
    return PortOpenError::None;
}

void PosixSerialPort::close()
{
    if (m_fd >= 0) {
        // The kernel's exclusive flag belongs to the terminal, not to this descriptor; clear it so
        // the next program (or the next scan) can open the port. Errors do not matter here: a
        // hung-up device refuses every ioctl and is gone anyway.
        if (m_exclusive) static_cast<void>(::ioctl(m_fd, TIOCNXCL));
        static_cast<void>(::flock(m_fd, LOCK_UN));
        // No retry on EINTR: the descriptor is released either way.
        static_cast<void>(::close(m_fd));
    }
    m_fd = -1;
    m_exclusive = false;
    m_failed = false;
}

void PosixSerialPort::purge()
{
    if (m_fd >= 0) static_cast<void>(::tcflush(m_fd, TCIOFLUSH));
}

void PosixSerialPort::purgeInput()
{
    if (m_fd >= 0) static_cast<void>(::tcflush(m_fd, TCIFLUSH));
}

std::size_t PosixSerialPort::bytesWaiting()
{
    if (m_fd < 0 || m_failed) return 0;
    int count = 0;
    if (::ioctl(m_fd, FIONREAD, &count) != 0) {
        markFailed("the device stopped answering", errno);
        return 0;
    }
    if (count > 0) return static_cast<std::size_t>(count);

    // Nothing waiting: look for a hang-up, which FIONREAD alone does not always report.
    pollfd state{m_fd, POLLIN, 0};
    if (::poll(&state, 1, 0) > 0 && (state.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
        markFailed("the device hung up (cable unplugged?)", 0);
    return 0;
}

std::size_t PosixSerialPort::read(std::span<std::uint8_t> out)
{
    if (m_fd < 0 || m_failed || out.empty()) return 0;
    for (;;) {
        const ssize_t n = ::read(m_fd, out.data(), out.size());
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
        markFailed("read error", errno);
        return 0;
    }
}

bool PosixSerialPort::write(std::span<const std::uint8_t> bytes)
{
    if (m_fd < 0) {
        m_lastError = m_device.empty() ? "the port is not open" : m_device + ": the port is not open";
        return false;
    }
    if (m_failed) return false;

    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + kWriteTimeout;
    while (!bytes.empty()) {
        const ssize_t n = ::write(m_fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes = bytes.subspan(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            markFailed("write error", errno);
            return false;
        }

        // The driver's buffer is full: wait for room, but not past the deadline.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            m_lastError = m_device + ": write timed out; the device does not take data";
            return false;
        }
        pollfd room{m_fd, POLLOUT, 0};
        const int ready = ::poll(&room, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno != EINTR) {
            markFailed("write error", errno);
            return false;
        }
        if (ready > 0 && (room.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
            markFailed("the device hung up (cable unplugged?)", 0);
            return false;
        }
    }
    return true;
}

void PosixSerialPort::markFailed(const std::string& what, int err)
{
    m_failed = true;
    m_lastError = m_device + ": " + what;
    if (err != 0) m_lastError += " (" + ErrnoText(err) + ")";
}

std::unique_ptr<SerialPort> MakeSystemSerialPort() { return std::make_unique<PosixSerialPort>(); }

}  // namespace rvnp4
