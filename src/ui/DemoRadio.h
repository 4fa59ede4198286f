#pragma once
// The demo radio: the virtual radio on a pseudo-terminal inside the application, so that a person
// without a radio can read, edit and write. It plays the radio on its own thread at the pace of a
// 9,600-baud line; the application opens the pseudo-terminal's device like a USB cable through
// the ordinary serial-port code. The radio's memory lives for the run.

#include "sim/PtyRadio.h"
#include "sim/VirtualRadio.h"

#include <string>
#include <thread>

namespace rvnp4::ui {

class DemoRadio {
public:
    explicit DemoRadio(RadioVariant variant = RadioVariant::S, const BandWindow& band = kDefaultBand,
                       const RadioFaults& faults = {});
    ~DemoRadio();
    DemoRadio(const DemoRadio&) = delete;
    DemoRadio& operator=(const DemoRadio&) = delete;

    // Opens the pseudo-terminal and starts playing the radio. False with the reason in `error`.
    bool start(std::string& error);
    // Stops the thread; the radio can then be looked at.
    void stop();

    // The device to open (/dev/pts/N); empty before start().
    const std::string& devicePath() const { return m_pty.devicePath(); }
    // Only while stopped: the radio runs on its own thread otherwise.
    VirtualRadio& radio() { return m_radio; }

private:
    VirtualRadio m_radio;
    PtyRadio m_pty;
    std::thread m_thread;
    int m_stopPipe[2] = {-1, -1};
};

}  // namespace rvnp4::ui
