#pragma once
// Explicit byte order for the project's byte layouts. Records (RadioConfig, AdjustmentData) are
// little-endian files; the radio's memory and the wire are big-endian. Fields are stored as byte
// arrays so that a record has no padding and reads the same on every host; the accessor named in
// the call shows which order applies.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

namespace rvnp4 {

// A little-endian 16-bit field inside a packed record (alignment 1, no padding).
struct LeU16 {
    std::array<std::uint8_t, 2> b;

    constexpr std::uint16_t get() const { return static_cast<std::uint16_t>(b[0] | (b[1] << 8)); }
    constexpr void set(std::uint16_t v)
    {
        b[0] = static_cast<std::uint8_t>(v);
        b[1] = static_cast<std::uint8_t>(v >> 8);
    }
};

// A little-endian 32-bit field inside a packed record.
struct LeU32 {
    std::array<std::uint8_t, 4> b;

    constexpr std::uint32_t get() const
    {
        return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
               (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    }
    constexpr void set(std::uint32_t v)
    {
        for (std::size_t i = 0; i < 4; ++i) b[i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
};

static_assert(sizeof(LeU16) == 2 && alignof(LeU16) == 1);
static_assert(sizeof(LeU32) == 4 && alignof(LeU32) == 1);
static_assert(std::is_trivial_v<LeU16> && std::is_trivial_v<LeU32>);

// Typed access to a byte buffer at explicit offsets. The caller owns the bytes; offsets are not
// range-checked beyond what std::span's operator[] does in debug builds, so callers pass
// offsets from their own compile-time layouts. ByteView reads and writes; ConstByteView reads a
// buffer the caller may not change (a block received from the radio, an image being unpacked).
template <typename Byte>
class BasicByteView {
    static_assert(std::is_same_v<std::remove_const_t<Byte>, std::uint8_t>);

public:
    explicit constexpr BasicByteView(std::span<Byte> bytes) : m_bytes(bytes) {}

    constexpr std::uint8_t u8(std::size_t off) const { return m_bytes[off]; }
    constexpr std::uint16_t u16le(std::size_t off) const
    {
        return static_cast<std::uint16_t>(m_bytes[off] | (m_bytes[off + 1] << 8));
    }
    constexpr std::uint16_t u16be(std::size_t off) const
    {
        return static_cast<std::uint16_t>((m_bytes[off] << 8) | m_bytes[off + 1]);
    }
    constexpr std::uint32_t u24be(std::size_t off) const
    {
        return (static_cast<std::uint32_t>(m_bytes[off]) << 16) |
               (static_cast<std::uint32_t>(m_bytes[off + 1]) << 8) | m_bytes[off + 2];
    }
    constexpr std::uint32_t u32be(std::size_t off) const
    {
        return (static_cast<std::uint32_t>(m_bytes[off]) << 24) | u24be(off + 1);
    }
    constexpr std::uint32_t u32le(std::size_t off) const
    {
        return static_cast<std::uint32_t>(u16le(off)) |
               (static_cast<std::uint32_t>(u16le(off + 2)) << 16);
    }
    constexpr bool bit(std::size_t off, unsigned n) const { return (m_bytes[off] >> n) & 1U; }

    constexpr void setU8(std::size_t off, std::uint8_t v)
        requires(!std::is_const_v<Byte>)
    {
        m_bytes[off] = v;
    }
    constexpr void setU16le(std::size_t off, std::uint16_t v)
        requires(!std::is_const_v<Byte>)
    {
        m_bytes[off] = static_cast<std::uint8_t>(v);
        m_bytes[off + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    constexpr void setU16be(std::size_t off, std::uint16_t v)
        requires(!std::is_const_v<Byte>)
    {
        m_bytes[off] = static_cast<std::uint8_t>(v >> 8);
        m_bytes[off + 1] = static_cast<std::uint8_t>(v);
    }
    constexpr void setU24be(std::size_t off, std::uint32_t v)
        requires(!std::is_const_v<Byte>)
    {
        m_bytes[off] = static_cast<std::uint8_t>(v >> 16);
        m_bytes[off + 1] = static_cast<std::uint8_t>(v >> 8);
        m_bytes[off + 2] = static_cast<std::uint8_t>(v);
    }
    constexpr void setU32be(std::size_t off, std::uint32_t v)
        requires(!std::is_const_v<Byte>)
    {
        m_bytes[off] = static_cast<std::uint8_t>(v >> 24);
        setU24be(off + 1, v);
    }
    constexpr void setU32le(std::size_t off, std::uint32_t v)
        requires(!std::is_const_v<Byte>)
    {
        setU16le(off, static_cast<std::uint16_t>(v));
        setU16le(off + 2, static_cast<std::uint16_t>(v >> 16));
    }
    constexpr void setBit(std::size_t off, unsigned n, bool on)
        requires(!std::is_const_v<Byte>)
    {
        const auto mask = static_cast<std::uint8_t>(1U << n);
        m_bytes[off] = on ? static_cast<std::uint8_t>(m_bytes[off] | mask)
                          : static_cast<std::uint8_t>(m_bytes[off] & ~mask);
    }

    constexpr std::span<Byte> bytes() const { return m_bytes; }

private:
    std::span<Byte> m_bytes;
};

using ByteView = BasicByteView<std::uint8_t>;
using ConstByteView = BasicByteView<const std::uint8_t>;

// The bytes of a packed record (a standard-layout struct of byte fields), for files and images.
template <typename Record>
std::span<std::uint8_t, sizeof(Record)> RecordBytes(Record& r)
{
    return std::span<std::uint8_t, sizeof(Record)>(reinterpret_cast<std::uint8_t*>(&r), sizeof(Record));
}
template <typename Record>
std::span<const std::uint8_t, sizeof(Record)> RecordBytes(const Record& r)
{
    return std::span<const std::uint8_t, sizeof(Record)>(reinterpret_cast<const std::uint8_t*>(&r),
                                                         sizeof(Record));
}

}  // namespace rvnp4
