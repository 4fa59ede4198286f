#include "sim/PtyRadio.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <system_error>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace rvnp4 {
namespace {

constexpr std::size_t kReadChunk = 4096;
// Should the master ever report a hang-up although the simulator holds the slave, it backs off
// this long instead of spinning on poll(2).
constexpr std::chrono::milliseconds kHangUpBackOff{20};

std::string ErrnoText(int err) { return std::generic_category().message(err); }

bool SetNonBlocking(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

// Raw bytes both ways: no echo by the line discipline, no line editing, no character translation,
// no signals, 8 data bits. The speed only matters to programs that read it back.
bool SetRawLine(int fd)
{
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0) return false;
    ::cfmakeraw(&tio);
    tio.c_cflag |= static_cast<tcflag_t>(CLOCAL | CREAD);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    ::cfsetispeed(&tio, B9600);
    ::cfsetospeed(&tio, B9600);
    return ::tcsetattr(fd, TCSANOW, &tio) == 0;
}

}  // namespace

// ---- EchoCable ---------------------------------------------------------------------------------

EchoCable::EchoCable(VirtualRadio& radio, CableLine line) : m_radio(radio), m_line(line) {}

CableTime EchoCable::lineTime(std::size_t count) const
{
    return LineTime(count, m_line.baud, m_line.bitsPerByte, m_line.paced);
}

void EchoCable::fromProgram(std::span<const std::uint8_t> bytes, CableTime now)
{
    if (bytes.empty()) return;
    // Times count from the start of the request as a whole, so that its bytes and the answer
    // take exactly their line time together, without rounding in between.
    const CableTime start = std::max(now, m_txFreeAt);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Byte i has crossed the wire at the end of its own byte time: the cable returns it to
        // the program and the radio sees it at that moment.
        const CableTime arrived = start + lineTime(i + 1);
        queue(arrived, bytes[i]);
        const auto answer = m_radio.receive(bytes.subspan(i, 1), arrived);
        for (std::size_t j = 0; j < answer.size(); ++j) queue(start + lineTime(i + 2 + j), answer[j]);
    }
    m_txFreeAt = start + lineTime(bytes.size());
}

void EchoCable::queue(CableTime at, std::uint8_t byte)
{
    // One wire leads back to the program: a byte cannot arrive before the one ahead of it is
    // through. Bytes back to back are timed from the start of their run.
    const CableTime slot = m_rxRunStart + lineTime(m_rxRunCount + 1);
    if (at <= slot) {
        at = slot;
        ++m_rxRunCount;
    } else {
        m_rxRunStart = at - lineTime(1);
        m_rxRunCount = 1;
    }
    if (m_queue.size() >= kMaxQueuedBytes) m_queue.pop_front();
    m_queue.push_back({at, byte});
}

std::optional<CableTime> EchoCable::nextDue() const
{
    if (m_queue.empty()) return std::nullopt;
    return m_queue.front().at;
}

std::vector<std::uint8_t> EchoCable::takeDue(CableTime now)
{
    std::vector<std::uint8_t> out;
    while (!m_queue.empty() && m_queue.front().at <= now) {
        out.push_back(m_queue.front().byte);
        m_queue.pop_front();
    }
    return out;
}

void EchoCable::dropQueued() { m_queue.clear(); }

// ---- PtyRadio ----------------------------------------------------------------------------------

PtyRadio::PtyRadio(VirtualRadio& radio, CableLine line)
    : m_cable(radio, line), m_start(std::chrono::steady_clock::now())
{
}

PtyRadio::~PtyRadio()
{
    if (m_slaveHold >= 0) ::close(m_slaveHold);
    if (m_master >= 0) ::close(m_master);
}

bool PtyRadio::open(std::string& error)
{
    const auto fail = [&](const std::string& what) {
        error = what + ": " + ErrnoText(errno);
        if (m_slaveHold >= 0) ::close(m_slaveHold);
        if (m_master >= 0) ::close(m_master);
        m_slaveHold = -1;
        m_master = -1;
        return false;
    };

    m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0) return fail("cannot create a pseudo-terminal");
    if (::fcntl(m_master, F_SETFD, FD_CLOEXEC) != 0 || !SetNonBlocking(m_master)) {
        return fail("cannot set up the pseudo-terminal");
    }
    if (::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) return fail("cannot unlock the pseudo-terminal");
    const char* name = ::ptsname(m_master);
    if (name == nullptr) return fail("cannot name the pseudo-terminal");
    m_devicePath = name;

    m_slaveHold = ::open(m_devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_slaveHold < 0) return fail("cannot open " + m_devicePath);
    if (!SetRawLine(m_slaveHold)) return fail("cannot set " + m_devicePath + " to raw bytes");
    m_start = std::chrono::steady_clock::now();
    return true;
}

CableTime PtyRadio::now() const
{
    return std::chrono::duration_cast<CableTime>(std::chrono::steady_clock::now() - m_start);
}

bool PtyRadio::pump(std::chrono::milliseconds maxWait, int stopFd)
{
    if (m_master < 0 || m_failed) return false;

    auto wait = maxWait;
    if (const auto due = m_cable.nextDue()) {
        const auto untilDue = std::chrono::ceil<std::chrono::milliseconds>(*due - now());
        wait = std::clamp(untilDue, std::chrono::milliseconds{0}, maxWait);
    }

    std::array<pollfd, 2> fds{};
    fds[0] = {m_master, static_cast<short>(POLLIN | (m_unsent.empty() ? 0 : POLLOUT)), 0};
    fds[1] = {stopFd, POLLIN, 0};
    const nfds_t count = stopFd >= 0 ? 2 : 1;
    const int ready = ::poll(fds.data(), count, static_cast<int>(wait.count()));
    if (ready < 0) {
        if (errno == EINTR) return true;  // a signal: its handler has written to stopFd
        m_lastError = "poll failed: " + ErrnoText(errno);
        m_failed = true;
        return false;
    }
    if (stopFd >= 0 && (fds[1].revents & POLLIN) != 0) return false;

    const short events = fds[0].revents;
    if ((events & POLLNVAL) != 0) {
        m_lastError = "the pseudo-terminal was closed";
        m_failed = true;
        return false;
    }
    if ((events & POLLIN) != 0 && !readFromProgram()) return false;
    if ((events & POLLHUP) != 0 && (events & POLLIN) == 0) {
        // Nobody holds the device: whatever was owed to the last program is lost with it.
        m_cable.dropQueued();
        m_unsent.clear();
        pollfd stop{stopFd, POLLIN, 0};
        static_cast<void>(::poll(&stop, stopFd >= 0 ? 1 : 0, static_cast<int>(kHangUpBackOff.count())));
        return true;
    }
    return writeDue();
}

bool PtyRadio::readFromProgram()
{
    std::array<std::uint8_t, kReadChunk> buffer{};
    for (;;) {
        const ssize_t n = ::read(m_master, buffer.data(), buffer.size());
        if (n > 0) {
            m_cable.fromProgram(std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(n)), now());
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // EAGAIN: all read. EIO: the program has closed its side; the next one may open it again.
        if (n == 0 || errno == EAGAIN || errno == EWOULDBLOCK || errno == EIO) return true;
        m_lastError = "reading the pseudo-terminal failed: " + ErrnoText(errno);
        m_failed = true;
        return false;
    }
}

bool PtyRadio::writeDue()
{
    const auto due = m_cable.takeDue(now());
    m_unsent.insert(m_unsent.end(), due.begin(), due.end());
    if (m_unsent.size() > EchoCable::kMaxQueuedBytes) {
        m_unsent.erase(m_unsent.begin(), m_unsent.end() - static_cast<std::ptrdiff_t>(EchoCable::kMaxQueuedBytes));
    }
    while (!m_unsent.empty()) {
        const ssize_t n = ::write(m_master, m_unsent.data(), m_unsent.size());
        if (n > 0) {
            m_unsent.erase(m_unsent.begin(), m_unsent.begin() + n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;  // the terminal is full
        if (n < 0 && errno == EIO) {
            m_unsent.clear();  // nobody to read it
            return true;
        }
        m_lastError = "writing the pseudo-terminal failed: " + ErrnoText(errno);
        m_failed = true;
        return false;
    }
    return true;
}

bool PtyRadio::run(int stopFd)
{
    constexpr std::chrono::milliseconds kIdleWait{1000};
    while (pump(kIdleWait, stopFd)) {
    }
    return !m_failed;
}

}  // namespace rvnp4
