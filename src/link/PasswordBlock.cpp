#include "link/PasswordBlock.h"

#include <algorithm>
#include <random>

namespace rvnp4 {
namespace {

// Block layout: [0] length, [1] key A, [2] key check K2, [3..14] text then filler, [15] checksum.
constexpr std::size_t kLengthByte = 0;
constexpr std::size_t kKeyAByte = 1;
constexpr std::size_t kKeyCheckByte = 2;
constexpr std::size_t kTextStart = 3;
constexpr std::size_t kChecksumByte = 15;

// Length bytes by which a radio says it has no password.
constexpr std::uint8_t kNoPasswordZero = 0x00;
constexpr std::uint8_t kNoPasswordErased = 0xFF;

std::uint8_t Byte(unsigned v) { return static_cast<std::uint8_t>(v & 0xFFU); }

std::uint8_t Checksum(std::span<const std::uint8_t, kPasswordBlockSize> block)
{
    unsigned sum = 0;
    for (std::size_t i = 0; i < kChecksumByte; ++i) sum += block[i];
    return Byte(sum);
}

// The text ends at its first zero byte (the record fields are zero-terminated) and after at most
// 12 bytes, so passing a whole 13-byte field encodes the same block as passing its text.
std::size_t TextLength(std::span<const std::uint8_t> text)
{
    const auto limit = std::min(text.size(), kMaxPasswordBytes);
    const auto end = std::find(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(limit), 0);
    return static_cast<std::size_t>(end - text.begin());
}

}  // namespace

PasswordBlock EncodePasswordBlock(std::span<const std::uint8_t> text)
{
    // One OS random source for all 16 bytes: the two key bytes and the filler.
    std::random_device source;
    std::uniform_int_distribution<unsigned> byteDist(0, 255);
    PasswordBlock random{};
    for (auto& b : random) b = Byte(byteDist(source));
    return EncodePasswordBlock(text, random);
}

PasswordBlock EncodePasswordBlock(std::span<const std::uint8_t> text, const PasswordBlock& random)
{
    PasswordBlock r = random;
    const std::uint8_t a = random[0];
    const std::uint8_t b = random[1];
    const std::size_t length = TextLength(text);

    r[kLengthByte] = Byte(static_cast<unsigned>(length));
    r[kKeyAByte] = a;
    r[kKeyCheckByte] = Byte(~static_cast<unsigned>(a + b) ^ a);
    for (std::size_t i = 0; i < length; ++i) r[kTextStart + i] = Byte(~static_cast<unsigned>(text[i] + b) ^ b);
    r[kChecksumByte] = Checksum(r);
    return r;
}

DecodedPasswordBlock DecodePasswordBlock(std::span<const std::uint8_t, kPasswordBlockSize> block)
{
    DecodedPasswordBlock result;
    const std::size_t length = block[kLengthByte];
    if (length == 0) {
        result.status = PasswordBlockStatus::Empty;
        return result;
    }
    if (length > kMaxPasswordBytes || Checksum(block) != block[kChecksumByte]) {
        result.status = PasswordBlockStatus::Invalid;
        return result;
    }
    const std::uint8_t a = block[kKeyAByte];
    const std::uint8_t b = Byte(~static_cast<unsigned>(block[kKeyCheckByte] ^ a) - a);
    result.text.resize(length);
    for (std::size_t i = 0; i < length; ++i) {
        result.text[i] = static_cast<char>(Byte(~static_cast<unsigned>(block[kTextStart + i] ^ b) - b));
    }
    result.status = PasswordBlockStatus::Decoded;
    return result;
}

bool CheckRadioPassword(std::span<const std::uint8_t, kPasswordBlockSize> block,
                        std::span<const std::uint8_t> radioPassword)
{
    const std::uint8_t radioLength = block[kLengthByte];
    if (radioLength == kNoPasswordZero || radioLength == kNoPasswordErased) return true;

    const std::size_t typedLength = TextLength(radioPassword);
    if (radioLength != typedLength) return false;

    // A block that does not decode (bad checksum) is taken as no password rather than locking
    // the user out of the radio.
    const auto decoded = DecodePasswordBlock(block);
    if (decoded.status != PasswordBlockStatus::Decoded) return true;

    return std::equal(decoded.text.begin(), decoded.text.end(), radioPassword.begin(),
                      [](char d, std::uint8_t p) { return static_cast<std::uint8_t>(d) == p; });
}

}  // namespace rvnp4
