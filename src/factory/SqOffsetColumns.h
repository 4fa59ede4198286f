#pragma once
// The captions of the adjustment dialog's squelch-offset columns. The radio picks a column by
// counting 5 MHz steps (below 200 MHz) or 10 MHz steps from the band's lower limit; the captions
// name each column by a frequency in whole MHz, starting at the lower limit rounded down to its
// step and skipping the 175..195 MHz and 265..315 MHz gaps no radio covers. They are captions
// only: a column's calibration value belongs to the radio's own count.

#include "factory/AdjustmentData.h"
#include "model/RadioConfig.h"

#include <vector>

namespace rvnp4 {

// The caption after x: 5 MHz on up to 170 MHz, 10 MHz above; then pulled up to 130, out of the
// gaps (171..199 gives 200, 261..319 gives 320) and down to 520.
unsigned NextSqOffsetLabel(unsigned x);

// The captions of the columns shown for the band, column 0 first: at least one, at most
// kSqOffsetColumns, each above the one before; the columns after the last caption within the band
// stay hidden.
std::vector<unsigned> SqOffsetColumnLabels(const BandWindow& band);

}  // namespace rvnp4
