/*
 * Owns the application's records and routes every change through snapshot, commit and record, so
 * observers hear of it and the history can take it back. Each edit snapshots the edited records
 * (configuration, band window, programming time) and applies a model commit to m_state. recordEdit
 * then compares the result with the snapshot: it announces a reset or the changed channel and
 * address book spans, fields, band and time, pushes the snapshot as an undo step unless a group is
 * open, and recomputes the modified flag against the image last saved or loaded. Adjustment data
 * and the dealer buffer stay out of the history and are only announced. A pending transfer keeps
 * its own baseline, moved forward by the document's own changes, so transferEnded records only
 * what the transfer changed.
 */
#include "link/ConfigDocument.h"

#include "factory/AdjustmentBlock.h"
#include "factory/AdjustmentFile.h"
#include "model/DataFile.h"
#include "model/GbkText.h"
#include "model/LangTexts.h"
#include "model/Messages.h"
#include "model/NameText.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace rvnp4 {
namespace {

// Language rows of the labels that name the record's texts in a step.
constexpr int kLangRowPassword = 232;
constexpr int kLangRowNewPassword = 233;
constexpr int kLangRowSerialNumber = 200;

// Compares the whole objects with memcmp, so records count as the same only when every byte
// matches.
template <typename Record>
bool SameBytes(const Record& a, const Record& b)
{
    return std::memcmp(&a, &b, sizeof(Record)) == 0;
}

// Compares one byte window of the two raw records; offset plus length must stay within
// RecordBytes.
bool SameBytesAt(const RadioConfig& a, const RadioConfig& b, std::size_t offset, std::size_t length)
{
    const auto x = RecordBytes(a).subspan(offset, length);
    const auto y = RecordBytes(b).subspan(offset, length);
    return std::equal(x.begin(), x.end(), y.begin());
}

// The first and last of first..last for which `differs` holds, or nothing.
template <typename Differs>
std::optional<std::pair<int, int>> DifferingRange(int first, int last, Differs differs)
{
    // Example: with differences at 3 and 7 only, the result is (3, 7), the unchanged 4..6 lying
    // inside it; no difference gives an empty optional.
    std::optional<std::pair<int, int>> range;
    for (int n = first; n <= last; ++n) {
        if (!differs(n)) continue;
        if (!range) range.emplace(n, n);
        range->second = n;
    }
    return range;
}

// The data file the records make: the configuration with the band window in its band fields.
RadioConfig FileImage(const RadioConfig& config, const BandWindow& band)
{
    // Writing the band into the copy makes a band change count against the saved image like any
    // configuration byte.
    RadioConfig image = config;
    image.bandMax.set(band.BandMax);
    image.bandMin.set(band.BandMin);
    return image;
}

StepDescription Step(MessageId id, std::vector<DisplayText> args = {}) { return StepDescription{id, std::move(args)}; }

StepDescription NumberStep(MessageId id, int number) { return Step(id, {DisplayText::Literal(std::to_string(number))}); }

StepDescription FieldStep(int labelRow) { return Step(MessageId::StepChangeField, {DisplayText::Row(labelRow)}); }

// A channel edit that took the channel out of use (an emptied RX frequency) reads as clearing it.
StepDescription ChannelStep(const RadioConfig& before, const RadioConfig& after, int channel)
{
    // The clear wording is chosen only when the channel was in use before and is not after; any
    // other change reads as an edit.
    const bool cleared = IsChannelUsed(before, channel) && !IsChannelUsed(after, channel);
    return NumberStep(cleared ? MessageId::StepClearChannel : MessageId::StepEditChannel, channel);
}

std::string EnglishArg(const DisplayText& arg)
{
    if (!arg.isLangRow()) return arg.literal;
    const auto row = static_cast<std::size_t>(arg.langRow);
    // A row past the end of the text table gives an empty argument.
    return row < LangTexts.size() ? std::string(LangTexts[row].english) : std::string();
}

EditResult Outcome(EditOutcome outcome, std::string shown)
{
    return EditResult{outcome, DisplayText::Literal(std::move(shown)), false};
}

}  // namespace

std::string StepText(const TAppLang& lang, const StepDescription& step)
{
    // Language-row arguments are looked up in the given language and literals passed through
    // before the message is formatted.
    Message message{step.id, {}};
    for (const DisplayText& arg : step.args) {
        message.args.push_back(arg.isLangRow() ? GetLangTextUtf8(lang, arg.langRow) : arg.literal);
    }
    return MessageText(lang, message);
}

std::string StepEnglishText(const StepDescription& step)
{
    // The same step always in English, whatever language is shown.
    Message message{step.id, {}};
    for (const DisplayText& arg : step.args) message.args.push_back(EnglishArg(arg));
    return EnglishText(message);
}

// ---- Construction and observers ------------------------------------------------------------------

ConfigDocument::ConfigDocument(const BandWindow& band, std::size_t historyLimit) : m_historyLimit(historyLimit)
{
    // The band must be in place before the reset, since the adjustment defaults are loaded for it;
    // the saved image is taken after, so the fresh document matches it.
    m_state.band = band;
    ResetAllToDefaults(m_state);
    m_savedFile = FileImage(m_state.config, m_state.band);
}

void ConfigDocument::addObserver(ConfigObserver* observer)
{
    // Null pointers and observers already registered are ignored, so each observer is called at
    // most once per notification.
    if (observer != nullptr && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end()) {
        m_observers.push_back(observer);
    }
}

void ConfigDocument::removeObserver(ConfigObserver* observer)
{
    // Removing an observer that is not registered changes nothing.
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

template <typename Notify>
void ConfigDocument::notify(Notify&& call)
{
    // A copy, so that an observer may remove itself (or another) from inside its notification.
    const std::vector<ConfigObserver*> observers = m_observers;
    for (ConfigObserver* observer : observers) {
        // The live list is checked again for each observer, so one removed during this round is
        // skipped; one added during it is not called until the next notification.
        if (std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end()) call(*observer);
    }
}

// ---- Snapshots -------------------------------------------------------------------------------------

ConfigDocument::EditedRecords ConfigDocument::edited() const
{
    // These three records are what undo, redo and the modified flag deal with.
    return EditedRecords{m_state.config, m_state.band, m_state.lastProgrammed};
}

ConfigDocument::WatchedRecords ConfigDocument::watched() const
{
    // Adds the adjustment data and dealer buffer, which transfers and band changes may alter but
    // the history does not hold.
    return WatchedRecords{edited(), m_state.adjustment, m_state.dealerData};
}

bool ConfigDocument::unchangedSince(const EditedRecords& before) const
{
    // The configuration is compared byte by byte, band and time by their equality operators.
    return SameBytes(before.config, m_state.config) && before.band == m_state.band &&
           before.lastProgrammed == m_state.lastProgrammed;
}

void ConfigDocument::restore(const EditedRecords& records)
{
    m_state.config = records.config;
    m_state.band = records.band;
    m_state.lastProgrammed = records.lastProgrammed;
}

// ---- Announcing and recording ----------------------------------------------------------------------

void ConfigDocument::recordEdit(const EditedRecords& before, StepDescription description,
                                std::optional<ResetReason> reset)
{
    // A command that changed nothing leaves no trace: no notification, no step, and afterChange
    // does not run.
    if (unchangedSince(before)) return;
    // A reset replaces the detailed announcements with a single documentReset carrying the reason.
    if (reset) {
        notify([&](ConfigObserver& o) { o.documentReset(*reset); });
    } else {
        announceDifferences(before);
    }
    // Inside a group the group's step is recorded when the group ends.
    if (m_groupDepth == 0) pushStep(before, std::move(description));
    // Runs for grouped edits too, so the modified flag follows each edit inside a group.
    afterChange();
}

EditResult ConfigDocument::recordResult(const EditedRecords& before, StepDescription description,
                                        const EditResult& result)
{
    // Records first, then hands back the model's result unchanged.
    recordEdit(before, std::move(description));
    return result;
}

void ConfigDocument::pushStep(const EditedRecords& before, StepDescription description)
{
    // A new step drops every redo step, since they branch from a state the history no longer leads
    // to.
    m_redo.clear();
    // Beyond m_historyLimit the oldest steps are dropped: with a limit of 100 the 101st step
    // discards the first, and a limit of 0 keeps none.
    m_undo.push_back(HistoryStep{std::move(description), before});
    while (m_undo.size() > m_historyLimit) m_undo.pop_front();
    historyChanged();
}

void ConfigDocument::announceDifferences(const EditedRecords& before)
{
    const RadioConfig& a = before.config;
    const RadioConfig& b = m_state.config;

    // Channels are indexed by number, address book entries below by number minus one. A change in
    // whether a channel is in use counts even when its record bytes match, and observers get one
    // span from the first to the last differing channel.
    const auto channels = DifferingRange(1, kChannelCount, [&](int n) {
        return !SameBytes(a.channels[n], b.channels[n]) || IsChannelUsed(a, n) != IsChannelUsed(b, n);
    });
    if (channels) notify([&](ConfigObserver& o) { o.channelsChanged(channels->first, channels->second); });

    const auto entries = DifferingRange(1, kAddrBookEntryCount, [&](int n) {
        return !SameBytes(a.addrBook[n - 1], b.addrBook[n - 1]) || IsAddrBookEntryUsed(a, n) != IsAddrBookEntryUsed(b, n);
    });
    if (entries) notify([&](ConfigObserver& o) { o.addrBookChanged(entries->first, entries->second); });

    // Fields of width 0 are never compared; each differing field gets its own fieldChanged, as do
    // the DTMF codes below.
    for (const SettingField& field : SettingFields()) {
        if (field.width > 0 && !SameBytesAt(a, b, field.offset, field.width)) {
            notify([&](ConfigObserver& o) { o.fieldChanged(field.name); });
        }
    }
    for (const DtmfCodeField& field : DtmfCodeFields()) {
        if (!SameBytesAt(a, b, field.offset, sizeof(DtmfCode))) notify([&](ConfigObserver& o) { o.fieldChanged(field.name); });
    }
    // The passwords, serial number and firmware version are compared as whole fields and named by
    // their own field constants.
    const auto textField = [&](bool same, std::string_view name) {
        if (!same) notify([&](ConfigObserver& o) { o.fieldChanged(name); });
    };
    textField(a.RadioPassword == b.RadioPassword, kFieldRadioPassword);
    textField(a.NewRadioPassword == b.NewRadioPassword, kFieldNewRadioPassword);
    textField(a.SerialNumberText == b.SerialNumberText, kFieldSerialNumber);
    textField(a.settings.firmwareVersion == b.settings.firmwareVersion, kFieldFirmwareVersion);

    if (before.band != m_state.band) notify([](ConfigObserver& o) { o.bandChanged(); });
    if (before.lastProgrammed != m_state.lastProgrammed) notify([](ConfigObserver& o) { o.programmingTimeChanged(); });
}

void ConfigDocument::announceOwnRecords(const AdjustmentData& adjustment,
                                        const std::array<std::uint8_t, kDealerDataSize>& dealer)
{
    // Compares the given old values with the current ones; the transfer baseline then moves
    // forward so these changes are not later counted as the transfer's.
    if (!SameBytes(adjustment, m_state.adjustment)) notify([](ConfigObserver& o) { o.adjustmentChanged(); });
    if (dealer != m_state.dealerData) notify([](ConfigObserver& o) { o.dealerDataChanged(); });
    if (m_transfer) m_transfer->before = watched();
}

void ConfigDocument::afterChange()
{
    // A command run while a transfer is pending is not the transfer's doing.
    if (m_transfer) m_transfer->before = watched();
    updateModified();
}

void ConfigDocument::updateModified()
{
    // Compared against the image of the last save, open or new document, so returning to that
    // state clears the flag again.
    const bool modified = !SameBytes(FileImage(m_state.config, m_state.band), m_savedFile);
    // Observers hear only when the flag flips, not on every edit.
    if (modified == m_modified) return;
    m_modified = modified;
    notify([modified](ConfigObserver& o) { o.modifiedChanged(modified); });
}

void ConfigDocument::markSaved()
{
    // The current records become the saved image, so the flag becomes false; observers hear it
    // only if it was true.
    m_savedFile = FileImage(m_state.config, m_state.band);
    updateModified();
}

void ConfigDocument::historyChanged()
{
    notify([](ConfigObserver& o) { o.historyChanged(); });
}

// ---- Channel grid ----------------------------------------------------------------------------------

EditResult ConfigDocument::commitChannelText(int channel, ChannelColumn column, std::string_view text)
{
    const EditedRecords before = edited();
    // ChannelStep reads the records before and after, so an emptied RX frequency is named a clear
    // and anything else an edit.
    const EditResult result = CommitChannelText(m_state.config, channel, column, text, m_state.band);
    return recordResult(before, ChannelStep(before.config, m_state.config, channel), result);
}

EditResult ConfigDocument::commitChannelOption(int channel, ChannelColumn column, int index)
{
    const EditedRecords before = edited();
    const EditResult result = CommitChannelOption(m_state.config, channel, column, index);
    return recordResult(before, NumberStep(MessageId::StepEditChannel, channel), result);
}

EditResult ConfigDocument::commitChannelName(int channel, std::string_view utf8)
{
    const EditedRecords before = edited();
    const EditResult result = CommitChannelName(m_state.config, channel, utf8);
    return recordResult(before, NumberStep(MessageId::StepEditChannel, channel), result);
}

EditOutcome ConfigDocument::clearChannel(int channel)
{
    const EditedRecords before = edited();
    // The outcome comes from the model; if nothing changed, recordEdit leaves no step.
    const EditOutcome outcome = ClearChannel(m_state.config, channel);
    recordEdit(before, NumberStep(MessageId::StepClearChannel, channel));
    return outcome;
}

// ---- Settings pages --------------------------------------------------------------------------------

EditResult ConfigDocument::commitFieldIndex(const SettingField& field, std::optional<int> index)
{
    const EditedRecords before = edited();
    const EditResult result = CommitFieldIndex(m_state.config, field, index);
    return recordResult(before, FieldStep(field.labelRow), result);
}

EditResult ConfigDocument::commitFieldChecked(const SettingField& field, bool checked)
{
    const EditedRecords before = edited();
    const EditResult result = CommitFieldChecked(m_state.config, field, checked);
    return recordResult(before, FieldStep(field.labelRow), result);
}

EditResult ConfigDocument::commitDtmfCode(const DtmfCodeField& field, std::string_view text)
{
    const EditedRecords before = edited();
    const EditResult result = CommitDtmfCode(m_state.config, field, text);
    return recordResult(before, FieldStep(field.labelRow), result);
}

EditResult ConfigDocument::commitAddrBookName(int entry, std::string_view utf8)
{
    const EditedRecords before = edited();
    const EditResult result = CommitAddrBookName(m_state.config, entry, utf8);
    return recordResult(before, NumberStep(MessageId::StepEditAddrBook, entry), result);
}

EditResult ConfigDocument::commitAddrBookCode(int entry, std::string_view text)
{
    const EditedRecords before = edited();
    const EditResult result = CommitAddrBookCode(m_state.config, entry, text);
    return recordResult(before, NumberStep(MessageId::StepEditAddrBook, entry), result);
}

// ---- Passwords and serial number -------------------------------------------------------------------

EditResult ConfigDocument::commitPassword(std::array<std::uint8_t, 13> RadioConfig::*field, std::string_view utf8,
                                          int labelRow)
{
    // Text that does not convert to GBK is refused, the shown text falling back to what is stored;
    // this and the Unchanged return happen before any snapshot and never reach the history.
    const std::optional<std::string> gbk = Utf8ToGbk(utf8);
    auto& stored = m_state.config.*field;
    if (!gbk) return Outcome(EditOutcome::Rejected, DisplayNameUtf8(stored));
    if (*gbk == FieldText(stored)) return Outcome(EditOutcome::Unchanged, std::string(utf8));

    const EditedRecords before = edited();
    // SetFieldText may still refuse the text against kMaxPasswordBytes; the result is then
    // Rejected and no step is recorded.
    if (!SetFieldText(stored, *gbk, kMaxPasswordBytes)) return Outcome(EditOutcome::Rejected, DisplayNameUtf8(stored));
    return recordResult(before, FieldStep(labelRow), Outcome(EditOutcome::Stored, std::string(utf8)));
}

EditResult ConfigDocument::commitRadioPassword(std::string_view utf8)
{
    return commitPassword(&RadioConfig::RadioPassword, utf8, kLangRowPassword);
}

EditResult ConfigDocument::commitNewRadioPassword(std::string_view utf8)
{
    return commitPassword(&RadioConfig::NewRadioPassword, utf8, kLangRowNewPassword);
}

EditResult ConfigDocument::commitSerialNumber(std::string_view digits)
{
    auto& stored = m_state.config.SerialNumberText;
    // Only ASCII digits up to the field's size are taken; an empty text passes the check and
    // empties the field.
    const bool valid = digits.size() <= stored.size() &&
                       std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!valid) return Outcome(EditOutcome::Rejected, FieldText(stored));
    if (digits == FieldText(stored)) return Outcome(EditOutcome::Unchanged, std::string(digits));

    const EditedRecords before = edited();
    SetFieldText(stored, digits, stored.size());
    return recordResult(before, FieldStep(kLangRowSerialNumber), Outcome(EditOutcome::Stored, std::string(digits)));
}

EditResult ConfigDocument::stepSerialNumber(bool up)
{
    // Stepping goes through commitSerialNumber, so the stepped digits get the same check and the
    // same kind of step as typed ones.
    std::string digits = FieldText(m_state.config.SerialNumberText);
    StepSerialNumber(digits, up);
    return commitSerialNumber(digits);
}

// ---- Band limits -----------------------------------------------------------------------------------

EditOutcome ConfigDocument::changeBand(const BandWindow& band)
{
    // An equal band is Unchanged and an unusable one Rejected, both before anything is touched.
    if (band == m_state.band) return EditOutcome::Unchanged;
    if (!IsUsableBand(band)) return EditOutcome::Rejected;

    const WatchedRecords before = watched();
    m_state.band = band;
    // Every record is reset, adjustment data and dealer buffer included, so their old values come
    // from the watched snapshot taken above.
    ResetAllToDefaults(m_state);
    // Every record starts again from the new band's defaults: no step leads back across it, and
    // an open group restarts from here.
    m_undo.clear();
    m_redo.clear();
    // An open group's baseline moves to the reset state, so its later step cannot lead back across
    // the band change.
    m_group.records = edited();
    notify([](ConfigObserver& o) { o.documentReset(ResetReason::BandChange); });
    // The reset is announced first, then the adjustment and dealer notices; afterChange then moves
    // the transfer baseline and recomputes the modified flag.
    announceOwnRecords(before.adjustment, before.dealerData);
    historyChanged();
    afterChange();
    return EditOutcome::Stored;
}

// ---- Files -----------------------------------------------------------------------------------------

void ConfigDocument::newDocument()
{
    // The saved image is set before recording so the fresh defaults count as unmodified;
    // updateModified runs again because recordEdit returns early, without afterChange, when the
    // document already held the defaults.
    const EditedRecords before = edited();
    ResetConfigToDefaults(m_state.config, m_state.lastProgrammed);
    m_savedFile = FileImage(m_state.config, m_state.band);
    recordEdit(before, Step(MessageId::StepNew), ResetReason::New);
    updateModified();
}

FileResult ConfigDocument::open(const std::filesystem::path& path)
{
    const EditedRecords before = edited();
    FileResult result = LoadDataFile(path, m_state.config, m_state.band);
    // On failure the result is returned at once, with no step recorded and no saved image taken.
    if (!result.ok) return result;
    m_savedFile = FileImage(m_state.config, m_state.band);
    // The file name comes as UTF-8 char8_t text and is copied byte by byte into the literal step
    // argument.
    const auto name = path.filename().u8string();
    recordEdit(before, Step(MessageId::StepOpen, {DisplayText::Literal(std::string(name.begin(), name.end()))}),
               ResetReason::Open);
    updateModified();
    return result;
}

FileResult ConfigDocument::save(const std::filesystem::path& path)
{
    FileResult result = SaveDataFile(path, m_state.config, m_state.band);
    // Only a successful save moves the saved image; a failed one leaves the modified flag as it
    // was.
    if (result.ok) {
        // The band fields the save wrote belong to no page: nothing to announce, no step.
        if (m_transfer) m_transfer->before = watched();
        markSaved();
    }
    return result;
}

CsvImportReport ConfigDocument::importCsv(std::string_view text)
{
    const EditedRecords before = edited();
    // The whole import is one step announced as a reset; the report is returned even when nothing
    // changed.
    CsvImportReport report = ImportChirpCsv(text, m_state.band, m_state.config);
    recordEdit(before, Step(MessageId::StepImportCsv), ResetReason::CsvImport);
    return report;
}

// ---- Adjustment data -------------------------------------------------------------------------------

EditExitResult ConfigDocument::commitAdjustmentEdit(const NumericEdit& edit, std::string_view text)
{
    EditExitResult result{};
    // Adjustment edits are announced but never enter the undo history.
    changeAdjustment([&](AdjustmentData& adj) { result = ApplyEditExit(adj, edit, text); });
    return result;
}

void ConfigDocument::changeAdjustment(const std::function<void(AdjustmentData&)>& change)
{
    // The copy taken before the change is what announceOwnRecords compares; passing the current
    // dealer buffer means no dealer notice follows.
    const AdjustmentData before = m_state.adjustment;
    change(m_state.adjustment);
    announceOwnRecords(before, m_state.dealerData);
}

void ConfigDocument::newAdjustment()
{
    changeAdjustment([this](AdjustmentData& adj) { LoadAdjustmentDefaults(adj, m_state.band); });
}

FileResult ConfigDocument::openAdjustment(const std::filesystem::path& path)
{
    FileResult result;
    changeAdjustment([&](AdjustmentData& adj) { result = LoadAdjustmentFile(path, adj); });
    return result;
}

FileResult ConfigDocument::saveAdjustment(const std::filesystem::path& path) const
{
    return SaveAdjustmentFile(path, m_state.adjustment);
}

// ---- Transfers -------------------------------------------------------------------------------------

void ConfigDocument::transferStarting(TransferKind kind, bool read)
{
    // A new start replaces any pending transfer, taking the watched records at this moment as its
    // baseline.
    m_transfer = PendingTransfer{kind, read, watched()};
}

void ConfigDocument::transferEnded()
{
    // Without a pending transfer there is nothing to record.
    if (!m_transfer) return;
    const WatchedRecords before = m_transfer->before;
    // Only a configuration read is announced as a reset, other transfers by their differences;
    // every transfer step is described as a read.
    const bool configurationRead = m_transfer->kind == TransferKind::Config && m_transfer->read;
    recordEdit(before.edited, Step(MessageId::StepRead),
               configurationRead ? std::optional(ResetReason::Read) : std::nullopt);
    // Adjustment and dealer changes are announced after the edited records, against the transfer's
    // baseline.
    announceOwnRecords(before.adjustment, before.dealerData);
}

// ---- History ---------------------------------------------------------------------------------------

bool ConfigDocument::undo() { return canUndo() && travel(m_undo, m_redo); }

bool ConfigDocument::redo() { return canRedo() && travel(m_redo, m_undo); }

bool ConfigDocument::travel(std::deque<HistoryStep>& from, std::deque<HistoryStep>& to)
{
    // The step leaves its deque and the current records go onto the other under the same
    // description, so repeated undo and redo of one step alternate between the same two states.
    HistoryStep step = std::move(from.back());
    from.pop_back();
    const EditedRecords before = edited();
    restore(step.records);
    to.push_back(HistoryStep{std::move(step.description), before});
    // Differences are announced in detail even for a step that was recorded as a reset, such as an
    // open or a read.
    announceDifferences(before);
    historyChanged();
    // The saved image is not touched, so undoing back to the saved state clears the modified flag.
    afterChange();
    return true;
}

void ConfigDocument::beginGroup(StepDescription description)
{
    // Only the outermost begin takes a snapshot and description; nested groups join it.
    if (m_groupDepth++ > 0) return;
    m_group = HistoryStep{std::move(description), edited()};
    historyChanged();  // undo and redo are unavailable while the group is open
}

void ConfigDocument::endGroup()
{
    // An end without a begin is ignored, and only the end of the outermost group records.
    if (m_groupDepth == 0 || --m_groupDepth > 0) return;
    // A group that changed nothing pushes no step, but history observers still hear that undo and
    // redo are available again.
    if (!unchangedSince(m_group.records)) {
        pushStep(m_group.records, std::move(m_group.description));
    } else {
        historyChanged();
    }
}

}  // namespace rvnp4
