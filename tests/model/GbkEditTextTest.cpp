/*
 * Checks that FitGbkEditText keeps whole characters whose GBK bytes fit the limit, stops before
 * one that would overflow it, and drops characters GBK cannot hold as well as control characters.
 */
#include "model/GbkEditText.h"

#include <gtest/gtest.h>

#include <string>

namespace rvnp4 {
namespace {

TEST(GbkEditText, KeepsWholeCharactersWithinTheByteLimit)
{
    struct Case {
        const char* name;
        std::string typed;
        std::string kept;
    };
    const Case cases[] = {
        {"empty", "", ""},
        {"twelve letters", "abcdefghijkl", "abcdefghijkl"},
        {"thirteenth letter", "abcdefghijklm", "abcdefghijkl"},
        {"six Chinese characters are 12 bytes", "密码密码密码", "密码密码密码"},
        {"a letter after six Chinese characters", "密码密码密码a", "密码密码密码"},
        {"a Chinese character as 12th and 13th byte", "abcdefghijk密", "abcdefghijk"},
        {"mixed, 11 bytes", "ab密码密码c", "ab密码密码c"},
        {"a character GBK cannot hold", "ab\xF0\x9F\x98\x80" "c", "abc"},
        {"a control character", "a\tb", "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With a limit of 12, a two-byte character at bytes 12 and 13 is dropped whole rather than
        // split.
        EXPECT_EQ(FitGbkEditText(c.typed, 12), c.kept);
    }
}

}  // namespace
}  // namespace rvnp4
