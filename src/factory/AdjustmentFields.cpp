/*
 * Holds the dialog's numeric edits as one compile-time table, each entry built by Edit from its
 * family's rule and an offset taken from the AdjustmentData layout. Edits are looked up by name,
 * and every read or write goes through a byte view over the record at the entry's offset and
 * width. ApplyEditExit parses an edit's text, then stores the value or keeps the field, and always
 * returns the value to show. CheckAdjustmentRanges walks this table plus a second list of check
 * boxes and up-downs, and FormatAdjustmentRanges renders its issues in a chosen language.
 */
#include "factory/AdjustmentFields.h"

#include "model/Messages.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <system_error>

namespace rvnp4 {

namespace {

// Per-family width, limits and text length; Edit copies them into every NumericEdit, so each table
// entry carries its own range and the families are defined only in RuleOf.
struct FamilyRule {
    std::uint8_t width;
    std::uint16_t min;
    std::uint16_t max;
    std::uint8_t maxChars;
};

constexpr FamilyRule RuleOf(EditFamily family)
{
    switch (family) {
    case EditFamily::Deviation: return {2, 0, 1023, 4};
    case EditFamily::ToneDeviation: return {1, 0, 63, 2};
    case EditFamily::FrequencyPoint: return {2, 130, 520, 3};
    case EditFamily::Rssi: return {1, 2, 127, 3};
    case EditFamily::MicGain: return {1, 0, 15, 2};
    case EditFamily::MicGainFine: return {1, 0, 127, 3};
    case EditFamily::Pga: return {1, 0, 31, 2};
    case EditFamily::Byte: return {1, 0, 255, 3};
    }
    // Reached only for a value outside the enumerators, which falls back to the plain byte rule.
    return {1, 0, 255, 3};
}

constexpr NumericEdit Edit(std::string_view name, std::size_t offset, EditFamily family)
{
    const FamilyRule r = RuleOf(family);
    return {name, static_cast<std::uint8_t>(offset), family, r.width, r.min, r.max, r.maxChars};
}

constexpr std::size_t Point(std::size_t p, std::size_t fieldOffset)
{
    // Byte offset of a field of calibration point p; points are 7 bytes each, so eFreq_2_H lands
    // at 7*2 + 2 = 16, just after point 2's two-byte frequency.
    return offsetof(AdjustmentData, points) + sizeof(CalibrationPoint) * p + fieldOffset;
}

constexpr std::size_t kFreq = offsetof(CalibrationPoint, freqMhz);
constexpr std::size_t kHigh = offsetof(CalibrationPoint, high);
constexpr std::size_t kMedium = offsetof(CalibrationPoint, medium);
constexpr std::size_t kLow = offsetof(CalibrationPoint, low);
constexpr std::size_t kTune = offsetof(CalibrationPoint, tune);
constexpr std::size_t kRssi = offsetof(CalibrationPoint, rssi);
constexpr std::size_t kBattLevels = offsetof(AdjustmentData, battLevels);
constexpr std::size_t kBattTable = offsetof(AdjustmentData, battTable);

using F = EditFamily;
using A = AdjustmentData;

// Grouped by family, not by record order; CheckAdjustmentRanges re-sorts its issues by offset.
constexpr std::array kEdits{
    Edit("ePinPian_W", offsetof(A, deviationW), F::Deviation),
    Edit("ePinPian_W_Spe_1", offsetof(A, specialDeviation1W), F::Deviation),
    Edit("ePinPian_W_Spe_2", offsetof(A, specialDeviation2W), F::Deviation),
    Edit("ePinPian_N", offsetof(A, deviationN), F::Deviation),
    Edit("ePinPian_N_Spe_1", offsetof(A, specialDeviation1N), F::Deviation),
    Edit("ePinPian_N_Spe_2", offsetof(A, specialDeviation2N), F::Deviation),

    Edit("eCtcPinPian_W", offsetof(A, ctcssDeviationW), F::ToneDeviation),
    Edit("eDcsPinPian_W", offsetof(A, dcsDeviationW), F::ToneDeviation),
    Edit("eCtcPinPian_N", offsetof(A, ctcssDeviationN), F::ToneDeviation),
    Edit("eDcsPinPian_N", offsetof(A, dcsDeviationN), F::ToneDeviation),

    Edit("eFreq_0", Point(0, kFreq), F::FrequencyPoint),
    Edit("eFreq_1", Point(1, kFreq), F::FrequencyPoint),
    Edit("eFreq_2", Point(2, kFreq), F::FrequencyPoint),
    Edit("eFreq_3", Point(3, kFreq), F::FrequencyPoint),
    Edit("eFreq_4", Point(4, kFreq), F::FrequencyPoint),

    Edit("eFreq_0_RSSI", Point(0, kRssi), F::Rssi),
    Edit("eFreq_1_RSSI", Point(1, kRssi), F::Rssi),
    Edit("eFreq_2_RSSI", Point(2, kRssi), F::Rssi),
    Edit("eFreq_3_RSSI", Point(3, kRssi), F::Rssi),
    Edit("eFreq_4_RSSI", Point(4, kRssi), F::Rssi),

    Edit("eMicGain", offsetof(A, micGain), F::MicGain),
    Edit("eMicGainFine", offsetof(A, micGainFine), F::MicGainFine),
    Edit("ePga", offsetof(A, pga), F::Pga),

    Edit("eFreq_0_H", Point(0, kHigh), F::Byte),
    Edit("eFreq_0_M", Point(0, kMedium), F::Byte),
    Edit("eFreq_0_L", Point(0, kLow), F::Byte),
    Edit("eFreq_0_Tune", Point(0, kTune), F::Byte),
    Edit("eFreq_1_H", Point(1, kHigh), F::Byte),
    Edit("eFreq_1_M", Point(1, kMedium), F::Byte),
    Edit("eFreq_1_L", Point(1, kLow), F::Byte),
    Edit("eFreq_1_Tune", Point(1, kTune), F::Byte),
    Edit("eFreq_2_H", Point(2, kHigh), F::Byte),
    Edit("eFreq_2_M", Point(2, kMedium), F::Byte),
    Edit("eFreq_2_L", Point(2, kLow), F::Byte),
    Edit("eFreq_2_Tune", Point(2, kTune), F::Byte),
    Edit("eFreq_3_H", Point(3, kHigh), F::Byte),
    Edit("eFreq_3_M", Point(3, kMedium), F::Byte),
    Edit("eFreq_3_L", Point(3, kLow), F::Byte),
    Edit("eFreq_3_Tune", Point(3, kTune), F::Byte),
    Edit("eFreq_4_H", Point(4, kHigh), F::Byte),
    Edit("eFreq_4_M", Point(4, kMedium), F::Byte),
    Edit("eFreq_4_L", Point(4, kLow), F::Byte),
    Edit("eFreq_4_Tune", Point(4, kTune), F::Byte),

    Edit("eDtmfFuDu_W", offsetof(A, dtmfLevelW), F::Byte),
    Edit("eDtmfFuDu_N", offsetof(A, dtmfLevelN), F::Byte),
    Edit("e1750FuDu_W", offsetof(A, level1750W), F::Byte),
    Edit("e1750FuDu_N", offsetof(A, level1750N), F::Byte),
    Edit("eSQL_L1", offsetof(A, squelchLevel1), F::Byte),
    Edit("eSQL_L4", offsetof(A, squelchLevel5), F::Byte),
    Edit("eSQL_L9", offsetof(A, squelchLevel9), F::Byte),
    Edit("eVOX_L1", offsetof(A, voxLevel1), F::Byte),
    Edit("eVOX_L9", offsetof(A, voxLevel9), F::Byte),
    Edit("eXtal_PP", offsetof(A, crystalOffset), F::Byte),

    Edit("eBatt_L0_Wait", offsetof(A, battStandbyLow), F::Byte),
    Edit("eBatt_L1_Wait", kBattLevels + 0, F::Byte),
    Edit("eBatt_L2_Wait", kBattLevels + 1, F::Byte),
    Edit("eBatt_L3_Wait", kBattLevels + 2, F::Byte),
    Edit("eBatt_L0_Tx", offsetof(A, battTxLow), F::Byte),
    Edit("eBatt_L1_Tx", offsetof(A, battTxLevel1), F::Byte),
    Edit("eBatt_L2_Tx", offsetof(A, battTxLevel2), F::Byte),
    Edit("eBatt_High", offsetof(A, battHighest), F::Byte),
    Edit("eBatt_PowerOn", offsetof(A, battPowerOn), F::Byte),
    Edit("eBatt_Tbl_L0", kBattTable + 0, F::Byte),
    Edit("eBatt_Tbl_L1", kBattTable + 1, F::Byte),
    Edit("eBatt_Tbl_L2", kBattTable + 2, F::Byte),
    Edit("eBatt_Tbl_L3", kBattTable + 3, F::Byte),
    Edit("eBatt_Tbl_L4", kBattTable + 4, F::Byte),
    Edit("eBatt_Tbl_L5", kBattTable + 5, F::Byte),
    Edit("eBatt_Tbl_L6", kBattTable + 6, F::Byte),
    Edit("eBatt_Tbl_L7", kBattTable + 7, F::Byte),
    Edit("eBatt_Tbl_L8", kBattTable + 8, F::Byte),
    Edit("eBatt_Tbl_L9", kBattTable + 9, F::Byte),

    Edit("eNoise_th", offsetof(A, noiseThreshold), F::Byte),
    Edit("eNoise_th_nar", offsetof(A, noiseThresholdN), F::Byte),
    Edit("eModu_th", offsetof(A, moduThreshold), F::Byte),
    Edit("ePkdet_th", offsetof(A, pkdetThreshold), F::Byte),
    Edit("ePkdet_th_nar", offsetof(A, pkdetThresholdN), F::Byte),
    Edit("eRssi3_th", offsetof(A, rssi3Threshold), F::Byte),
    Edit("eNoise2_th", offsetof(A, noise2Threshold), F::Byte),
};

// Compile-time check that each edit's one or two bytes lie inside the 159-byte record, so every
// offset the table hands to WriteValue and ReadEditValue is in bounds.
constexpr bool FitsRecord()
{
    for (const auto& e : kEdits)
        if (e.offset + e.width > kAdjustmentDataSize) return false;
    return true;
}
static_assert(FitsRecord());

// Two-byte edits store little-endian; one-byte edits keep only the low 8 bits, which loses nothing
// because each one-byte family's max is at most 255 and the empty-text value is 0.
void WriteValue(AdjustmentData& adj, const NumericEdit& edit, std::uint16_t value)
{
    ByteView view(RecordBytes(adj));
    if (edit.width == 2)
        view.setU16le(edit.offset, value);
    else
        view.setU8(edit.offset, static_cast<std::uint8_t>(value));
}

}  // namespace

std::span<const NumericEdit> NumericEdits()
{
    return kEdits;
}

const NumericEdit* FindNumericEdit(std::string_view name)
{
    // Linear search by exact, case-sensitive name; the first match wins.
    const auto it = std::find_if(kEdits.begin(), kEdits.end(), [&](const NumericEdit& e) { return e.name == name; });
    return it == kEdits.end() ? nullptr : &*it;
}

bool NumericEditKeyPasses(unsigned code)
{
    // Digits pass, as do control codes such as backspace (8) and every code from 127 up; '-' (45),
    // '+' and letters such as 'a' (97) are dropped.
    return (code >= '0' && code <= '9') || code < 32 || code >= 127;
}

std::uint16_t ReadEditValue(const AdjustmentData& adj, const NumericEdit& edit)
{
    const ConstByteView view(RecordBytes(adj));
    // A one-byte field is widened to 16 bits unsigned, so no value read here is negative.
    return edit.width == 2 ? view.u16le(edit.offset) : view.u8(edit.offset);
}

EditExitResult ApplyEditExit(AdjustmentData& adj, const NumericEdit& edit, std::string_view text)
{
    EditExitResult result{EditExitOutcome::Stored, {}, {}};
    if (text.empty()) {
        // Clearing an edit zeroes the field even when 0 is below the family's min, as with an
        // eFreq point (min 130).
        WriteValue(adj, edit, 0);
    } else {
        long long value = 0;
        const char* first = text.data();
        const char* last = text.data() + text.size();
        // from_chars accepts an optional leading '-' but no '+', space or other prefix, and stops
        // at the first non-digit.
        const auto [end, ec] = std::from_chars(first, last, value);
        // Trailing characters, or nothing parsed, mean not a number, so '12a' and ' 5' are
        // Rejected. A digit run too long for long long still consumes every character, so it
        // counts as out of range, not as rejected.
        if (end != last || (ec != std::errc{} && ec != std::errc::result_out_of_range)) {
            result.outcome = EditExitOutcome::Rejected;
            result.reason = "'" + std::string(text) + "' is not a valid integer value";
        } else if (ec == std::errc::result_out_of_range || value < edit.min || value > edit.max) {
            result.outcome = EditExitOutcome::KeptPrevious;
        } else {
            WriteValue(adj, edit, static_cast<std::uint16_t>(value));
        }
    }
    // Always re-read from the record, so after KeptPrevious or Rejected the edit shows the old
    // value again, and '007' comes back as '7'.
    result.shownText = std::to_string(ReadEditValue(adj, edit));
    return result;
}

namespace {

// The controls other than the numeric edits that store a limited range: the check boxes, the
// squelch-offset up-downs and the crystal list.
struct OtherControl {
    std::string_view name;
    std::size_t offset;
    // The stored byte is read as int8_t before comparing, so 0xCE counts as -50 and passes.
    bool isSigned;
    int min;
    int max;
};

constexpr int kSqOffsetLimit = 50;

// Built anew on each call: the four 0/1 controls, then 26 up-downs with wide and narrow columns
// interleaved. The interleaving never reaches the report, because CheckAdjustmentRanges sorts by
// offset.
std::vector<OtherControl> OtherControls()
{
    static constexpr std::string_view kWide[kSqOffsetColumns] = {
        "udSQ_offset_0", "udSQ_offset_1", "udSQ_offset_2", "udSQ_offset_3",  "udSQ_offset_4",
        "udSQ_offset_5", "udSQ_offset_6", "udSQ_offset_7", "udSQ_offset_8",  "udSQ_offset_9",
        "udSQ_offset_10", "udSQ_offset_11", "udSQ_offset_12"};
    static constexpr std::string_view kNarrow[kSqOffsetColumns] = {
        "udSQ_offset_nar_0", "udSQ_offset_nar_1", "udSQ_offset_nar_2",  "udSQ_offset_nar_3",
        "udSQ_offset_nar_4", "udSQ_offset_nar_5", "udSQ_offset_nar_6",  "udSQ_offset_nar_7",
        "udSQ_offset_nar_8", "udSQ_offset_nar_9", "udSQ_offset_nar_10", "udSQ_offset_nar_11",
        "udSQ_offset_nar_12"};
    std::vector<OtherControl> controls = {
        {"cModu_dten", offsetof(A, moduDetect), false, 0, 1},
        {"cPkdet_dten", offsetof(A, pkdetDetect), false, 0, 1},
        {"cBattLowPowerOff", offsetof(A, battLowPowerOff), false, 0, 1},
        {"cb1846Xtal", offsetof(A, crystal1846), false, 0, 1},
    };
    // Column n of each table sits n bytes after that table's start, e.g. udSQ_offset_nar_3 at 0x7D
    // + 3 = 0x80.
    for (std::size_t n = 0; n < static_cast<std::size_t>(kSqOffsetColumns); ++n) {
        controls.push_back({kWide[n], offsetof(A, sqOffsetWide) + n, true, -kSqOffsetLimit, kSqOffsetLimit});
        controls.push_back({kNarrow[n], offsetof(A, sqOffsetNarrow) + n, true, -kSqOffsetLimit, kSqOffsetLimit});
    }
    return controls;
}

// Builds the refusal text through `render`, which turns each Message into words, so both public
// overloads share one layout and differ only in language.
template <typename Render>
std::string RangesText(std::span<const AdjustmentRangeIssue> issues, std::size_t shown, Render render)
{
    std::string list;
    // At most `shown` issues are named; with 7 issues and shown 3, three are listed and the tail
    // says 4 more.
    const std::size_t n = std::min(shown, issues.size());
    for (std::size_t i = 0; i < n; ++i) {
        const AdjustmentRangeIssue& issue = issues[i];
        std::string range = std::to_string(issue.min) + ".." + std::to_string(issue.max);
        // Only for families whose min is above 0 is the range wrapped to say that 0 is also
        // allowed.
        if (issue.zeroAllowed) range = render(Message{MessageId::AdjustRangeZeroOr, {range}});
        if (!list.empty()) list += "; ";
        list += render(Message{MessageId::AdjustValueOutOfRange,
                               {std::string(issue.field), std::to_string(issue.value), range}});
    }
    if (issues.size() > n) {
        list += "; " + render(Message{MessageId::AdjustMoreOutOfRange, {std::to_string(issues.size() - n)}});
    }
    // The joined list becomes the single argument of the outer message.
    return render(Message{MessageId::AdjustValuesOutOfRange, {list}});
}

}  // namespace

std::vector<AdjustmentRangeIssue> CheckAdjustmentRanges(const AdjustmentData& adj)
{
    std::vector<AdjustmentRangeIssue> issues;
    for (const NumericEdit& edit : kEdits) {
        const int value = ReadEditValue(adj, edit);
        // A stored 0 is never reported, because a cleared edit stores it; zeroAllowed is set only
        // where min > 0, i.e. frequency points (130) and RSSI bytes (2). One-byte Byte edits span
        // 0..255, so they can never fail this test.
        if (value != 0 && (value < edit.min || value > edit.max)) {
            issues.push_back({edit.name, edit.offset, value, edit.min, edit.max, edit.min > 0});
        }
    }
    const ConstByteView view(RecordBytes(adj));
    for (const OtherControl& control : OtherControls()) {
        const std::uint8_t byte = view.u8(control.offset);
        // Check boxes and the crystal list read the byte unsigned, so any byte above 1, such as 2
        // or 255, is an issue.
        const int value = control.isSigned ? static_cast<std::int8_t>(byte) : byte;
        if (value < control.min || value > control.max) {
            issues.push_back({control.name, control.offset, value, control.min, control.max, false});
        }
    }
    // Stable, so entries sharing an offset keep scan order; the sort gives record order across
    // both lists.
    std::stable_sort(issues.begin(), issues.end(), [](const AdjustmentRangeIssue& a, const AdjustmentRangeIssue& b) {
        return a.offset < b.offset;
    });
    return issues;
}

std::string FormatAdjustmentRanges(std::span<const AdjustmentRangeIssue> issues, std::size_t shown,
                                   const TAppLang& lang)
{
    // The texts come from the given language's message table.
    return RangesText(issues, shown, [&lang](const Message& m) { return MessageText(lang, m); });
}

std::string FormatAdjustmentRanges(std::span<const AdjustmentRangeIssue> issues, std::size_t shown)
{
    return RangesText(issues, shown, EnglishText);
}

}  // namespace rvnp4
