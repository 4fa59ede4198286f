/*
 * Checks MatchBandPreset, which compares a band's minimum and maximum with each preset in order
 * and returns the index of the first exact match, or returns the previous index unchanged when
 * none matches.
 */
#include "model/BandPreset.h"

#include <gtest/gtest.h>

#include <array>

namespace rvnp4 {
namespace {

TEST(BandPreset, FirstEqualPresetGivesTheIndexElseThePreviousStays)
{
    // The sixth entry repeats the fourth, so a search that took the last match would return 5
    // instead of 3.
    const std::array<BandWindow, 6> presets{{
        {136'000'000, 174'000'000},
        {400'000'000, 490'000'000},
        {245'000'000, 246'000'000},
        {400'000'000, 480'000'000},
        {450'000'000, 520'000'000},
        {400'000'000, 480'000'000},  // the same band again: the first one counts
    }};
    struct Case {
        const char* name;
        BandWindow band;
        unsigned previous;
        unsigned index;
    };
    const Case cases[] = {
        {"first preset", {136'000'000, 174'000'000}, 4, 0},
        {"fourth, also sixth", {400'000'000, 480'000'000}, 0, 3},
        {"fifth", {450'000'000, 520'000'000}, 0, 4},
        {"minimum equal only", {400'000'000, 470'000'000}, 2, 2},
        {"limits swapped", {174'000'000, 136'000'000}, 5, 5},
        {"no preset", {144'000'000, 146'000'000}, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both limits must match: 400 to 470 MHz shares its minimum with three presets yet keeps
        // the previous index 2.
        EXPECT_EQ(MatchBandPreset(presets, c.band, c.previous), c.index);
    }
}

}  // namespace
}  // namespace rvnp4
