#pragma once
// What every fuzz target shares: invariant checks that fail loudly in every build, a reader that
// turns the fuzzer's bytes into choices, and a scratch folder for the targets that go through
// files. A target is a plain function of its input bytes, so the same source serves libFuzzer in
// the clang build and the replay test in the ordinary build.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace rvnp4::fuzz {

// Prints where and what broke to stderr and aborts: libFuzzer keeps the input as a crash, the
// replay test fails. Never compiled out, NDEBUG or not.
[[noreturn]] void FailInvariant(const char* file, int line, const char* condition, const std::string& what);

// `what` is evaluated only when the condition fails, so it may build a message freely.
#define FUZZ_CHECK(condition, what)                                                          \
    do {                                                                                     \
        if (!(condition)) ::rvnp4::fuzz::FailInvariant(__FILE__, __LINE__, #condition, what); \
    } while (false)

// The fuzzer's bytes read front to back; past the end every read gives zeros, so a short input
// is simply a run with default choices.
class FuzzInput {
public:
    explicit FuzzInput(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    bool empty() const { return m_pos >= m_bytes.size(); }
    std::uint8_t byte();
    std::uint16_t u16();  // little-endian
    std::uint32_t u32();  // little-endian
    // The next n bytes (fewer at the end).
    std::span<const std::uint8_t> take(std::size_t n);
    std::span<const std::uint8_t> rest() { return take(m_bytes.size()); }
    std::string_view restText();

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_pos = 0;
};

// Byte-for-byte equality of two records (RadioConfig, AdjustmentData, ...).
template <typename Record>
bool SameBytes(const Record& a, const Record& b)
{
    static_assert(std::is_trivially_copyable_v<Record>);
    return std::memcmp(&a, &b, sizeof(Record)) == 0;
}

// Applies `round` `rounds` times and then once more: that last round must change nothing.
template <typename State, typename Round, typename Same>
void CheckFixedPointAfter(int rounds, State state, Round round, Same same, const std::string& what)
{
    for (int i = 0; i < rounds; ++i) state = round(state);
    const State again = round(state);
    FUZZ_CHECK(same(again, state), what + ": not a fixed point after " + std::to_string(rounds) + " round(s)");
}

// A folder of this process for the files a target writes (in memory where the system offers
// /dev/shm); removed when the process exits normally.
const std::filesystem::path& ScratchFolder();
void WriteWholeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path);

inline std::span<const std::uint8_t> AsBytes(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace rvnp4::fuzz
