/*
 * Simulates a serial port whose devices are virtual cables, running in virtual time. open()
 * selects a registered device. write() queues the echo bytes in m_rx and, unless the request is
 * lost, schedules its arrival at the radio on the clock. onRequestArrived passes the request to
 * deliver(), which asks the radio, applies the scripted disturbance and queues the answer bytes by
 * arrival time. Reads let the clock fire due events, then see only the prefix of m_rx whose time
 * has come. m_session advances on each close and each successful open, so answers and
 * notifications from an earlier session are ignored, and weak copies of m_alive keep clock events
 * off a destroyed port.
 */
#include "sim/VirtualSerialPort.h"

#include <algorithm>

namespace rvnp4 {
namespace {

// Gives the text that follows "device: " in m_lastError. None gives an empty string, and the
// trailing return covers values outside the listed enumerators.
std::string OpenErrorText(PortOpenError e)
{
    switch (e) {
    case PortOpenError::None: return {};
    case PortOpenError::NotFound: return "no such device";
    case PortOpenError::PermissionDenied: return "permission denied";
    case PortOpenError::Busy: return "device is busy";
    case PortOpenError::NotASerialPort: return "not a serial port";
    case PortOpenError::Other: return "cannot open the device";
    }
    return "cannot open the device";
}

}  // namespace

// The port holds the only shared_ptr to m_alive and clock callbacks hold only weak_ptrs, so once
// the port is destroyed those callbacks see expired() and do nothing.
VirtualSerialPort::VirtualSerialPort(VirtualClock& clock, LineSettings line)
    : m_clock(clock), m_line(line), m_alive(std::make_shared<bool>(true))
{
}

VirtualSerialPort::~VirtualSerialPort() = default;

// operator[] creates the entry with no open failure and plugged in; for a name registered again it
// keeps the existing flags and replaces only the radio.
void VirtualSerialPort::addDevice(const std::string& device, VirtualRadio* radio) { m_devices[device].radio = radio; }

void VirtualSerialPort::setOpenFailure(const std::string& device, PortOpenError error)
{
    // Unknown names are ignored, so the device must be added before its failure is set.
    if (auto it = m_devices.find(device); it != m_devices.end()) it->second.openFailure = error;
}

void VirtualSerialPort::setUnplugged(const std::string& device, bool unplugged)
{
    auto it = m_devices.find(device);
    if (it == m_devices.end()) return;
    it->second.unplugged = unplugged;
    // Pulling the open device discards the queued bytes; requests still in flight then reach
    // deliver(), which returns before the radio sees them because the device is unplugged.
    if (unplugged && m_open && m_device == device) m_rx.clear();
}

VirtualTime VirtualSerialPort::arrivalTime(VirtualTime start, std::size_t count) const
{
    // Each byte's time is measured from the same start rather than chained byte by byte: byte i of
    // a write arrives at arrivalTime(start, i + 1).
    return start + LineTime(count, m_line.baud, m_line.bitsPerByte, m_line.paced);
}

PortOpenError VirtualSerialPort::open(const std::string& device)
{
    // Reopening first closes, which drains in-flight requests to the radio and advances the
    // session.
    if (m_open) close();
    PortOpenError result = PortOpenError::None;
    const auto it = m_devices.find(device);
    // An unplugged device reports NotFound as if absent, whatever open failure is set for it.
    if (it == m_devices.end() || it->second.unplugged) {
        result = PortOpenError::NotFound;
    } else {
        result = it->second.openFailure;
    }
    // Every attempt, failed or not, is recorded for tests to inspect.
    m_openAttempts.push_back({device, result});
    if (result != PortOpenError::None) {
        m_lastError = device + ": " + OpenErrorText(result);
        return result;
    }
    m_open = true;
    m_device = device;
    // A fresh session makes events scheduled before this open mismatch and be dropped.
    ++m_session;
    m_rx.clear();
    // Both transmitters start idle now, so neither the first write nor the first answer waits
    // behind times left from an earlier session.
    m_txFreeAt = m_clock.now();
    m_radioTxFreeAt = m_clock.now();
    m_lastError.clear();
    return PortOpenError::None;
}

void VirtualSerialPort::close()
{
    // Moving the list out first leaves m_inFlight empty, so the clock events scheduled for these
    // ids later find nothing in onRequestArrived; listening false lets the radio act on each
    // request but queues no answer.
    auto draining = std::move(m_inFlight);
    m_inFlight.clear();
    for (const auto& request : draining) deliver(request, false);
    m_open = false;
    ++m_session;
    m_rx.clear();
    m_device.clear();
}

bool VirtualSerialPort::lineAlive() const
{
    if (!m_open) return false;
    const auto it = m_devices.find(m_device);
    return it != m_devices.end() && !it->second.unplugged;
}

std::size_t VirtualSerialPort::arrivedCount()
{
    // Firing due clock events first lets answers whose time has come be enqueued before counting.
    m_clock.deliverDueEvents();
    // A closed or unplugged line reports nothing, even if bytes remain in m_rx.
    if (!lineAlive()) return 0;
    const VirtualTime now = m_clock.now();
    // m_rx is sorted by time, so the arrived bytes are exactly the prefix before the first future
    // one.
    const auto end = std::find_if(m_rx.begin(), m_rx.end(), [now](const Arrival& a) { return a.at > now; });
    return static_cast<std::size_t>(end - m_rx.begin());
}

void VirtualSerialPort::dropArrived()
{
    const std::size_t n = arrivedCount();
    // Bytes still on the wire stay queued and arrive later.
    m_rx.erase(m_rx.begin(), m_rx.begin() + static_cast<std::ptrdiff_t>(n));
}

void VirtualSerialPort::purge() { dropArrived(); }

void VirtualSerialPort::purgeInput() { dropArrived(); }

std::size_t VirtualSerialPort::bytesWaiting() { return arrivedCount(); }

std::size_t VirtualSerialPort::read(std::span<std::uint8_t> out)
{
    // Arrived bytes that do not fit in out stay for the next read.
    const std::size_t n = std::min(arrivedCount(), out.size());
    for (std::size_t i = 0; i < n; ++i) out[i] = m_rx[i].byte;
    m_rx.erase(m_rx.begin(), m_rx.begin() + static_cast<std::ptrdiff_t>(n));
    return n;
}

bool VirtualSerialPort::write(std::span<const std::uint8_t> bytes)
{
    if (!m_open) {
        m_lastError = "port not open";
        return false;
    }
    if (!lineAlive()) {
        m_lastError = m_device + ": device disconnected";
        return false;
    }
    // An empty write succeeds without consulting the script or being recorded, so it takes no
    // request index.
    if (bytes.empty()) return true;

    // The index passed to the script is the number of writes recorded so far, counting from 0
    // across every device and session of this port.
    LineDisturbance disturbance = m_script ? m_script(m_writes.size()) : LineDisturbance{};
    // A write issued while the previous one is still on the wire starts when that one ends, e.g.
    // now 3 ms with the transmitter busy until 5 ms gives start 5 ms.
    const VirtualTime start = std::max(m_clock.now(), m_txFreeAt);
    // Echoes that land together with the answer are queued when the answer is known.
    const bool echoNow = disturbance.fault != LineFault::Nothing && disturbance.fault != LineFault::AllAtOnce;
    for (std::size_t i = 0; echoNow && i < bytes.size(); ++i) enqueue(arrivalTime(start, i + 1), bytes[i]);
    const VirtualTime end = arrivalTime(start, bytes.size());
    // Even a lost request occupies the line for its bytes' time.
    m_txFreeAt = end;
    m_bytesSent += bytes.size();
    m_writes.push_back({m_device, m_clock.now(), {bytes.begin(), bytes.end()}});
    // A lost request returns here: no echo was queued and no event is scheduled, so the radio
    // never sees it.
    if (disturbance.fault == LineFault::Nothing) return true;

    // The radio takes the request when its last byte is in. The event holds only a weak link to
    // the port, so a clock that outlives the port never calls into a destroyed one.
    const std::uint64_t id = m_nextRequestId++;
    m_inFlight.push_back(
        {id, m_session, m_device, start, end, {bytes.begin(), bytes.end()}, std::move(disturbance)});
    std::weak_ptr<bool> alive = m_alive;
    m_clock.schedule(end, [this, alive, id] {
        if (!alive.expired()) onRequestArrived(id);
    });
    return true;
}

void VirtualSerialPort::onRequestArrived(std::uint64_t id)
{
    const auto it = std::find_if(m_inFlight.begin(), m_inFlight.end(), [id](const InFlight& r) { return r.id == id; });
    if (it == m_inFlight.end()) return;  // already delivered when the port closed
    const InFlight request = std::move(*it);
    m_inFlight.erase(it);
    // The answer is queued only if the port is still open in the session that wrote the request;
    // after a close and reopen, the radio still acts on it.
    deliver(request, request.session == m_session && m_open);
}

void VirtualSerialPort::deliver(const InFlight& request, bool listening)
{
    const auto it = m_devices.find(request.device);
    // An unregistered device, one with no radio attached, or an unplugged one swallows the request
    // unseen.
    if (it == m_devices.end() || it->second.radio == nullptr || it->second.unplugged) return;
    // The radio is told the request arrived at request.end, the time its last byte is in.
    auto answer = it->second.radio->receive(request.bytes, request.end);
    // The radio acts on what reached it even when nobody listens any more.
    if (!listening) return;
    const LineDisturbance& d = request.disturbance;
    disturbAnswer(d, answer);
    const bool allAtOnce = d.fault == LineFault::AllAtOnce;

    // An answer that starts right after its request is timed from the request's start, so that a
    // request and its answer take exactly their bytes' time together (no rounding in between).
    // A radio still sending an earlier answer starts this one when that is done.
    const auto turnaround = m_line.turnaround + (d.fault == LineFault::Delayed ? d.delay : VirtualTime{0});
    const auto arrival = [&](std::size_t j) {
        // If the radio is idle by the time this answer would start, answer byte j of an n-byte
        // request lands at arrivalTime(start, n + j) plus turnaround, e.g. after 4 byte times for
        // byte 1 of a 3-byte request; otherwise the answer follows the radio's previous one byte
        // by byte.
        if (request.end + turnaround >= m_radioTxFreeAt) {
            return arrivalTime(request.start, request.bytes.size() + j) + turnaround;
        }
        return arrivalTime(m_radioTxFreeAt, j);
    };
    // Without an answer, the exchange ends with the echo.
    const VirtualTime last = answer.empty() ? request.end : arrival(answer.size());
    // With AllAtOnce the echo, held back by write(), lands at the same moment as the answer;
    // enqueue's ordering keeps the echo before the answer.
    for (std::size_t i = 0; allAtOnce && i < request.bytes.size(); ++i) enqueue(last, request.bytes[i]);
    for (std::size_t j = 0; j < answer.size(); ++j) enqueue(allAtOnce ? last : arrival(j + 1), answer[j]);
    // An empty answer leaves the radio's transmitter time unchanged.
    if (!answer.empty()) m_radioTxFreeAt = last;
    if (d.fault == LineFault::LateNoise) {
        // Noise bytes are spaced one byte time apart from last + delay and do not move
        // m_radioTxFreeAt.
        for (std::size_t j = 0; j < d.bytes.size(); ++j) enqueue(arrivalTime(last + d.delay, j + 1), d.bytes[j]);
    }
}

void VirtualSerialPort::disturbAnswer(const LineDisturbance& d, std::vector<std::uint8_t>& answer)
{
    switch (d.fault) {
    case LineFault::ReplaceByte:
        // E.g. position 7 on a 5-byte answer replaces byte 2; nothing changes if the answer or the
        // replacement bytes are empty.
        if (!answer.empty() && !d.bytes.empty()) answer[d.position % answer.size()] = d.bytes.front();
        break;
    case LineFault::InsertNoise:
        // Taking the modulo of size + 1 lets noise be appended: position 5 on a 5-byte answer puts
        // it after the last byte, and an empty answer becomes the noise alone.
        answer.insert(answer.begin() + static_cast<std::ptrdiff_t>(d.position % (answer.size() + 1)), d.bytes.begin(),
                      d.bytes.end());
        break;
    case LineFault::CutShort:
        // Keeps position modulo size bytes: position 3 on a 5-byte answer keeps 3, and position 5
        // keeps none.
        if (!answer.empty()) answer.resize(d.position % answer.size());
        break;
    // The echo was already queued by write(); only the answer is lost.
    case LineFault::EchoOnly: answer.clear(); break;
    case LineFault::Clean:
    case LineFault::Nothing:
    case LineFault::Delayed:
    case LineFault::AllAtOnce:
    // These faults change timing in write() or deliver(), not the answer's content.
    case LineFault::LateNoise: break;
    }
}

void VirtualSerialPort::enqueue(VirtualTime at, std::uint8_t byte)
{
    // Stable for equal times: a byte goes after those already due at the same moment.
    const auto pos = std::upper_bound(m_rx.begin(), m_rx.end(), at,
                                      [](VirtualTime t, const Arrival& a) { return t < a.at; });
    m_rx.insert(pos, Arrival{at, byte});
    // The handler is looked up when the byte is queued, so setting one later does not announce
    // bytes already queued.
    if (m_readable) {
        std::weak_ptr<bool> alive = m_alive;
        // Each byte gets its own notification at its arrival time, fired only while the port is
        // open in the same session and a handler is still set.
        m_clock.schedule(at, [this, alive, session = m_session] {
            if (!alive.expired() && m_open && session == m_session && m_readable) m_readable();
        });
    }
}

}  // namespace rvnp4
