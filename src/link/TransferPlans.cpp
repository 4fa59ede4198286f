#include "link/TransferPlans.h"

#include "factory/AdjustmentBlock.h"
#include "factory/CalibrationLookup.h"
#include "link/ImageMapping.h"

#include <algorithm>

namespace rvnp4 {
namespace {

// Block positions of the current layout's configuration areas (image offsets).
constexpr std::size_t kSettingsFirst = 0;      // radio 0x4000
constexpr std::size_t kSettingsLast = 368;     // radio 0x4170..0x417F
constexpr std::size_t kChannelMapLast = 16;    // radio 0x4010: the 32-byte channel use map
constexpr std::size_t kChannelsFirst = kImgChannelRecords;  // radio 0x8080
constexpr std::size_t kChannelsLast = 18400;   // radio 0x87E0..0x87EF
constexpr std::size_t kAdjustmentFirst = kImgAdjustmentBlock;                          // radio 0x41F0
constexpr std::size_t kAdjustmentLast = kImgAdjustmentBlock + kAdjBlockSize - kBlockLength;  // 0x4270
constexpr std::size_t kOldFirst = 16;   // radio 0x0010: channel 1
constexpr std::size_t kOldLast = 496;   // radio 0x01F0..0x01FF

static_assert(kChannelsLast + kBlockLength >= kImgChannelRecords + kImgChannelRecordSize * kChannelCount);
static_assert(kAdjustmentLast == 624 && kAdjBlockSize % kBlockLength == 0);
static_assert(kImgSerialNumber == 0x1C0 && kImgSerialNumber + kBlockLength <= kImgPasswordBlock);

// Bytes per 10 % of the bar, chosen by each plan for its own amount of data.
constexpr std::uint16_t kReadProgressStep = 227;
constexpr std::uint16_t kWriteProgressStep = 241;
constexpr std::uint16_t kOldProgressStep = 49;
constexpr std::uint16_t kAdjustmentWriteProgressStep = 394;
constexpr std::uint16_t kAdjustmentReadProgressStep = 13;
constexpr std::uint16_t kAllWriteProgressStep = 64;
constexpr std::uint16_t kSingleBlockProgressStep = 10;

BlockRange Reads(std::uint16_t radioBase, std::size_t first, std::size_t last)
{
    return BlockRange{true, radioBase, first, last, BlockSource::Image};
}

BlockRange Writes(std::uint16_t radioBase, std::size_t first, std::size_t last, BlockSource source = BlockSource::Image)
{
    return BlockRange{false, radioBase, first, last, source};
}

std::span<const std::uint8_t, kAdjBlockSize> ImageAdjustmentArea(const ProgramImage& image)
{
    return std::span<const std::uint8_t, kAdjBlockSize>(image.data() + kImgAdjustmentBlock, kAdjBlockSize);
}

// Refreshes the channel calibration from the adjustment area just read and packs the
// configuration for a current-layout radio.
void PackConfiguration(PlanContext& ctx)
{
    AppState& s = ctx.state;
    AnalyseTmpAdjustmentData(ImageAdjustmentArea(s.image), s.calibration);
    const ProgrammingTime now = ctx.localTime ? ctx.localTime() : ProgrammingTime{};
    GetDataForWrite(s.config, s.band, s.calibration, ctx.unit125Hz, now, s.image);
}

// The first step of an adjustment write and a write-all. GetAdjustmentData also brings
// AdjustmentData's derived bytes up to date with the dialog's values, and that stays so when the
// transfer then fails: the record describes the calibration the user has set, not the radio. This
// is intended; the change is announced like any other change of the record.
void BuildAdjustmentBlock(PlanContext& ctx)
{
    AppState& s = ctx.state;
    GetAdjustmentData(s.adjustment, ctx.unit125Hz, s.adjustmentBlock, s.calibration);
}

}  // namespace

namespace plans {

TransferPlan Read()
{
    TransferPlan plan;
    plan.progressStep = kReadProgressStep;
    plan.steps = {Reads(kRadioConfigBase, kSettingsFirst, kSettingsLast),
                  Reads(kRadioConfigBase, kChannelsFirst, kChannelsLast)};
    plan.finish = [](PlanContext& ctx) {
        AppState& s = ctx.state;
        SetDataToSoftware(s.image, ctx.unit125Hz, s.config, s.band, s.lastProgrammed);
    };
    return plan;
}

TransferPlan Write(bool withNewPassword)
{
    TransferPlan plan;
    plan.progressStep = kWriteProgressStep;
    // Each channel carries calibration bytes derived from this radio's own adjustment data.
    plan.steps = {Reads(kRadioConfigBase, kAdjustmentFirst, kAdjustmentLast),
                  PlanAction{PackConfiguration},
                  Writes(kRadioConfigBase, kSettingsFirst, kSettingsLast),
                  Writes(kRadioConfigBase, kChannelsFirst, kChannelsLast)};
    if (withNewPassword) plan.steps.emplace_back(Writes(kRadioConfigBase, kImgPasswordBlock, kImgPasswordBlock));
    return plan;
}

TransferPlan Read_old()
{
    TransferPlan plan;
    plan.progressStep = kOldProgressStep;
    plan.steps = {Reads(kRadioOldBase, kOldFirst, kOldLast)};
    // Unpacks channels 1..16 only: the bytes where channels 17 and up would lie are the radio's
    // settings.
    plan.finish = [](PlanContext& ctx) {
        AppState& s = ctx.state;
        ctx.channelsUnreadable = SetDataToSoftware_old(s.image, s.config, s.lastProgrammed);
    };
    return plan;
}

TransferPlan Write_old()
{
    TransferPlan plan;
    plan.progressStep = kOldProgressStep;
    plan.steps = {PlanAction{[](PlanContext& ctx) {
                      ctx.channelsLeftOut = GetDataForWrite_old(ctx.state.config, ctx.state.image);
                  }},
                  Writes(kRadioOldBase, kOldFirst, kOldLast)};
    return plan;
}

TransferPlan AdjustmentWrite()
{
    TransferPlan plan;
    plan.progressStep = kAdjustmentWriteProgressStep;
    // After the new calibration, every channel in the radio gets calibration bytes that fit it.
    plan.steps = {PlanAction{BuildAdjustmentBlock},
                  Writes(kRadioAdjustmentBase, 0, kAdjBlockSize - kBlockLength, BlockSource::AdjustmentBlock),
                  Reads(kRadioConfigBase, kImgChannelMap, kChannelMapLast),
                  Reads(kRadioConfigBase, kChannelsFirst, kChannelsLast),
                  PlanAction{[](PlanContext& ctx) {
                      AppState& s = ctx.state;
                      ReAnalyseChInfor(s.image, ctx.unit125Hz, s.calibration, s.band);
                  }},
                  Writes(kRadioConfigBase, kChannelsFirst, kChannelsLast)};
    return plan;
}

TransferPlan AdjustmentRead()
{
    TransferPlan plan;
    plan.progressStep = kAdjustmentReadProgressStep;
    // The block lands at image offsets 0..143.
    plan.steps = {Reads(kRadioAdjustmentBase, 0, kAdjBlockSize - kBlockLength)};
    plan.finish = [](PlanContext& ctx) {
        AppState& s = ctx.state;
        SetAdjustmentData(std::span<const std::uint8_t, kAdjBlockSize>(s.image.data(), kAdjBlockSize),
                          ctx.unit125Hz, s.adjustment);
    };
    return plan;
}

TransferPlan AllWrite(bool withNewPassword)
{
    TransferPlan plan;
    plan.progressStep = kAllWriteProgressStep;
    // The calibration block, then the settings area packed with the calibration read back. The
    // channel records are not part of this transfer.
    plan.steps = {PlanAction{BuildAdjustmentBlock},
                  Writes(kRadioAdjustmentBase, 0, kAdjBlockSize - kBlockLength, BlockSource::AdjustmentBlock),
                  Reads(kRadioConfigBase, kAdjustmentFirst, kAdjustmentLast),
                  PlanAction{PackConfiguration},
                  Writes(kRadioConfigBase, kSettingsFirst, kSettingsLast)};
    if (withNewPassword) plan.steps.emplace_back(Writes(kRadioConfigBase, kImgPasswordBlock, kImgPasswordBlock));
    return plan;
}

TransferPlan PasswordWrite()
{
    TransferPlan plan;
    plan.progressStep = kSingleBlockProgressStep;
    plan.steps = {PlanAction{[](PlanContext& ctx) {
                      ctx.transmitBlock = EncodePasswordBlock(ctx.state.config.NewRadioPassword);
                  }},
                  Writes(kRadioPasswordArea, 0, 0, BlockSource::TransmitBlock)};
    return plan;
}

TransferPlan SetCustomWrite()
{
    TransferPlan plan;
    plan.progressStep = kSingleBlockProgressStep;
    plan.steps = {PlanAction{[](PlanContext& ctx) {
                      ctx.transmitBlock = EncodePasswordBlock(ctx.customerText);
                  }},
                  Writes(kRadioCustomerBlock, 0, 0, BlockSource::TransmitBlock)};
    return plan;
}

TransferPlan SerialNumberRead()
{
    TransferPlan plan;
    plan.progressStep = kSingleBlockProgressStep;
    plan.steps = {Reads(kRadioConfigBase, kImgSerialNumber, kImgSerialNumber)};
    plan.finish = [](PlanContext& ctx) {
        AppState& s = ctx.state;
        s.config.SerialNumberText =
            SerialNumberFromBlock(std::span<const std::uint8_t>(s.image.data() + kImgSerialNumber, kBlockLength));
    };
    return plan;
}

TransferPlan SerialNumberWrite()
{
    TransferPlan plan;
    plan.progressStep = kSingleBlockProgressStep;
    // The block holds the 8 text bytes, then 8 zero bytes.
    plan.steps = {PlanAction{[](PlanContext& ctx) {
                      ctx.transmitBlock.fill(0);
                      const auto& text = ctx.state.config.SerialNumberText;
                      std::copy(text.begin(), text.end(), ctx.transmitBlock.begin());
                  }},
                  Writes(kRadioSerialNumber, 0, 0, BlockSource::TransmitBlock)};
    return plan;
}

}  // namespace plans

std::optional<TransferPlan> PlanFor(TransferKind kind, bool read, bool oldLayout, const AppState& state)
{
    const bool withNewPassword = state.config.settings.WriteWithNewPassword == 1;
    if (oldLayout) {
        if (kind != TransferKind::Config) return std::nullopt;
        return read ? plans::Read_old() : plans::Write_old();
    }
    switch (kind) {
    case TransferKind::Config: return read ? plans::Read() : plans::Write(withNewPassword);
    case TransferKind::Adjustment: return read ? plans::AdjustmentRead() : plans::AdjustmentWrite();
    case TransferKind::SerialNumber: return read ? plans::SerialNumberRead() : plans::SerialNumberWrite();
    case TransferKind::Password: return plans::PasswordWrite();
    case TransferKind::CustomerWrite: return plans::SetCustomWrite();
    case TransferKind::AllWrite: return plans::AllWrite(withNewPassword);
    case TransferKind::Status:
    case TransferKind::CustomerRead: return std::nullopt;
    }
    return std::nullopt;
}

std::array<std::uint8_t, kSerialNumberBytes> SerialNumberFromBlock(std::span<const std::uint8_t> block)
{
    std::array<std::uint8_t, kSerialNumberBytes> text{};
    for (std::size_t i = 0; i < text.size() && i < block.size(); ++i) {
        if (block[i] < '0' || block[i] > '9') break;
        text[i] = block[i];
    }
    return text;
}

}  // namespace rvnp4
