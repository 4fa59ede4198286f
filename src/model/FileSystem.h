#pragma once
// The few file operations the standard library lacks, for saving a file safely: creating a file
// that must not exist yet, writing it whole, flushing it to the disk, and asking whether this
// process may write an existing file. One implementation per platform (FileSystem_unix.cpp); the
// rest of the core is standard C++.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace rvnp4 {

// A file newly created for writing: the constructor creates it only if nothing exists at the
// path. The object owns the system's handle and closes it on destruction (without flushing).
class NewFile {
public:
    enum class Status { Created, AlreadyExists, Failed };

    explicit NewFile(const std::filesystem::path& path);
    ~NewFile();
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    Status status() const { return m_status; }
    // Each returns false on failure, with the system's reason in error().
    bool write(std::span<const std::uint8_t> bytes);
    bool flushToDisk();
    bool close();
    const std::string& error() const { return m_error; }

private:
    void fail(int err);

    std::intptr_t m_handle = -1;
    Status m_status = Status::Failed;
    std::string m_error;
};

// Whether this process may write the existing file in place.
bool MayWriteFile(const std::filesystem::path& path);

}  // namespace rvnp4
