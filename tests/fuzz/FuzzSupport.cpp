/*
 * Implements the shared fuzz helpers: failing an invariant, reading the input bytes in order, and
 * a per-process scratch folder created on first use and deleted by its static destructor when the
 * process exits normally.
 */
#include "FuzzSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>
#include <unistd.h>

namespace rvnp4::fuzz {

void FailInvariant(const char* file, int line, const char* condition, const std::string& what)
{
    // Flushed before abort so the message is out before the process ends.
    std::fprintf(stderr, "\n==== invariant broken: %s\n     (%s, at %s:%d)\n", what.c_str(), condition, file, line);
    std::fflush(stderr);
    std::abort();
}

std::uint8_t FuzzInput::byte()
{
    // Past the end this returns 0 without moving the position.
    return empty() ? std::uint8_t{0} : m_bytes[m_pos++];
}

std::uint16_t FuzzInput::u16()
{
    // The low byte is read in its own statement because the order of operand evaluation within an
    // expression is unspecified; bytes 0x34 then 0x12 give 0x1234.
    const std::uint8_t low = byte();
    return static_cast<std::uint16_t>(low | (byte() << 8));
}

std::uint32_t FuzzInput::u32()
{
    const std::uint16_t low = u16();
    return low | (static_cast<std::uint32_t>(u16()) << 16);
}

std::span<const std::uint8_t> FuzzInput::take(std::size_t n)
{
    // Clamps n so a request past the end returns only the remaining bytes, or an empty span at the
    // end.
    const std::size_t start = std::min(m_pos, m_bytes.size());
    n = std::min(n, m_bytes.size() - start);
    m_pos = start + n;
    return m_bytes.subspan(start, n);
}

std::string_view FuzzInput::restText()
{
    const auto bytes = rest();
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

namespace {

struct Scratch {
    Scratch()
    {
        std::error_code ec;
        const std::filesystem::path shm = "/dev/shm";
        // Uses /dev/shm when it exists, otherwise the system temp directory; the process id keeps
        // parallel fuzz jobs apart, and errors are absorbed through ec.
        const auto base = std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
        path = base / ("rvnp4-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path, ec);
    }
    ~Scratch()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

}  // namespace

const std::filesystem::path& ScratchFolder()
{
    static const Scratch scratch;
    return scratch.path;
}

void WriteWholeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    FUZZ_CHECK(out.good(), "cannot write the scratch file " + path.string());
}

std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace rvnp4::fuzz
