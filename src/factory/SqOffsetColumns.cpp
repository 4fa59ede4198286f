/*
 * Builds the squelch-offset column captions for a band. The first caption is the band's lower
 * limit rounded down to its 5 or 10 MHz step, and repeated NextSqOffsetLabel steps follow until
 * the column count, the band's upper limit or the 520 cap stops them.
 */
#include "factory/SqOffsetColumns.h"

#include <cstddef>
#include <cstdint>

namespace rvnp4 {
namespace {

constexpr std::uint32_t kStepBoundaryHz = 200'000'000;
constexpr std::uint32_t kNarrowStepHz = 5'000'000;
constexpr std::uint32_t kWideStepHz = 10'000'000;

}  // namespace

unsigned NextSqOffsetLabel(unsigned x)
{
    const unsigned y = x <= 170 ? x + 5 : x + 10;
    if (y < 130) return 130;
    if (y >= 171 && y <= 199) return 200;
    if (y >= 261 && y <= 319) return 320;
    if (y > 520) return 520;
    return y;
}

std::vector<unsigned> SqOffsetColumnLabels(const BandWindow& band)
{
    const std::uint32_t step = band.BandMin < kStepBoundaryHz ? kNarrowStepHz : kWideStepHz;
    const unsigned stepMhz = step / 1'000'000;
    // Example: BandMin 136 000 000 Hz with the 5 MHz step is 27 whole steps, so the first caption
    // is 135.
    const unsigned first = band.BandMin / step * stepMhz;
    const unsigned last = band.BandMax / step * stepMhz;
    std::vector<unsigned> labels{first};
    while (labels.size() < static_cast<std::size_t>(kSqOffsetColumns)) {
        const unsigned next = NextSqOffsetLabel(labels.back());
        // At 520 MHz the captions stop rising: a further column would repeat the top caption for
        // frequencies no band reaches.
        if (next > last || next <= labels.back()) break;
        labels.push_back(next);
    }
    return labels;
}

}  // namespace rvnp4
