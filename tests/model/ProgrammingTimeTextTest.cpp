// The channel page's last programming time: numbers without leading zeros, two spaces between the
// date and the time.

#include "model/ChannelEdit.h"

#include <gtest/gtest.h>

namespace rvnp4::test {
namespace {

TEST(ProgrammingTimeText, ShowsEachNumberWithoutLeadingZeros)
{
    struct Case {
        ProgrammingTime time;
        const char* text;
    };
    const Case cases[] = {
        {{2024, 3, 7, 9, 5}, "2024-3-7  9:5"},
        {{2023, 12, 31, 23, 59}, "2023-12-31  23:59"},
        {{}, "0-0-0  0:0"},
    };
    for (const Case& c : cases) EXPECT_EQ(ProgrammingTimeText(c.time), c.text);
}

}  // namespace
}  // namespace rvnp4::test
