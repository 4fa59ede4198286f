#pragma once
// ConfigDocument: the one door to the records the user edits. It owns the application's AppState
// and with it the configuration, the band window, the last programming time, the adjustment data,
// the serial number (a field of the configuration) and the dealer data. The desktop's pages and
// dialogs and the command line change these records only through its commands; each command runs
// the editing rule of the model (ChannelEdit, SettingsFields, DtmfFields, AdjustmentFields,
// DataFile, ChirpCsv), returns what that rule returned, tells the observers exactly what changed,
// keeps the undo history and the modified state. A transfer borrows the AppState (transferState());
// the engine's plans write it as before, and the document, told when a transfer starts and ends,
// compares the records and announces what the transfer changed, a failed one included.
//
// It lives in src/link because it owns AppState, the records a transfer changes; it is part of
// the core library, so the desktop and the command line use the same class.
//
// History. An undo step holds a snapshot of the edited records (configuration, band window,
// programming time: about 9 KB), so undo and redo restore them byte for byte; the history keeps
// the newest kDefaultHistoryLimit steps, and a new step clears the redo steps. File New, Open,
// a successful read from the radio and a CSV import are undoable steps like any edit. A band
// change is not: it resets every record, the adjustment data included, behind the user's
// confirmation, and clears the history. The adjustment data and the dealer data are owned and
// announced, but kept out of the history: they describe the radio on the bench (a status read
// changes them many times a session), and undoing a channel edit must never bring back an old
// calibration.
//
// Modified state: whether the data file the current records make (configuration with the band
// window) differs from the one last opened or saved, or from File New's; undoing back to it clears
// the state again.

#include "factory/AdjustmentFields.h"
#include "link/AppState.h"
#include "link/PasswordBlock.h"
#include "link/TransferHost.h"
#include "link/TransferKind.h"
#include "model/AppLang.h"
#include "model/ChannelEdit.h"
#include "model/ChirpCsv.h"
#include "model/DtmfFields.h"
#include "model/EditResult.h"
#include "model/MessageId.h"
#include "model/RadioConfig.h"
#include "model/RecordFile.h"
#include "model/SettingsFields.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rvnp4 {

// Why every edited record may have changed at once.
enum class ResetReason : std::uint8_t {
    New,         // File New
    Open,        // a data file was opened
    Read,        // a configuration was read from the radio
    CsvImport,   // a channel list was imported
    BandChange,  // the band limits changed: every record is back at its defaults
};

// What an undo step did, for the Edit menu: a message of the language table whose arguments are
// literals (a channel number, a file name) or rows of the table (a setting's label), so that the
// step reads "Edit channel 5" or "编辑信道 5" in whatever language is current when it is shown.
struct StepDescription {
    MessageId id = MessageId::StepEditChannel;
    std::vector<DisplayText> args;

    friend bool operator==(const StepDescription&, const StepDescription&) = default;
};

// The step's text in the language's type, as UTF-8; StepEnglishText for the command line.
std::string StepText(const TAppLang& lang, const StepDescription& step);
std::string StepEnglishText(const StepDescription& step);

// The names fieldChanged gives for the record's texts that no settings control edits.
inline constexpr std::string_view kFieldRadioPassword = "RadioPassword";
inline constexpr std::string_view kFieldNewRadioPassword = "NewRadioPassword";
inline constexpr std::string_view kFieldSerialNumber = "SerialNumberText";
inline constexpr std::string_view kFieldFirmwareVersion = "firmwareVersion";

// What a view hears. Every notification comes after the records are consistent again, so an
// observer may read anything; it must not edit the document from inside a notification. An
// observer hears only real changes: a commit that stores nothing notifies nothing.
class ConfigObserver {
public:
    virtual ~ConfigObserver() = default;

    // Channels first..last (1..99) may differ; every channel outside the range is as it was.
    virtual void channelsChanged(int /*first*/, int /*last*/) {}
    // Address-book entries first..last (1..16).
    virtual void addrBookChanged(int /*first*/, int /*last*/) {}
    // The stored value of one control: a SettingField or DtmfCodeField name, or kField... above.
    virtual void fieldChanged(std::string_view /*name*/) {}
    virtual void bandChanged() {}
    virtual void programmingTimeChanged() {}
    virtual void adjustmentChanged() {}
    virtual void dealerDataChanged() {}
    // The configuration, the band window and the programming time may all have changed: reload
    // every page. Changes of the adjustment and dealer data still come as their own notifications.
    virtual void documentReset(ResetReason /*reason*/) {}
    virtual void modifiedChanged(bool /*modified*/) {}
    // The undo or redo steps changed (the Edit menu's texts and enabled states).
    virtual void historyChanged() {}
};

class ConfigDocument {
public:
    static constexpr std::size_t kDefaultHistoryLimit = 100;

    // The start-up state: the band window as the configuration file gives it, then
    // ResetAllToDefaults. Unmodified, with an empty history. A limit of 0 keeps no history.
    explicit ConfigDocument(const BandWindow& band = kDefaultBand, std::size_t historyLimit = kDefaultHistoryLimit);
    ConfigDocument(const ConfigDocument&) = delete;
    ConfigDocument& operator=(const ConfigDocument&) = delete;

    // Observers are not owned; one added twice hears everything once.
    void addObserver(ConfigObserver* observer);
    void removeObserver(ConfigObserver* observer);

    // ---- The records -------------------------------------------------------------------------
    const AppState& state() const { return m_state; }
    const RadioConfig& config() const { return m_state.config; }
    const BandWindow& band() const { return m_state.band; }
    const ProgrammingTime& lastProgrammed() const { return m_state.lastProgrammed; }
    const AdjustmentData& adjustment() const { return m_state.adjustment; }
    // The port settings belong to the configuration file and the port dialog, not to the
    // document: they have no history and no notification.
    PortSettings& ports() { return m_state.ports; }

    // ---- Channel grid ------------------------------------------------------------------------
    // The text editors (RX, TX, RX tone, TX tone), the option lists, the name, and taking a
    // channel out of use: the rules of ChannelEdit.h, with the current band window.
    EditResult commitChannelText(int channel, ChannelColumn column, std::string_view text);
    EditResult commitChannelOption(int channel, ChannelColumn column, int index);
    EditResult commitChannelName(int channel, std::string_view utf8);
    EditOutcome clearChannel(int channel);

    // ---- Settings pages ----------------------------------------------------------------------
    EditResult commitFieldIndex(const SettingField& field, std::optional<int> index);
    EditResult commitFieldChecked(const SettingField& field, bool checked);
    EditResult commitDtmfCode(const DtmfCodeField& field, std::string_view text);
    EditResult commitAddrBookName(int entry, std::string_view utf8);
    EditResult commitAddrBookCode(int entry, std::string_view text);

    // ---- Passwords and serial number ---------------------------------------------------------
    // The password the user gives for the radio, and the one to set on it: UTF-8, stored as at
    // most 12 GBK bytes; a text GBK cannot hold or that is too long is rejected. An empty text
    // clears the password.
    EditResult commitRadioPassword(std::string_view utf8);
    EditResult commitNewRadioPassword(std::string_view utf8);
    // The serial-number text: up to 8 decimal digits (empty clears it); anything else is rejected.
    EditResult commitSerialNumber(std::string_view digits);
    // Counts the serial number up or down by one, keeping its length ("0999" up gives "1000").
    EditResult stepSerialNumber(bool up);

    // ---- Band limits -------------------------------------------------------------------------
    // The band dialog's OK: a band equal to the current one changes nothing (Unchanged); a band
    // whose lower limit is not below the upper, or that no radio covers, is refused (Rejected);
    // any other becomes the band window and ResetAllToDefaults runs (Stored). The caller asks
    // "Clear all data ?" first and writes the configuration file after.
    EditOutcome changeBand(const BandWindow& band);

    // ---- Files -------------------------------------------------------------------------------
    // File New: the File New defaults; the band window stays. Not modified afterwards.
    void newDocument();
    // A data file replaces the configuration and the band window; on failure nothing changes.
    FileResult open(const std::filesystem::path& path);
    // Stores the band window into the record and writes the data file; on success the document
    // is no longer modified.
    FileResult save(const std::filesystem::path& path);
    // Replaces the channel table with a CHIRP CSV channel list (ChirpCsv.h); on a fatal error
    // nothing changes. One undo step.
    CsvImportReport importCsv(std::string_view text);

    // ---- Adjustment data (no history) --------------------------------------------------------
    // A numeric edit of the adjustment dialog leaving its control (AdjustmentFields.h).
    EditExitResult commitAdjustmentEdit(const NumericEdit& edit, std::string_view text);
    // A change of the dialog's other controls (check boxes, lists, up-downs): `change` edits the
    // record; whatever it changed is announced.
    void changeAdjustment(const std::function<void(AdjustmentData&)>& change);
    // The adjustment dialog's New: the defaults of the current band.
    void newAdjustment();
    FileResult openAdjustment(const std::filesystem::path& path);
    FileResult saveAdjustment(const std::filesystem::path& path) const;

    // ---- Transfers ---------------------------------------------------------------------------
    // The records the transfer engine borrows. Only the engine writes through this reference,
    // and only between transferStarting() and transferEnded().
    AppState& transferState() { return m_state; }
    // Before the engine's start(): remembers the records as they are.
    void transferStarting(TransferKind kind, bool read);
    // When the engine has reported its end (onEnded) and again after a success's finishing work
    // (onFinished); TransferAnnouncer does both. Announces what the transfer changed since the
    // start or the previous call: a configuration read resets the document and is an undo step;
    // a serial-number read is an undo step too; adjustment and dealer data changes are announced
    // as such, also after a failed adjustment write or write-all, whose first step has already
    // brought the adjustment data's derived bytes up to date.
    void transferEnded();

    // ---- History -----------------------------------------------------------------------------
    bool canUndo() const { return m_groupDepth == 0 && !m_undo.empty(); }
    bool canRedo() const { return m_groupDepth == 0 && !m_redo.empty(); }
    // The step undo() or redo() would take back or do again; nullptr when there is none.
    const StepDescription* undoStep() const { return m_undo.empty() ? nullptr : &m_undo.back().description; }
    const StepDescription* redoStep() const { return m_redo.empty() ? nullptr : &m_redo.back().description; }
    std::size_t undoCount() const { return m_undo.size(); }
    std::size_t redoCount() const { return m_redo.size(); }
    // False when there is no step, or while a group is open.
    bool undo();
    bool redo();

    // Everything committed between beginGroup and the matching endGroup is one step (a paste of
    // many cells, a batch setting); observers hear each edit as it happens. Groups nest; the
    // outermost description counts. EditGroup below closes the group on every path.
    void beginGroup(StepDescription description);
    void endGroup();

    // ---- Modified state ----------------------------------------------------------------------
    bool isModified() const { return m_modified; }

private:
    // The records an undo step restores.
    struct EditedRecords {
        RadioConfig config;
        BandWindow band;
        ProgrammingTime lastProgrammed;
    };
    struct HistoryStep {
        StepDescription description;
        EditedRecords records;  // what undo (or redo) returns to
    };
    // Everything a transfer may change that the document announces.
    struct WatchedRecords {
        EditedRecords edited;
        AdjustmentData adjustment;
        std::array<std::uint8_t, kDealerDataSize> dealerData;
    };
    struct PendingTransfer {
        TransferKind kind;
        bool read;
        WatchedRecords before;
    };

    EditedRecords edited() const;
    bool unchangedSince(const EditedRecords& before) const;
    WatchedRecords watched() const;
    void restore(const EditedRecords& records);

    // After a command changed the edited records from `before`: announces the change (a reset, or
    // exactly what differs) and records the undo step. Nothing when nothing changed.
    void recordEdit(const EditedRecords& before, StepDescription description,
                    std::optional<ResetReason> reset = std::nullopt);
    EditResult recordResult(const EditedRecords& before, StepDescription description, const EditResult& result);
    void pushStep(const EditedRecords& before, StepDescription description);
    // Undo or redo: returns to the newest step of `from` and files the records left behind in `to`.
    bool travel(std::deque<HistoryStep>& from, std::deque<HistoryStep>& to);
    void announceDifferences(const EditedRecords& before);
    void announceOwnRecords(const AdjustmentData& adjustment, const std::array<std::uint8_t, kDealerDataSize>& dealer);
    void afterChange();
    void updateModified();
    void markSaved();
    void historyChanged();
    EditResult commitPassword(std::array<std::uint8_t, 13> RadioConfig::*field, std::string_view utf8, int labelRow);

    template <typename Notify>
    void notify(Notify&& call);

    AppState m_state;
    std::vector<ConfigObserver*> m_observers;

    std::size_t m_historyLimit;
    std::deque<HistoryStep> m_undo;
    std::deque<HistoryStep> m_redo;
    int m_groupDepth = 0;
    HistoryStep m_group{};  // the open group's description and the records before it

    RadioConfig m_savedFile{};  // the data file last opened, saved or made by File New
    bool m_modified = false;

    std::optional<PendingTransfer> m_transfer;
};

// Opens a group of edits for its lifetime (see ConfigDocument::beginGroup).
class EditGroup {
public:
    EditGroup(ConfigDocument& document, StepDescription description) : m_document(document)
    {
        m_document.beginGroup(std::move(description));
    }
    ~EditGroup() { m_document.endGroup(); }
    EditGroup(const EditGroup&) = delete;
    EditGroup& operator=(const EditGroup&) = delete;

private:
    ConfigDocument& m_document;
};

// The host a transfer reports to, wrapped so that the document announces the transfer's changes:
// at the end (before the wrapped host shows it) and after a success's finishing work.
class TransferAnnouncer final : public TransferHost {
public:
    TransferAnnouncer(ConfigDocument& document, TransferHost& shown) : m_document(document), m_shown(shown) {}

    void onProgress(int percent) override { m_shown.onProgress(percent); }
    void onEnded(const TransferEnd& end) override
    {
        m_document.transferEnded();
        m_shown.onEnded(end);
    }
    void onFinished() override
    {
        m_document.transferEnded();
        m_shown.onFinished();
    }

private:
    ConfigDocument& m_document;
    TransferHost& m_shown;
};

}  // namespace rvnp4
