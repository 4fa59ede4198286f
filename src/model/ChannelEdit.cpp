/*
 * Implements the channel grid's editing rules over RadioConfig's channel array, which is indexed
 * directly by channel number. Readers such as ChannelCellText, ChannelCellIsNonstandard and
 * ChannelOptionIndex look at a record only after IsChannelUsed confirms the channel is in use, so
 * the kept records of cleared channels never show. Each commit parses the input, clamps, snaps or
 * converts it, and writes the record only when the result differs from what is stored. It then
 * reports Stored, Adjusted, Unchanged or Rejected together with the text the cell shows next.
 * CommitChannelText routes the text editors to the frequency and tone commits, and an RX tone
 * change passes through FollowRxToneWithSquelch so the squelch mode follows it.
 */
#include "model/ChannelEdit.h"

#include "model/AsciiText.h"
#include "model/FreqCodec.h"
#include "model/NameText.h"
#include "model/ToneCodec.h"

#include <algorithm>
#include <array>

namespace rvnp4 {
namespace {

// Indexed by the column's enum value: Number (0) gives row 15 and BusyLock (8) gives row 23. The
// array size is kChannelColumnCount, so every enumerator has a row.
constexpr std::array<int, kChannelColumnCount> kHeaderRows = {15, 16, 17, 18, 19, 20, 21, 22, 23};

// Option list items by stored value: index 0 is the cleared bit (or busy lock off).
constexpr std::array<int, 2> kPowerRows = {kLangRowLow, kLangRowHigh};
constexpr std::array<int, 2> kBandwidthRows = {kLangRowNarrow, kLangRowWide};
constexpr std::array<int, 2> kScanRows = {kLangRowDel, kLangRowAdd};
constexpr std::array<int, 2> kBusyRows = {kLangRowBusyOff, kLangRowBusyCat};

// Valid numbers are 1..kChannelCount, so slot 0 of cfg.channels is never a grid row.
bool IsChannel(int n) { return n >= 1 && n <= kChannelCount; }

// No bounds check here; every caller in this file first passes the number through IsChannel or
// IsChannelUsed.
ChannelRecord& RecordOf(RadioConfig& cfg, int n) { return cfg.channels[static_cast<std::size_t>(n)]; }
const ChannelRecord& RecordOf(const RadioConfig& cfg, int n) { return cfg.channels[static_cast<std::size_t>(n)]; }

bool IsToneColumn(ChannelColumn column) { return column == ChannelColumn::RxTone || column == ChannelColumn::TxTone; }

// nonstandard defaults to false, so only the tone paths ever raise the cell's warning.
EditResult Result(EditOutcome outcome, DisplayText shown, bool nonstandard = false)
{
    return EditResult{outcome, std::move(shown), nonstandard};
}

// A rejected edit reverts the editor to what is stored by returning the cell's current text and
// warning.
EditResult Rejected(const RadioConfig& cfg, int channel, ChannelColumn column)
{
    // An out-of-range channel has no cell to redisplay, so an empty literal is returned instead.
    if (!IsChannel(channel)) return Result(EditOutcome::Rejected, DisplayText::Literal({}));
    return Result(EditOutcome::Rejected, ChannelCellText(cfg, channel, column),
                  ChannelCellIsNonstandard(cfg, channel, column));
}

// Adjusted tells the caller that the stored value differs from the input, for example after
// snapping or cutting a name.
EditOutcome StoredOrAdjusted(bool asGiven) { return asGiven ? EditOutcome::Stored : EditOutcome::Adjusted; }

}  // namespace

int ChannelHeaderRow(ChannelColumn column) { return kHeaderRows[static_cast<std::size_t>(column)]; }

DisplayText ChannelCellText(const RadioConfig& cfg, int channel, ChannelColumn column)
{
    if (!IsChannel(channel)) return {};
    if (column == ChannelColumn::Number) {
        // Two digits are built from the tens and units of the number: channel 7 gives "07" and
        // channel 42 gives "42".
        return DisplayText::Literal(std::string(1, static_cast<char>('0' + channel / 10)) +
                                    static_cast<char>('0' + channel % 10));
    }
    // This check comes after the Number case because the number shows even on a channel that is
    // not in use.
    if (!IsChannelUsed(cfg, channel)) return {};
    const ChannelRecord& ch = RecordOf(cfg, channel);
    switch (column) {
    // Number has already returned above; this case only keeps the switch covering every
    // enumerator.
    case ChannelColumn::Number: break;
    case ChannelColumn::RxFreq: return DisplayText::Literal(FormatFreqText(ch.rxFreq.get()));
    case ChannelColumn::TxFreq: return DisplayText::Literal(FormatFreqText(ch.txFreq.get()));
    case ChannelColumn::RxTone: return DisplayText::Literal(FormatToneText(ch.rxToneCode.get(), ch.rxToneType));
    case ChannelColumn::TxTone: return DisplayText::Literal(FormatToneText(ch.txToneCode.get(), ch.txToneType));
    case ChannelColumn::Power: return DisplayText::Row(ch.isHighPower() ? kLangRowHigh : kLangRowLow);
    case ChannelColumn::Bandwidth: return DisplayText::Row(ch.isWide() ? kLangRowWide : kLangRowNarrow);
    case ChannelColumn::Scan: return DisplayText::Row(ch.isScanAdd() ? kLangRowAdd : kLangRowDel);
    case ChannelColumn::BusyLock: return DisplayText::Row(ch.busyLock() ? kLangRowBusyCat : kLangRowBusyOff);
    }
    return {};
}

std::string ProgrammingTimeText(const ProgrammingTime& time)
{
    return std::to_string(time.year) + "-" + std::to_string(time.month) + "-" + std::to_string(time.day) + "  " +
           std::to_string(time.hour) + ":" + std::to_string(time.minute);
}

bool CanOpenChannelEditor(const RadioConfig& cfg, int channel, ChannelColumn column)
{
    if (!IsChannel(channel) || column == ChannelColumn::Number) return false;
    // RxFreq opens on an empty row because a first RX frequency is what brings a channel into use
    // in CommitRxFreq.
    return column == ChannelColumn::RxFreq || IsChannelUsed(cfg, channel);
}

bool IsNonstandardTone(std::uint8_t type, std::uint16_t code)
{
    // Any one of three forms counts as off. For example, CTCSS with code 0 is off, and so is never
    // flagged as nonstandard.
    const bool off = type == kToneOff || code == 0 || code == kToneCodeNone;
    return !off && !IsStandardTone(code, type);
}

bool ChannelCellIsNonstandard(const RadioConfig& cfg, int channel, ChannelColumn column)
{
    if (!IsToneColumn(column) || !IsChannelUsed(cfg, channel)) return false;
    const ChannelRecord& ch = RecordOf(cfg, channel);
    return column == ChannelColumn::RxTone ? IsNonstandardTone(ch.rxToneType, ch.rxToneCode.get())
                                           : IsNonstandardTone(ch.txToneType, ch.txToneCode.get());
}

// ---- Typing ------------------------------------------------------------------------------------

bool EditKeyAlwaysPasses(char c)
{
    const auto u = static_cast<unsigned char>(c);
    // The cast to unsigned makes bytes 0x80..0xFF compare as 128..255, so they fall into the upper
    // range.
    return u < 0x20 || u >= 0x7F;
}

std::optional<char> FreqEditKey(char c)
{
    if (EditKeyAlwaysPasses(c) || IsAsciiDigit(c) || c == '.') return c;
    return std::nullopt;
}

std::optional<char> ToneEditKey(char c)
{
    // 'd' - 'a' + 'A' gives 'D', and likewise for 'n' and 'i'; every other lowercase letter falls
    // through to nullopt.
    if (c == 'd' || c == 'n' || c == 'i') return static_cast<char>(c - 'a' + 'A');
    if (EditKeyAlwaysPasses(c) || IsAsciiDigit(c) || c == '.' || c == 'D' || c == 'N' || c == 'I') return c;
    return std::nullopt;
}

std::string FreqEditText(std::string_view text)
{
    // The text is cut to 9 characters before duplicate points are removed, so the result can be
    // shorter than 9. For example, "145.5.25" becomes "145.525".
    std::string out = LimitEditText(text, kFreqEditMaxChars);
    if (out == ".") return {};
    const std::size_t point = out.find('.');
    if (point != std::string::npos) {
        // Only characters after the first point are searched, so the first decimal point stays and
        // every later one is removed.
        out.erase(std::remove(out.begin() + static_cast<std::ptrdiff_t>(point) + 1, out.end(), '.'), out.end());
    }
    return out;
}

std::string LimitEditText(std::string_view text, std::size_t maxChars)
{
    return std::string(text.substr(0, std::min(text.size(), maxChars)));
}

const std::vector<std::string>& ToneEditorItems()
{
    // The list is built once, on the first call, as a function-local static and returned by
    // reference afterwards.
    static const std::vector<std::string> items = [] {
        std::vector<std::string> list{"Off"};
        for (const std::uint16_t tone : kCtcssTones) list.push_back(FormatToneText(tone, kToneCtcss));
        for (const std::uint8_t type : {kToneDcsNormal, kToneDcsInverted}) {
            for (const std::uint16_t code : kDcsCodes) {
                // Each DCS entry is formatted from kDcsBase plus its code. The normal list comes
                // before the inverted one, giving the order Off, CTCSS, DCS N, DCS I.
                list.push_back(FormatToneText(static_cast<std::uint16_t>(kDcsBase + code), type));
            }
        }
        return list;
    }();
    return items;
}

// ---- Commits -----------------------------------------------------------------------------------

EditResult CommitRxFreq(RadioConfig& cfg, int channel, std::string_view text, const BandWindow& band)
{
    if (!IsChannel(channel)) return Rejected(cfg, channel, ChannelColumn::RxFreq);
    const bool used = IsChannelUsed(cfg, channel);
    // Blank text only hides a used channel; SetChannelUsed(false) leaves the record's bytes as
    // they were.
    if (TrimBlanks(text).empty()) {
        if (!used) return Result(EditOutcome::Unchanged, {});
        SetChannelUsed(cfg, channel, false);
        return Result(EditOutcome::Stored, {});
    }
    const auto typed = ParseFreqText(text);
    if (!typed) return Rejected(cfg, channel, ChannelColumn::RxFreq);
    // hz is later compared with *typed, and any difference from clamping or snapping reports
    // Adjusted.
    const std::uint32_t hz = ClampAndSnapFreq(*typed, band);
    // Only a band below one raster step gives 0 Hz, which is no channel.
    if (hz == 0) return Rejected(cfg, channel, ChannelColumn::RxFreq);

    ChannelRecord& ch = RecordOf(cfg, channel);
    const DisplayText shown = DisplayText::Literal(FormatFreqText(hz));
    // A new channel gets InitNewChannel's defaults around hz and reports Stored or Adjusted even
    // if the hidden record already held that frequency.
    if (!used) {
        SetChannelUsed(cfg, channel, true);
        InitNewChannel(ch, hz);
    } else if (ch.rxFreq.get() == hz) {
        return Result(EditOutcome::Unchanged, shown);
    } else {
        ch.rxFreq.set(hz);
    }
    return Result(StoredOrAdjusted(hz == *typed), shown);
}

EditResult CommitTxFreq(RadioConfig& cfg, int channel, std::string_view text, const BandWindow& band)
{
    if (!IsChannelUsed(cfg, channel)) return Rejected(cfg, channel, ChannelColumn::TxFreq);
    const auto typed = ParseFreqText(text);
    if (!typed) return Rejected(cfg, channel, ChannelColumn::TxFreq);
    // Zero skips the clamp so it stays 0 (receive only) instead of being pulled up to the band's
    // lower limit.
    const std::uint32_t hz = *typed == 0 ? 0U : ClampAndSnapFreq(*typed, band);

    ChannelRecord& ch = RecordOf(cfg, channel);
    const DisplayText shown = DisplayText::Literal(FormatFreqText(hz));
    if (ch.txFreq.get() == hz) return Result(EditOutcome::Unchanged, shown);
    ch.txFreq.set(hz);
    return Result(StoredOrAdjusted(hz == *typed), shown);
}

EditResult CommitTone(RadioConfig& cfg, int channel, ChannelColumn column, std::string_view text)
{
    if (!IsToneColumn(column) || !IsChannelUsed(cfg, channel)) return Rejected(cfg, channel, column);
    // Upper case as the key filter gives it, for texts that were not typed (pasted, or given whole).
    std::string upper(text);
    // value_or keeps characters the filter would discard, so ParseToneText decides on them. For
    // example, "d023n" becomes "D023N".
    for (char& c : upper) c = ToneEditKey(c).value_or(c);
    const auto tone = ParseToneText(upper);
    if (!tone) return Rejected(cfg, channel, column);

    ChannelRecord& ch = RecordOf(cfg, channel);
    const bool rx = column == ChannelColumn::RxTone;
    std::uint8_t& type = rx ? ch.rxToneType : ch.txToneType;
    LeU16& code = rx ? ch.rxToneCode : ch.txToneCode;
    // Both on/off states are taken before the record is overwritten, because the squelch follow-up
    // needs the old state.
    const bool wasOn = IsToneOn(type, code.get());
    const bool isOn = IsToneOn(tone->type, tone->code);
    // Both forms of "no tone" (code 0 and -1) are the same tone; the stored one stays.
    const bool same = (!wasOn && !isOn) || (type == tone->type && code.get() == tone->code);
    if (!same) {
        type = tone->type;
        code.set(tone->code);
        // Only the RX tone drives the squelch mode; a TX tone change leaves it alone.
        if (rx) FollowRxToneWithSquelch(ch, wasOn, isOn);
    }
    // The text is formatted from the stored type and code, so when both old and new are "no tone"
    // the stored form is the one shown.
    return Result(same ? EditOutcome::Unchanged : EditOutcome::Stored,
                  DisplayText::Literal(FormatToneText(code.get(), type)), IsNonstandardTone(type, code.get()));
}

EditResult CommitChannelText(RadioConfig& cfg, int channel, ChannelColumn column, std::string_view text,
                             const BandWindow& band)
{
    switch (column) {
    case ChannelColumn::RxFreq: return CommitRxFreq(cfg, channel, text, band);
    case ChannelColumn::TxFreq: return CommitTxFreq(cfg, channel, text, band);
    case ChannelColumn::RxTone:
    case ChannelColumn::TxTone: return CommitTone(cfg, channel, column, text);
    // Number, Power, Bandwidth, Scan and BusyLock take no text and are rejected.
    default: return Rejected(cfg, channel, column);
    }
}

std::span<const int> ChannelOptionRows(ChannelColumn column)
{
    switch (column) {
    case ChannelColumn::Power: return kPowerRows;
    case ChannelColumn::Bandwidth: return kBandwidthRows;
    case ChannelColumn::Scan: return kScanRows;
    case ChannelColumn::BusyLock: return kBusyRows;
    default: return {};
    }
}

std::optional<int> ChannelOptionIndex(const RadioConfig& cfg, int channel, ChannelColumn column)
{
    if (!IsChannelUsed(cfg, channel)) return std::nullopt;
    const ChannelRecord& ch = RecordOf(cfg, channel);
    switch (column) {
    case ChannelColumn::Power: return ch.isHighPower() ? 1 : 0;
    case ChannelColumn::Bandwidth: return ch.isWide() ? 1 : 0;
    case ChannelColumn::Scan: return ch.isScanAdd() ? 1 : 0;
    case ChannelColumn::BusyLock:
        // Mode 0 maps to item 0 and kBusyLockCarrier to item 1; any other stored mode has no item.
        if (ch.busyLockMode() == 0) return 0;
        if (ch.busyLockMode() == kBusyLockCarrier) return 1;
        return std::nullopt;
    default: return std::nullopt;
    }
}

EditResult CommitChannelOption(RadioConfig& cfg, int channel, ChannelColumn column, int index)
{
    const std::span<const int> rows = ChannelOptionRows(column);
    // An empty span means the column has no option list, so columns such as RxFreq are rejected
    // here along with out-of-range indexes.
    if (rows.empty() || index < 0 || static_cast<std::size_t>(index) >= rows.size() || !IsChannelUsed(cfg, channel)) {
        return Rejected(cfg, channel, column);
    }
    ChannelRecord& ch = RecordOf(cfg, channel);
    // A copy is taken so the option fields can be compared after the setter; only optionA and
    // optionB decide whether the result is Unchanged.
    const ChannelRecord before = ch;
    const bool on = index == 1;
    switch (column) {
    case ChannelColumn::Power: ch.setHighPower(on); break;
    case ChannelColumn::Bandwidth: ch.setWide(on); break;
    case ChannelColumn::Scan: ch.setScanAdd(on); break;
    // Only BusyLock reaches the default case, because the rows check above rejected every
    // non-option column.
    default: ch.setBusyLock(on); break;
    }
    const bool same = before.optionA == ch.optionA && before.optionB == ch.optionB;
    return Result(same ? EditOutcome::Unchanged : EditOutcome::Stored,
                  DisplayText::Row(rows[static_cast<std::size_t>(index)]));
}

std::string ChannelNameText(const RadioConfig& cfg, int channel)
{
    return IsChannelUsed(cfg, channel) ? DisplayNameUtf8(RecordOf(cfg, channel).name) : std::string();
}

EditResult CommitChannelName(RadioConfig& cfg, int channel, std::string_view utf8)
{
    if (!IsChannelUsed(cfg, channel)) return Result(EditOutcome::Rejected, {});
    const GbkName gbk = NameToGbk(utf8, kNameBytes);
    // The field is zero-filled before the GBK bytes are copied in, so a shorter name ends in zeros
    // and the whole array compares with the stored name.
    std::array<std::uint8_t, kNameBytes> field{};
    std::copy(gbk.gbk.begin(), gbk.gbk.end(), field.begin());

    ChannelRecord& ch = RecordOf(cfg, channel);
    // The display is decoded from the field, so it shows the name as actually stored after any
    // cutting.
    const DisplayText shown = DisplayText::Literal(DisplayNameUtf8(field));
    if (ch.name == field) return Result(EditOutcome::Unchanged, shown);
    ch.name = field;
    // A name with characters cut or dropped reports Adjusted.
    return Result(StoredOrAdjusted(!gbk.cut && !gbk.dropped), shown);
}

EditOutcome ClearChannel(RadioConfig& cfg, int channel)
{
    // A number outside 1..kChannelCount is rejected; a channel already out of use is reported
    // Unchanged without touching the map.
    if (!IsChannel(channel)) return EditOutcome::Rejected;
    if (!IsChannelUsed(cfg, channel)) return EditOutcome::Unchanged;
    SetChannelUsed(cfg, channel, false);
    return EditOutcome::Stored;
}

void FollowRxToneWithSquelch(ChannelRecord& ch, bool wasOn, bool isOn)
{
    const SquelchMode mode = ch.squelchMode();
    if (!wasOn && isOn) {
        // Only carrier squelch moves when a tone switches on; every other mode is kept as it was.
        if (mode == SquelchMode::Carrier) ch.setSquelchMode(SquelchMode::CtcDcs);
    } else if (wasOn && !isOn) {
        // For example, DtmfOrCtcDcs with the DTMF flag set becomes Dtmf, while the same mode
        // without the flag, or plain CtcDcs, becomes Carrier.
        const bool keepsDtmf =
            ch.hasDtmf() && (mode == SquelchMode::DtmfAndCtcDcs || mode == SquelchMode::DtmfOrCtcDcs);
        ch.setSquelchMode(keepsDtmf ? SquelchMode::Dtmf : SquelchMode::Carrier);
    }
}

bool IsUsableBand(const BandWindow& band)
{
    // The band is usable only when ValidateRadioBand returns the same window, meaning neither
    // limit had to move, and the lower limit is below the upper.
    return band.BandMin < band.BandMax && ValidateRadioBand(band.BandMin, band.BandMax) == band;
}

}  // namespace rvnp4
