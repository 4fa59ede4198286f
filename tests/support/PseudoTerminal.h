#pragma once
// A pseudo-terminal with nobody behind it, for tests that need a real terminal device: the test
// holds the master side and the program under test opens device(). The master is closed with the
// object, on every path out of the test.

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace rvnp4::test {

class PseudoTerminal {
public:
    PseudoTerminal()
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0) return;
        const char* name = ::grantpt(m_master) == 0 && ::unlockpt(m_master) == 0 ? ::ptsname(m_master) : nullptr;
        if (name == nullptr) {
            ::close(m_master);
            m_master = -1;
            return;
        }
        m_device = name;
    }
    ~PseudoTerminal()
    {
        if (m_master >= 0) ::close(m_master);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // The device the program opens (/dev/pts/N); empty when no pseudo-terminal could be made.
    const std::string& device() const { return m_device; }

private:
    int m_master = -1;
    std::string m_device;
};

}  // namespace rvnp4::test
