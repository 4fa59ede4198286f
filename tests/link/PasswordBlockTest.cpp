/*
 * Tests the 16-byte password block. Byte 0 holds the text length (0 to 12), byte 1 the first key
 * byte, and byte 15 the low 8 bits of the sum of bytes 0 to 14. The text bytes are scrambled with
 * key bytes supplied by the test or taken from the operating system. DecodePasswordBlock must give
 * Empty, Decoded or Invalid, with text only when Decoded. CheckRadioPassword compares a stored
 * block with a typed 13-byte field.
 */
#include "link/PasswordBlock.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace rvnp4 {
namespace {

using Random = std::array<std::uint8_t, 16>;

// A view over the string's bytes. The string must outlive the span.
std::span<const std::uint8_t> Bytes(const std::string& s)
{
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The checksum rule: bytes 0 to 14 are summed and only the low 8 bits are kept.
std::uint8_t SumOfFirst15(const PasswordBlock& b)
{
    return static_cast<std::uint8_t>(std::accumulate(b.begin(), b.begin() + 15, 0U) & 0xFFU);
}

Random Filled(std::uint8_t v)
{
    Random r;
    r.fill(v);
    return r;
}

// Spreads the seed over sixteen bytes. Seed 1 gives 48, 149, 250, 95 and so on, after keeping the
// low 8 bits.
Random Arbitrary(unsigned seed)
{
    Random r;
    for (std::size_t i = 0; i < r.size(); ++i) r[i] = static_cast<std::uint8_t>(seed * 37U + i * 101U + 11U);
    return r;
}

// Twelve text bytes that include GBK lead bytes and the byte values at the edges of 8-bit sums.
const std::string kTwelveBytes = "\xD6\xD0\xCE\xC4pA5\xFF\x01\x7F\x80z";

TEST(PasswordBlock, EveryLengthRoundTripsWhateverTheKeyBytes)
{
    ASSERT_EQ(kTwelveBytes.size(), kMaxPasswordBytes);
    const std::vector<std::pair<const char*, Random>> patterns = {
        {"all zeros", Filled(0x00)}, {"all 0xFF", Filled(0xFF)}, {"arbitrary 1", Arbitrary(1)},
        {"arbitrary 2", Arbitrary(2)}, {"arbitrary 3", Arbitrary(200)}};
    // Every length from 0 to 12 is tried with each key pattern. The all-zero and all-0xFF keys
    // show that no key value breaks the round trip.
    for (const auto& [name, random] : patterns) {
        for (std::size_t length = 0; length <= kMaxPasswordBytes; ++length) {
            SCOPED_TRACE(std::string(name) + ", length " + std::to_string(length));
            const std::string text = kTwelveBytes.substr(0, length);
            const PasswordBlock block = EncodePasswordBlock(Bytes(text), random);

            EXPECT_EQ(block[0], length);
            EXPECT_EQ(block[1], random[0]);
            EXPECT_EQ(block[15], SumOfFirst15(block));

            const auto decoded = DecodePasswordBlock(block);
            // Length 0 decodes as Empty with no text, never as Decoded with an empty string.
            if (length == 0) {
                EXPECT_EQ(decoded.status, PasswordBlockStatus::Empty);
                EXPECT_TRUE(decoded.text.empty());
            } else {
                EXPECT_EQ(decoded.status, PasswordBlockStatus::Decoded);
                EXPECT_EQ(decoded.text, text);
            }
        }
    }
}

TEST(PasswordBlock, OperatingSystemRandomBytesRoundTrip)
{
    for (std::size_t length : {0U, 1U, 6U, 12U}) {
        SCOPED_TRACE(length);
        const std::string text = kTwelveBytes.substr(0, length);
        // The one-argument encoder takes fresh key bytes on each call, so twenty repetitions
        // exercise many different keys.
        for (int i = 0; i < 20; ++i) {
            const auto decoded = DecodePasswordBlock(EncodePasswordBlock(Bytes(text)));
            EXPECT_EQ(decoded.text, text);
            EXPECT_EQ(decoded.status, length == 0 ? PasswordBlockStatus::Empty : PasswordBlockStatus::Decoded);
        }
    }
}

TEST(PasswordBlock, KnownBlockForKnownKeyBytes)
{
    Random random = Filled(0x55);
    random[0] = 0x12;  // key A
    random[1] = 0x34;  // key B
    const PasswordBlock block = EncodePasswordBlock(Bytes("1"), random);
    // K2 = ~(A + B) ^ A = ~0x46 ^ 0x12; E = ~('1' + B) ^ B = ~0x65 ^ 0x34; filler kept.
    const PasswordBlock expected = {0x01, 0x12, 0xAB, 0xAE, 0x55, 0x55, 0x55, 0x55,
                                    0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x13};
    EXPECT_EQ(block, expected);
}

TEST(PasswordBlock, TextEndsAtTwelveBytesOrAtItsFirstZero)
{
    const Random random = Arbitrary(7);
    const std::string longText = kTwelveBytes + "xyz";
    // Text longer than twelve bytes is cut to its first twelve.
    const auto cut = DecodePasswordBlock(EncodePasswordBlock(Bytes(longText), random));
    EXPECT_EQ(cut.text, kTwelveBytes);

    // A whole zero-terminated 13-byte record field encodes its text only.
    const std::array<std::uint8_t, 13> field = {'a', 'b', 'c', 0, 'q', 'q', 'q', 'q', 'q', 'q', 'q', 'q', 0};
    // Encoding stops at the first zero, so the bytes after it in the field do not affect the
    // block.
    const PasswordBlock fromField = EncodePasswordBlock(field, random);
    EXPECT_EQ(fromField, EncodePasswordBlock(Bytes("abc"), random));
    EXPECT_EQ(fromField[0], 3);
}

TEST(PasswordBlock, BadChecksumOrLengthAboveTwelveIsInvalid)
{
    const PasswordBlock good = EncodePasswordBlock(Bytes("secret"), Arbitrary(3));

    PasswordBlock badSum = good;
    badSum[15] = static_cast<std::uint8_t>(badSum[15] + 1);
    PasswordBlock badText = good;
    badText[4] ^= 0x01;
    PasswordBlock thirteen = EncodePasswordBlock(Bytes(kTwelveBytes), Arbitrary(4));
    // Recomputing the checksum isolates the length rule: 13 is rejected even with a matching sum.
    thirteen[0] = 13;
    thirteen[15] = SumOfFirst15(thirteen);
    PasswordBlock erased = Filled(0xFF);
    PasswordBlock emptyBadSum = EncodePasswordBlock(Bytes(""), Arbitrary(5));
    emptyBadSum[15] = static_cast<std::uint8_t>(emptyBadSum[15] ^ 0x80);

    const struct {
        const char* name;
        PasswordBlock block;
        PasswordBlockStatus status;
    } cases[] = {
        {"checksum byte changed", badSum, PasswordBlockStatus::Invalid},
        {"text byte changed", badText, PasswordBlockStatus::Invalid},
        {"length 13 with a matching checksum", thirteen, PasswordBlockStatus::Invalid},
        {"erased block", erased, PasswordBlockStatus::Invalid},
        {"length 0 is empty before the checksum is looked at", emptyBadSum, PasswordBlockStatus::Empty},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = DecodePasswordBlock(c.block);
        EXPECT_EQ(decoded.status, c.status);
        // Invalid blocks give no text.
        EXPECT_TRUE(decoded.text.empty());
    }
}

// A zero-terminated 13-byte field as the record holds RadioPassword.
std::array<std::uint8_t, 13> Field(const std::string& text)
{
    // Zero-initialised, so shorter text is terminated. Text of 13 bytes or more fills the field
    // with no terminator.
    std::array<std::uint8_t, 13> f{};
    for (std::size_t i = 0; i < text.size() && i < f.size(); ++i) f[i] = static_cast<std::uint8_t>(text[i]);
    return f;
}

TEST(PasswordBlock, CheckRunsInItsOrder)
{
    const PasswordBlock secret = EncodePasswordBlock(Bytes("secret"), Arbitrary(9));
    PasswordBlock secretBadSum = secret;
    secretBadSum[15] = static_cast<std::uint8_t>(secretBadSum[15] + 1);
    PasswordBlock lengthThirteen = EncodePasswordBlock(Bytes(kTwelveBytes), Arbitrary(10));
    lengthThirteen[0] = 13;
    lengthThirteen[15] = SumOfFirst15(lengthThirteen);
    const std::string chinese = "\xC3\xDC\xC2\xEB\xCA\xC7\xCE\xD2\xB5\xC4\xC3\xFB";  // six characters, 12 bytes
    const PasswordBlock chineseBlock = EncodePasswordBlock(Bytes(chinese), Arbitrary(11));
    const std::array<std::uint8_t, 13> unterminated = {'s', 'e', 'c', 'r', 'e', 't', 'x', 'x',
                                                       'x', 'x', 'x', 'x', 'Z'};
    const PasswordBlock twelve = EncodePasswordBlock(Bytes("secretxxxxxx"), Arbitrary(12));

    const struct {
        const char* name;
        PasswordBlock block;
        std::array<std::uint8_t, 13> typed;
        bool pass;
    } cases[] = {
        {"no password (0x00), nothing typed", Filled(0x00), Field(""), true},
        {"no password (0x00), something typed", Filled(0x00), Field("secret"), true},
        {"erased (0xFF), nothing typed", Filled(0xFF), Field(""), true},
        {"erased (0xFF), something typed", Filled(0xFF), Field("anything"), true},
        {"password set, nothing typed", secret, Field(""), false},
        {"password set, shorter text typed", secret, Field("secre"), false},
        {"password set, same length but wrong case", secret, Field("secreT"), false},
        {"password set, right text typed", secret, Field("secret"), true},
        {"bad checksum, same length typed", secretBadSum, Field("xxxxxx"), true},
        {"bad checksum, other length typed", secretBadSum, Field(""), false},
        {"length 13 never matches a typed length", lengthThirteen, Field(kTwelveBytes), false},
        {"twelve GBK bytes typed", chineseBlock, Field(chinese), true},
        {"typed field without terminator counts 12 bytes", twelve, unterminated, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckRadioPassword(c.block, c.typed), c.pass);
    }
}

}  // namespace
}  // namespace rvnp4
