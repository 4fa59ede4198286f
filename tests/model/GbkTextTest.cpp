/*
 * Checks the GBK text helpers. Utf8ToGbk and GbkToUtf8 convert a whole string or give nullopt.
 * FieldText reads a fixed byte field up to its first zero. SetFieldText either writes text into
 * such a field and zero-fills the rest, or refuses and leaves the field untouched.
 */
#include "model/GbkText.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace rvnp4 {
namespace {

TEST(GbkText, ChineseCharactersAreTwoBytesAndRoundTrip)
{
    const auto gbk = Utf8ToGbk("中文");
    ASSERT_TRUE(gbk.has_value());
    EXPECT_EQ(*gbk, "\xD6\xD0\xCE\xC4");
    EXPECT_EQ(GbkToUtf8(*gbk), std::optional<std::string>("中文"));

    EXPECT_EQ(Utf8ToGbk("Ch 1"), std::optional<std::string>("Ch 1"));
    EXPECT_EQ(Utf8ToGbk(""), std::optional<std::string>(""));
    EXPECT_EQ(GbkToUtf8(""), std::optional<std::string>(""));

    // Longer than any field, to pass the converter's buffer growth.
    std::string many;
    // Each of the 400 characters is two GBK bytes, so the result is 800 bytes.
    for (int i = 0; i < 200; ++i) many += "频偏";
    const auto longGbk = Utf8ToGbk(many);
    ASSERT_TRUE(longGbk.has_value());
    EXPECT_EQ(longGbk->size(), 800U);
    EXPECT_EQ(GbkToUtf8(*longGbk), std::optional<std::string>(many));
}

TEST(GbkText, RefusesWhatCannotBeConverted)
{
    const struct {
        const char* name;
        std::string text;
        bool fromUtf8;
    } cases[] = {
        {"emoji has no GBK form", "ok \xF0\x9F\x98\x80", true},
        {"UTF-8 sequence cut at the end", "ab\xE4\xB8", true},
        {"byte that is never UTF-8", "a\xFF", true},
        {"GBK lead byte without its trail byte", "a\xD6", false},
        {"byte that is never GBK", "a\xFF", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case names its direction; the byte 0xFF is refused in both.
        EXPECT_EQ(c.fromUtf8 ? Utf8ToGbk(c.text) : GbkToUtf8(c.text), std::nullopt);
    }
}

TEST(GbkText, FieldTextStopsAtTheFirstZero)
{
    const std::array<std::uint8_t, 6> named = {'C', 'H', 0, 'x', 'y', 0};
    EXPECT_EQ(FieldText(named), "CH");
    const std::array<std::uint8_t, 6> full = {'A', 'B', 'C', 'D', 'E', 'F'};
    // With no zero byte, the whole field is the text.
    EXPECT_EQ(FieldText(full), "ABCDEF");
    const std::array<std::uint8_t, 3> empty = {0, 'a', 'b'};
    EXPECT_EQ(FieldText(empty), "");
}

TEST(GbkText, SetFieldTextStoresZeroFilledOrRefuses)
{
    const std::string twelve = "\xC3\xDC\xC2\xEB\xCA\xC7\xCE\xD2\xB5\xC4\xC3\xFB";  // six Chinese characters
    const struct {
        const char* name;
        std::size_t fieldSize;
        std::string text;
        std::size_t maxBytes;
        bool accepted;
    } cases[] = {
        {"twelve bytes into a 12-byte password", 13, twelve, 12, true},
        {"thirteen bytes into a 12-byte password", 13, twelve + "a", 12, false},
        {"short text zero-fills the rest", 13, "ab", 12, true},
        {"empty text clears the field", 13, "", 12, true},
        {"six bytes fill a 6-byte name without terminator", 6, "\xD6\xD0\xCE\xC4" "AB", 6, true},
        {"limit larger than the field", 6, "ABCDEFG", 12, false},
        {"zero byte inside the text", 13, std::string("ab\0cd", 5), 12, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<std::uint8_t, 13> storage;
        // 0xAA marks bytes the call has not written, so a refused call must leave every byte at
        // 0xAA.
        storage.fill(0xAA);
        // The span is narrower than the array, so any write past the field's end shows up as a
        // changed byte beyond fieldSize.
        const std::span<std::uint8_t> field(storage.data(), c.fieldSize);

        EXPECT_EQ(SetFieldText(field, c.text, c.maxBytes), c.accepted);
        for (std::size_t i = 0; i < c.fieldSize; ++i) {
            // An accepted call gives the text bytes and then zeros to the end of the field; a
            // refused call leaves the 0xAA fill.
            const std::uint8_t expected = !c.accepted ? 0xAA
                                          : i < c.text.size() ? static_cast<std::uint8_t>(c.text[i])
                                                              : 0;
            ASSERT_EQ(field[i], expected) << "byte " << i;
        }
        for (std::size_t i = c.fieldSize; i < storage.size(); ++i) ASSERT_EQ(storage[i], 0xAA) << "past the field";
        if (c.accepted) {
            // Reading back gives the text; a field filled exactly, like the six-byte name, reads
            // to its end without a terminator.
            EXPECT_EQ(FieldText(field), c.text);
        }
    }
}

}  // namespace
}  // namespace rvnp4
