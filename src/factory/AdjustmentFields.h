#pragma once
// The adjustment dialog's numeric edits as data: each edit's control name, the AdjustmentData
// field it shows, and the rules of its family (stored width, accepted range, maximum length). The
// dialog looks an edit up by name, loads it with ReadEditValue and stores it on exit with
// ApplyEditExit, so every range rule lives here and nowhere in the window code.

#include "factory/AdjustmentData.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace rvnp4 {

enum class EditFamily {
    Deviation,       // 0..1023, u16
    ToneDeviation,   // 0..63
    FrequencyPoint,  // 130..520 MHz, u16
    Rssi,            // 2..127
    MicGain,         // 0..15
    MicGainFine,     // 0..127
    Pga,             // 0..31
    Byte,            // 0..255
};

struct NumericEdit {
    std::string_view name;   // control name, e.g. "ePinPian_W", "eFreq_0_H"
    std::uint8_t offset;     // in AdjustmentData
    EditFamily family;
    std::uint8_t width;      // stored bytes: 1, or 2 little-endian
    std::uint16_t min;
    std::uint16_t max;
    std::uint8_t maxChars;   // the edit's text is cut to this length while typing
};

// Every numeric edit of the adjustment dialog.
std::span<const NumericEdit> NumericEdits();
// nullptr when no edit has that name.
const NumericEdit* FindNumericEdit(std::string_view name);

// The key filter shared by the numeric edits: digits, control characters (below 32 and 127) and
// codes from 128 on pass; other printable characters are discarded.
bool NumericEditKeyPasses(unsigned code);

std::uint16_t ReadEditValue(const AdjustmentData& adj, const NumericEdit& edit);

enum class EditExitOutcome {
    Stored,        // in range, or an empty text stored as 0
    KeptPrevious,  // a number out of range; the field keeps its value
    Rejected,      // not a decimal number; the field keeps its value and `reason` says why
};

struct EditExitResult {
    EditExitOutcome outcome;
    std::string shownText;  // the field's value in decimal, to be written back into the edit
    std::string reason;     // set for Rejected only
};

// The exit rule of every numeric edit. An empty text stores 0 even where 0 lies outside the
// family's range (clearing an edit is how a field is zeroed).
EditExitResult ApplyEditExit(AdjustmentData& adj, const NumericEdit& edit, std::string_view text);

}  // namespace rvnp4
