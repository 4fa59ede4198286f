/*
 * Describes each adjustment control as a slot in the AdjustmentData record: a byte offset, a kind,
 * a width and an allowed range. ReadControlValue and StoreControlValue work on the record's raw
 * bytes at that offset, so any field is reached without code written for it. The control table is
 * built once on first use and returned by reference. BuildOrder gives a separate, fixed list of
 * names, including edits that have no entry in the control table, and ShowAdjustmentOrder returns
 * that list.
 */
#include "factory/AdjustmentControls.h"

#include "model/ByteOrder.h"

#include <algorithm>
#include <cstddef>

namespace rvnp4 {
namespace {

using A = AdjustmentData;

constexpr int kSqOffsetLimit = 50;
constexpr int kVolumeSteps = 9;
constexpr int kBattTableEntries = 10;

AdjustmentControl Control(std::string name, std::size_t offset, AdjustmentControlKind kind, int min, int max,
                          std::uint8_t width = 1)
{
    // The offset is narrowed to one byte, so only fields below byte 256 of the record keep their
    // true position. The enables name starts empty.
    return {std::move(name), static_cast<std::uint8_t>(offset), kind, width, min, max, {}};
}

std::vector<AdjustmentControl> BuildControls()
{
    const auto K = AdjustmentControlKind::CheckBox;
    const auto S = AdjustmentControlKind::Status;
    std::vector<AdjustmentControl> c{
        Control("cModu_dten", offsetof(A, moduDetect), K, 0, 1),
        Control("cPkdet_dten", offsetof(A, pkdetDetect), K, 0, 1),
        Control("cBattLowPowerOff", offsetof(A, battLowPowerOff), K, 0, 1),
        Control("cb1846Xtal", offsetof(A, crystal1846), AdjustmentControlKind::List, 0, 1),
        Control("cbLcdContrast", offsetof(A, lcdContrast), AdjustmentControlKind::List, 0, 255),
        Control("sCurBatt", offsetof(A, curBatt), S, 0, 255),
        Control("sRssi_db", offsetof(A, rssiDb), S, 0, 255),
        Control("sRssi_cmp1", offsetof(A, rssiCmp1), S, 0, 255),
        Control("sNoise_db", offsetof(A, noiseDb), S, 0, 255),
        Control("sNoise_cmp1", offsetof(A, noiseCmp1), S, 0, 255),
        Control("sModu_cmp", offsetof(A, moduCmp), S, 0, 255),
        Control("sPkdet_cmp", offsetof(A, pkdetCmp), S, 0, 255),
        Control("sRssi_cmp3", offsetof(A, rssiCmp3), S, 0, 255),
        Control("sNoise_cmp2", offsetof(A, noiseCmp2), S, 0, 255),
        Control("sModu_db", offsetof(A, moduDb), S, 0, 255),
        Control("sPkdet_rssi", offsetof(A, pkdetRssi), S, 0, 255),
        Control("sOffset", offsetof(A, offset), S, 0, 65535, 2),
        Control("sPkdet_Rx", offsetof(A, pkdetRx), S, 0, 255),
    };
    // Index 2 is cBattLowPowerOff, so this name attaches to that check box; reordering the list
    // above would move it to another control.
    c[2].enables = "eBatt_PowerOn";
    for (int n = 1; n <= kVolumeSteps; ++n) {
        // The volume controls begin at element 1 (cb1846Vol_1 maps to volumeSteps[1]) because the
        // block code forces element 0 to 0.
        c.push_back(Control("cb1846Vol_" + std::to_string(n), offsetof(A, volumeSteps) + static_cast<std::size_t>(n),
                            AdjustmentControlKind::List, 0, 255));
    }
    for (int n = 0; n < kSqOffsetColumns; ++n) {
        const auto column = static_cast<std::size_t>(n);
        // Each column adds a wide and then a narrow control, both limited to -50..50, at one-byte
        // steps from the start of each array.
        c.push_back(Control("udSQ_offset_" + std::to_string(n), offsetof(A, sqOffsetWide) + column,
                            AdjustmentControlKind::UpDown, -kSqOffsetLimit, kSqOffsetLimit));
        c.push_back(Control("udSQ_offset_nar_" + std::to_string(n), offsetof(A, sqOffsetNarrow) + column,
                            AdjustmentControlKind::UpDown, -kSqOffsetLimit, kSqOffsetLimit));
    }
    return c;
}

const std::vector<AdjustmentControl>& Controls()
{
    static const std::vector<AdjustmentControl> controls = BuildControls();
    return controls;
}

std::vector<std::string> BuildOrder()
{
    std::vector<std::string> order{"cb1846Xtal"};
    for (int p = 0; p < kCalibrationPointCount; ++p) order.push_back("eFreq_" + std::to_string(p));
    for (int p = 0; p < kCalibrationPointCount; ++p) {
        // Point 0 gives eFreq_0_H, eFreq_0_M, eFreq_0_L, eFreq_0_Tune and eFreq_0_RSSI, after
        // every point's frequency edit has been listed.
        for (const char* field : {"_H", "_M", "_L", "_Tune", "_RSSI"}) order.push_back("eFreq_" + std::to_string(p) + field);
    }
    // Seven names for band W and then the same seven for band N.
    for (const std::string band : {"W", "N"}) {
        for (const std::string& name : {"ePinPian_" + band, "ePinPian_" + band + "_Spe_1", "ePinPian_" + band + "_Spe_2",
                                        "eDtmfFuDu_" + band, "e1750FuDu_" + band, "eCtcPinPian_" + band,
                                        "eDcsPinPian_" + band}) {
            order.push_back(name);
        }
    }
    for (const char* name : {"eMicGain", "eMicGainFine", "ePga", "eNoise_th", "eNoise_th_nar", "eModu_th", "ePkdet_th",
                             "ePkdet_th_nar", "eRssi3_th", "eNoise2_th", "cModu_dten", "cPkdet_dten", "sCurBatt",
                             "sRssi_db", "sNoise_db", "sModu_db", "sPkdet_rssi", "sOffset", "sPkdet_Rx", "sRssi_cmp1",
                             "sNoise_cmp1", "sModu_cmp", "sPkdet_cmp", "sRssi_cmp3", "sNoise_cmp2", "eSQL_L1",
                             "eSQL_L4", "eSQL_L9", "eVOX_L1", "eVOX_L9", "eBatt_L0_Wait", "eBatt_L1_Wait",
                             "eBatt_L2_Wait", "eBatt_L3_Wait", "eBatt_L0_Tx", "eBatt_L1_Tx", "eBatt_L2_Tx", "eBatt_High",
                             "eBatt_PowerOn"}) {
        order.emplace_back(name);
    }
    for (int n = 0; n < kBattTableEntries; ++n) order.push_back("eBatt_Tbl_L" + std::to_string(n));
    order.emplace_back("eXtal_PP");
    // All wide offsets come before all narrow ones here, whereas the control table interleaves
    // them.
    for (const char* prefix : {"udSQ_offset_", "udSQ_offset_nar_"}) {
        for (int n = 0; n < kSqOffsetColumns; ++n) order.push_back(prefix + std::to_string(n));
    }
    order.emplace_back("cBattLowPowerOff");
    for (int n = 1; n <= kVolumeSteps; ++n) order.push_back("cb1846Vol_" + std::to_string(n));
    order.emplace_back("cbLcdContrast");
    return order;
}

}  // namespace

std::span<const AdjustmentControl> AdjustmentControls() { return Controls(); }

const AdjustmentControl* FindAdjustmentControl(std::string_view name)
{
    const auto& controls = Controls();
    // Linear search for an exact name; nullptr when no control has it.
    const auto it = std::find_if(controls.begin(), controls.end(), [&](const AdjustmentControl& c) { return c.name == name; });
    return it == controls.end() ? nullptr : &*it;
}

int ReadControlValue(const AdjustmentData& adj, const AdjustmentControl& control)
{
    const ConstByteView view(RecordBytes(adj));
    // Two-byte fields are read little-endian from the record: only sOffset has width 2.
    if (control.width == 2) return view.u16le(control.offset);
    const std::uint8_t byte = view.u8(control.offset);
    // UpDown bytes are read as signed (0xFB gives -5); other kinds give 0..255.
    return control.kind == AdjustmentControlKind::UpDown ? static_cast<std::int8_t>(byte) : byte;
}

bool StoreControlValue(AdjustmentData& adj, const AdjustmentControl& control, int value)
{
    // Status controls and out-of-range values are refused and the record is left unchanged.
    if (control.kind == AdjustmentControlKind::Status || value < control.min || value > control.max) return false;
    // Only one byte is written; -5 is stored as 0xFB. sOffset, the only two-byte control, is a
    // Status control and never gets here.
    ByteView(RecordBytes(adj)).setU8(control.offset, static_cast<std::uint8_t>(value));
    return true;
}

const std::vector<std::string>& ShowAdjustmentOrder()
{
    // Built once on first call; later calls return the same vector.
    static const std::vector<std::string> order = BuildOrder();
    return order;
}

}  // namespace rvnp4
