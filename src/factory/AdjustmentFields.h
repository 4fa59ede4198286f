#pragma once
// The adjustment dialog's numeric edits as data: each edit's control name, the AdjustmentData
// field it shows, and the rules of its family (stored width, accepted range, maximum length). The
// dialog looks an edit up by name, loads it with ReadEditValue and stores it on exit with
// ApplyEditExit, so every range rule lives here and nowhere in the window code.

#include "factory/AdjustmentData.h"
#include "model/AppLang.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

// ---- Whole records ---------------------------------------------------------------------------
// An adjustment file is written into the radio's factory calibration as it stands, so a record
// from a file is held to what the dialog's controls could have stored.

// A field whose value no control of the adjustment dialog stores.
struct AdjustmentRangeIssue {
    std::string_view field;  // the control's name: "ePinPian_W", "cModu_dten", "udSQ_offset_nar_3"
    std::size_t offset;      // in AdjustmentData
    int value;
    int min;
    int max;
    bool zeroAllowed;        // a numeric edit stores 0 when cleared, even below its range
};

// Every field outside what its control stores, in record order: the numeric edits their family's
// range or 0, the check boxes 0 or 1, the squelch-offset up-downs -50..50 and the crystal list
// its two items. The status fields, the volume and contrast lists (any byte) and the unused bytes
// are not checked.
std::vector<AdjustmentRangeIssue> CheckAdjustmentRanges(const AdjustmentData& adj);

// The refusal naming the first `shown` issues, in the language's type: "values outside the ranges
// of the adjustment dialog: ePinPian_W is 2000, outside 0..1023; eFreq_0 is 9, outside 0 or
// 130..520; and 4 more".
std::string FormatAdjustmentRanges(std::span<const AdjustmentRangeIssue> issues, std::size_t shown,
                                   const TAppLang& lang);
// The same in English, as the command line prints it.
std::string FormatAdjustmentRanges(std::span<const AdjustmentRangeIssue> issues, std::size_t shown);

}  // namespace rvnp4
