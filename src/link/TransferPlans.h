#pragma once
// The data stage of every transfer kind as data: a plan is a list of steps, each either a piece
// of preparation (packing the image, building a block to write) or a range of 16-byte block
// requests, plus the finishing work that runs only after the whole transfer has succeeded. The
// transfer engine walks the steps one block request per transmit step; the plans themselves
// never touch the port.

#include "link/AppState.h"
#include "link/ImageMapping.h"
#include "link/PasswordBlock.h"
#include "link/TransferKind.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <variant>
#include <vector>

namespace rvnp4 {

inline constexpr std::size_t kBlockLength = 16;

// Radio addresses the plans reach. The configuration area of the current layout mirrors radio
// address 0x4000 + o at image offset o; the old layout uses the radio address as image offset.
inline constexpr std::uint16_t kRadioConfigBase = 0x4000;
inline constexpr std::uint16_t kRadioPasswordArea = kRadioConfigBase + kImgPasswordBlock;      // 0x41D0
inline constexpr std::uint16_t kRadioCustomerBlock = kRadioConfigBase + kImgCustomerBlock;     // 0x41E0
inline constexpr std::uint16_t kRadioAdjustmentBase = kRadioConfigBase + kImgAdjustmentBlock;  // 0x41F0
inline constexpr std::uint16_t kRadioSerialNumber = 0x41C0;
inline constexpr std::uint16_t kRadioOldBase = 0x0000;

// Image offset where the serial-number block lands (radio 0x41C0).
inline constexpr std::size_t kImgSerialNumber = kRadioSerialNumber - kRadioConfigBase;
inline constexpr std::size_t kSerialNumberBytes = 8;

// What a plan step may read and change while the transfer runs.
struct PlanContext {
    explicit PlanContext(AppState& s) : state(s) {}

    AppState& state;
    bool unit125Hz = false;
    // The block written by the password, customer-text and serial-number plans.
    PasswordBlock transmitBlock{};
    // The customer text to store (zero-terminated, up to 12 bytes used).
    std::span<const std::uint8_t> customerText;
    // The PC's local time, stamped into a configuration write.
    std::function<ProgrammingTime()> localTime;
    // Old-layout write: used channels above 16 that the radio has no room for.
    int channelsLeftOut = 0;
    // Old-layout read: channels marked in use whose record could not be read (left out of use).
    std::vector<int> channelsUnreadable;
};

using PlanAction = std::function<void(PlanContext&)>;

// Where the 16 bytes of a block write come from.
enum class BlockSource {
    Image,            // ProgramImage at the block position
    AdjustmentBlock,  // AppState::adjustmentBlock at the block position
    TransmitBlock,    // PlanContext::transmitBlock (positions 0 only)
};

// Block positions first, first + 16, ..., last; radio address = radioBase + position. Reads land
// in ProgramImage at the position.
struct BlockRange {
    bool read = true;
    std::uint16_t radioBase = kRadioConfigBase;
    std::size_t first = 0;
    std::size_t last = 0;
    BlockSource source = BlockSource::Image;

};

using PlanStep = std::variant<PlanAction, BlockRange>;

struct TransferPlan {
    std::uint16_t progressStep = 10;  // bytes per 10 % of the bar
    std::vector<PlanStep> steps;
    PlanAction finish;  // may be empty
};

// The configuration plans of the current layout ("S" and "Y" radios).
namespace plans {

TransferPlan Read();
// withNewPassword: WriteWithNewPassword is 1, so the password block is written last.
TransferPlan Write(bool withNewPassword);
// The old layout has room for channels 1..16 only.
TransferPlan Read_old();
TransferPlan Write_old();
TransferPlan AdjustmentWrite();
TransferPlan AdjustmentRead();
TransferPlan AllWrite(bool withNewPassword);
TransferPlan PasswordWrite();
TransferPlan SetCustomWrite();
TransferPlan SerialNumberRead();
TransferPlan SerialNumberWrite();

}  // namespace plans

// The plan of a transfer kind and direction on a radio of the given layout, or nothing for a kind
// that has no data stage (the status read, the customer read) or none on that layout.
std::optional<TransferPlan> PlanFor(TransferKind kind, bool read, bool oldLayout, const AppState& state);

// The serial-number text as the radio holds it: the leading ASCII digits of the block, at most 8,
// zero-padded.
std::array<std::uint8_t, kSerialNumberBytes> SerialNumberFromBlock(std::span<const std::uint8_t> block);

}  // namespace rvnp4
