#pragma once
// The adjustment dialog's controls other than its numeric edits, as data: the check boxes, the
// lists, the squelch-offset up-downs and the read-only status captions, each with the
// AdjustmentData byte it shows and the values it may store. Together with the numeric edits of
// AdjustmentFields.h they show every byte of the record but the unused ones and volume step 0;
// ShowAdjustmentOrder is the order in which the dialog loads them all.

#include "factory/AdjustmentData.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rvnp4 {

enum class AdjustmentControlKind {
    CheckBox,  // 1 checked, 0 not
    List,      // the item index is the value
    UpDown,    // a signed position
    Status,    // read only: filled by the transceiver status read
};

struct AdjustmentControl {
    std::string name;        // control name, e.g. "cModu_dten", "udSQ_offset_nar_3"
    std::uint8_t offset;     // in AdjustmentData
    AdjustmentControlKind kind;
    std::uint8_t width;      // stored bytes: 1, or 2 little-endian (a status value)
    int min;                 // the values the control can store
    int max;
    std::string enables;     // a check box: the control enabled while it is checked
};

std::span<const AdjustmentControl> AdjustmentControls();
// nullptr when no control of the table has that name.
const AdjustmentControl* FindAdjustmentControl(std::string_view name);

// The value the control shows: the check state, item index, signed position or status number.
int ReadControlValue(const AdjustmentData& adj, const AdjustmentControl& control);
// Stores what the user set; false, storing nothing, for a value outside min..max and for a status
// control.
bool StoreControlValue(AdjustmentData& adj, const AdjustmentControl& control, int value);

// Every control of the dialog, numeric edits included, in the order the dialog loads them from the
// record: crystal, points, deviations and levels, gains and thresholds, detection, status,
// squelch and VOX levels, battery, crystal offset, squelch offsets, power-off, volume, contrast.
const std::vector<std::string>& ShowAdjustmentOrder();

}  // namespace rvnp4
