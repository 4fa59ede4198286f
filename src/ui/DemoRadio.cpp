/*
 * Runs the pseudo-terminal radio on a worker thread that stop() ends through a self-pipe: one byte
 * written wakes run(), the thread is joined, and the pipe is drained so that a later start() finds
 * it empty.
 */
#include "ui/DemoRadio.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace rvnp4::ui {

DemoRadio::DemoRadio(RadioVariant variant, const BandWindow& band, const RadioFaults& faults)
    : m_radio(variant, band), m_pty(m_radio)
{
    m_radio.setFaults(faults);
}

DemoRadio::~DemoRadio()
{
    stop();
    for (int& fd : m_stopPipe) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

bool DemoRadio::start(std::string& error)
{
    if (m_thread.joinable()) return true;
    // The pipe and the terminal are made only once, so a restart reuses them.
    if (m_stopPipe[0] < 0 && ::pipe2(m_stopPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        error = std::strerror(errno);
        return false;
    }
    if (m_pty.devicePath().empty() && !m_pty.open(error)) return false;
    m_thread = std::thread([this] { m_pty.run(m_stopPipe[0]); });
    return true;
}

void DemoRadio::stop()
{
    if (!m_thread.joinable()) return;
    const char byte = 1;
    static_cast<void>(::write(m_stopPipe[1], &byte, 1));
    m_thread.join();
    char drain = 0;
    while (::read(m_stopPipe[0], &drain, 1) == 1) {
    }
}

}  // namespace rvnp4::ui
