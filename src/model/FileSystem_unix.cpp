/*
 * Implements NewFile and MayWriteFile with POSIX calls. The constructor creates the descriptor
 * with O_EXCL, and write, flushToDisk and close then act on it; each refuses once the handle is
 * -1, which close sets before closing, so neither a second close nor the destructor closes it
 * twice. Failures keep the errno text in m_error.
 */
#include "model/FileSystem.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace rvnp4 {
namespace {

// errno 0 means no reason was recorded.
std::string ErrnoText(int err) { return err != 0 ? std::generic_category().message(err) : "unknown error"; }

int Descriptor(std::intptr_t handle) { return static_cast<int>(handle); }

}  // namespace

NewFile::NewFile(const std::filesystem::path& path)
{
    int fd = -1;
    // open is retried while a signal interrupts it; errno is saved before fail runs so the status
    // test below sees the open's own error.
    do {
        // The usual permissions less the umask; never an existing file.
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int err = errno;
        fail(err);
        m_status = err == EEXIST ? Status::AlreadyExists : Status::Failed;
        return;
    }
    m_handle = fd;
    m_status = Status::Created;
}

NewFile::~NewFile()
{
    if (m_handle >= 0) ::close(Descriptor(m_handle));
}

void NewFile::fail(int err) { m_error = ErrnoText(err); }

bool NewFile::write(std::span<const std::uint8_t> bytes)
{
    if (m_handle < 0) return false;
    while (!bytes.empty()) {
        // write may take only part of the bytes; the loop continues after what was written and
        // retries on EINTR.
        const ssize_t n = ::write(Descriptor(m_handle), bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno);
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

bool NewFile::flushToDisk()
{
    if (m_handle < 0) return false;
    if (::fsync(Descriptor(m_handle)) == 0) return true;
    fail(errno);
    return false;
}

bool NewFile::close()
{
    if (m_handle < 0) return false;
    const int fd = Descriptor(m_handle);
    m_handle = -1;
    if (::close(fd) == 0) return true;
    fail(errno);
    return false;
}

bool MayWriteFile(const std::filesystem::path& path) { return ::access(path.c_str(), W_OK) == 0; }

}  // namespace rvnp4
