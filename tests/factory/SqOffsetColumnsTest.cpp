/*
 * Checks the MHz captions shown over the squelch offset columns: NextSqOffsetLabel gives the label
 * after a value, and SqOffsetColumnLabels lists the labels for a band window.
 */
#include "factory/SqOffsetColumns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rvnp4 {
namespace {

TEST(SqOffsetColumns, NextLabelStepsAndLeavesTheGaps)
{
    struct Case {
        unsigned x;
        unsigned next;
    };
    // Labels step by 5 from 130 to 170, jump to 200, step by 10 to 260, jump to 320, then step by
    // 10 and stop at 520; anything below 130 goes to 130.
    const Case cases[] = {
        {100, 130}, {120, 130}, {125, 130}, {130, 135}, {165, 170}, {170, 200}, {171, 200},
        {190, 200}, {200, 210}, {250, 260}, {251, 320}, {260, 320}, {310, 320}, {320, 330},
        {500, 510}, {510, 520}, {511, 520}, {520, 520}, {0, 130},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(NextSqOffsetLabel(c.x), c.next);
    }
}

TEST(SqOffsetColumns, BandGivesTheShownCaptions)
{
    struct Case {
        const char* name;
        BandWindow band;
        std::vector<unsigned> labels;
    };
    // The first label is the band minimum rounded down to its step, so 136 gives 135 and 245 gives
    // 240; an upper edge below the lower yields only that first label.
    const Case cases[] = {
        {"136-174", {136'000'000, 174'000'000}, {135, 140, 145, 150, 155, 160, 165, 170}},
        {"400-470", {400'000'000, 470'000'000}, {400, 410, 420, 430, 440, 450, 460, 470}},
        {"100-520", {100'000'000, 520'000'000},
         {100, 130, 135, 140, 145, 150, 155, 160, 165, 170, 200, 210, 220}},
        {"400-480", {400'000'000, 480'000'000}, {400, 410, 420, 430, 440, 450, 460, 470, 480}},
        {"245-246", {245'000'000, 246'000'000}, {240}},
        {"upper below lower", {450'000'000, 400'000'000}, {450}},
        {"470-520 ends at the top", {470'000'000, 520'000'000}, {470, 480, 490, 500, 510, 520}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SqOffsetColumnLabels(c.band), c.labels);
    }
}

}  // namespace
}  // namespace rvnp4
