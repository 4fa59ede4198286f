// ConfigDocument: what observers hear after each kind of edit, undo and redo restoring the records
// byte for byte, the bounded history, grouped edits, the modified state, the file commands, the
// band change, and transfers that change records (a failed adjustment write included), driven
// through a real engine against the virtual radio.

#include "TransferEngineTestRig.h"

#include "link/ConfigDocument.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace rvnp4::test {
namespace {

// Gives the reset reason a readable name for the recorder's lines. "?" is reached only by a value
// outside the listed ones.
std::string ReasonName(ResetReason reason)
{
    switch (reason) {
    case ResetReason::New: return "New";
    case ResetReason::Open: return "Open";
    case ResetReason::Read: return "Read";
    case ResetReason::CsvImport: return "CsvImport";
    case ResetReason::BandChange: return "BandChange";
    }
    return "?";
}

// Everything an observer hears: content changes as lines, the modified state and history apart.
class Recorder final : public ConfigObserver {
public:
    // Ranges are recorded as "channels first..last", so a grouped edit of channels 2 and 9 can
    // read as one line "channels 2..9".
    void channelsChanged(int first, int last) override { range("channels", first, last); }
    void addrBookChanged(int first, int last) override { range("addrbook", first, last); }
    void fieldChanged(std::string_view name) override { changes.push_back("field " + std::string(name)); }
    void bandChanged() override { changes.emplace_back("band"); }
    void programmingTimeChanged() override { changes.emplace_back("time"); }
    void adjustmentChanged() override { changes.emplace_back("adjustment"); }
    void dealerDataChanged() override { changes.emplace_back("dealer"); }
    void documentReset(ResetReason reason) override { changes.push_back("reset " + ReasonName(reason)); }
    // Modified transitions and history notices are kept out of changes, so each case can compare
    // content notices alone.
    void modifiedChanged(bool now) override { modified.push_back(now); }
    void historyChanged() override { ++history; }

    // Called after a case's preparation, so that only what the edit under test causes is recorded.
    void clear()
    {
        changes.clear();
        modified.clear();
        history = 0;
    }

    std::vector<std::string> changes;
    std::vector<bool> modified;
    int history = 0;

private:
    void range(const char* what, int first, int last)
    {
        changes.push_back(std::string(what) + " " + std::to_string(first) + ".." + std::to_string(last));
    }
};

using Heard = std::vector<std::string>;

// On a name not found, a failure is recorded and the first field is returned, so the test goes on
// without dereferencing null.
const SettingField& Field(std::string_view name)
{
    const SettingField* field = FindSettingField(name);
    EXPECT_NE(field, nullptr) << name;
    return field != nullptr ? *field : SettingFields().front();
}

// The edited records as bytes: configuration, band window and programming time.
std::vector<std::uint8_t> EditedBytes(const ConfigDocument& doc)
{
    // Only the configuration, the band and the programming time go into the bytes. Adjustment and
    // dealer data are left out, because edits to them make no undo step.
    std::vector<std::uint8_t> bytes(sizeof(RadioConfig) + sizeof(BandWindow) + sizeof(ProgrammingTime));
    std::memcpy(bytes.data(), &doc.config(), sizeof(RadioConfig));
    std::memcpy(bytes.data() + sizeof(RadioConfig), &doc.band(), sizeof(BandWindow));
    std::memcpy(bytes.data() + sizeof(RadioConfig) + sizeof(BandWindow), &doc.lastProgrammed(), sizeof(ProgrammingTime));
    return bytes;
}

// The ASSERT only leaves this helper on failure; the calling test goes on, with the failure
// recorded.
void AddChannel(ConfigDocument& doc, int channel, const char* rx = "438.5")
{
    ASSERT_TRUE(doc.commitChannelText(channel, ChannelColumn::RxFreq, rx).changed()) << channel;
}

class ConfigDocumentTest : public ::testing::Test {
protected:
    // Every test on this fixture records what doc announces through heard, from the first edit on.
    void SetUp() override { doc.addObserver(&heard); }

    ConfigDocument doc;
    Recorder heard;
};

// ---- Observers ---------------------------------------------------------------------------------------

struct EditCase {
    const char* name;
    std::function<void(ConfigDocument&)> prepare;
    std::function<void(ConfigDocument&)> edit;
    Heard expected;
    bool undoStep;  // the edit is one step of the history
};

// An edit that stores nothing is silent and leaves no step: an equal option, a rejected tone, TX
// on an unused channel, an index out of range. An adjustment edit is heard but makes no step. A
// grouped paste sends one notice per cell but makes one step.
const EditCase kEdits[] = {
    {"first RX frequency fills the row", [](ConfigDocument&) {},
     [](ConfigDocument& d) { d.commitChannelText(7, ChannelColumn::RxFreq, "438.5"); }, {"channels 7..7"}, true},
    {"emptied RX frequency takes the channel out of use", [](ConfigDocument& d) { AddChannel(d, 7); },
     [](ConfigDocument& d) { d.commitChannelText(7, ChannelColumn::RxFreq, ""); }, {"channels 7..7"}, true},
    {"RX tone moves carrier squelch to CTC/DCS", [](ConfigDocument& d) { AddChannel(d, 3); },
     [](ConfigDocument& d) { d.commitChannelText(3, ChannelColumn::RxTone, "67.0"); }, {"channels 3..3"}, true},
    {"power option", [](ConfigDocument& d) { AddChannel(d, 12); },
     [](ConfigDocument& d) { d.commitChannelOption(12, ChannelColumn::Power, 0); }, {"channels 12..12"}, true},
    {"name", [](ConfigDocument& d) { AddChannel(d, 5); },
     [](ConfigDocument& d) { d.commitChannelName(5, "BASE"); }, {"channels 5..5"}, true},
    {"clear", [](ConfigDocument& d) { AddChannel(d, 99); }, [](ConfigDocument& d) { d.clearChannel(99); },
     {"channels 99..99"}, true},
    {"option equal to the stored one", [](ConfigDocument& d) { AddChannel(d, 12); },
     [](ConfigDocument& d) { d.commitChannelOption(12, ChannelColumn::Power, 1); }, {}, false},
    {"tone text the rules reject", [](ConfigDocument& d) { AddChannel(d, 3); },
     [](ConfigDocument& d) { d.commitChannelText(3, ChannelColumn::RxTone, "D999N"); }, {}, false},
    {"TX editor on a channel not in use", [](ConfigDocument&) {},
     [](ConfigDocument& d) { d.commitChannelText(4, ChannelColumn::TxFreq, "440"); }, {}, false},
    {"channels and entries outside their ranges", [](ConfigDocument&) {},
     [](ConfigDocument& d) {
         // Channels 0 and 100 and address book entries 0 and 17 lie outside the ranges. Channel 99
         // and entry 4 are used in range elsewhere in this list.
         d.commitChannelText(0, ChannelColumn::RxFreq, "438.5");
         d.commitChannelText(100, ChannelColumn::RxFreq, "438.5");
         d.commitChannelOption(-1, ChannelColumn::Power, 1);
         d.commitChannelName(100, "X");
         d.clearChannel(0);
         d.commitAddrBookName(17, "X");
         d.commitAddrBookName(0, "X");
     },
     {}, false},
    {"settings list", [](ConfigDocument&) {}, [](ConfigDocument& d) { d.commitFieldIndex(Field("cbSQL"), 2); },
     {"field cbSQL"}, true},
    {"list left without a selection", [](ConfigDocument&) {},
     [](ConfigDocument& d) { d.commitFieldIndex(Field("cbSQL"), std::nullopt); }, {}, false},
    {"check box", [](ConfigDocument&) {}, [](ConfigDocument& d) { d.commitFieldChecked(Field("cBeep"), false); },
     {"field cBeep"}, true},
    {"side key short press that clears the long press",
     [](ConfigDocument& d) {
         // The long press needs a value first, so the short press below has something to clear;
         // both fields are then heard in one step.
         d.commitFieldIndex(Field("cbKey_1_Short"), 0);
         d.commitFieldIndex(Field("cbKey_1_Long"), 1);
     },
     [](ConfigDocument& d) { d.commitFieldIndex(Field("cbKey_1_Short"), 1); },
     {"field cbKey_1_Short", "field cbKey_1_Long"}, true},
    {"DTMF code", [](ConfigDocument&) {},
     [](ConfigDocument& d) { d.commitDtmfCode(DtmfCodeFields().front(), "123A"); },
     {"field " + std::string(DtmfCodeFields().front().name)}, true},
    {"address book name", [](ConfigDocument&) {}, [](ConfigDocument& d) { d.commitAddrBookName(4, "Bob"); },
     {"addrbook 4..4"}, true},
    {"address book code of a free entry", [](ConfigDocument&) {},
     [](ConfigDocument& d) { d.commitAddrBookCode(4, "55"); }, {}, false},
    {"radio password", [](ConfigDocument&) {}, [](ConfigDocument& d) { d.commitRadioPassword("secret"); },
     {"field RadioPassword"}, true},
    {"password longer than 12 bytes", [](ConfigDocument&) {},
     [](ConfigDocument& d) { d.commitNewRadioPassword("1234567890123"); }, {}, false},
    {"serial number counted up", [](ConfigDocument& d) { d.commitSerialNumber("0999"); },
     [](ConfigDocument& d) { d.stepSerialNumber(true); }, {"field SerialNumberText"}, true},
    {"serial number that is no number", [](ConfigDocument&) {},
     [](ConfigDocument& d) { d.commitSerialNumber("12a"); }, {}, false},
    {"adjustment edit", [](ConfigDocument&) {},
     [](ConfigDocument& d) { d.commitAdjustmentEdit(*FindNumericEdit("eBatt_L0_Wait"), "77"); }, {"adjustment"},
     false},
    {"adjustment edit out of range", [](ConfigDocument&) {},
     [](ConfigDocument& d) { d.commitAdjustmentEdit(*FindNumericEdit("eBatt_L0_Wait"), "999"); }, {}, false},
    {"a paste of two cells as one group", [](ConfigDocument&) {},
     [](ConfigDocument& d) {
         // The group stays open until the end of the lambda's scope, so both commits close as one
         // undo step.
         EditGroup paste(d, StepDescription{MessageId::StepPaste, {}});
         d.commitChannelText(2, ChannelColumn::RxFreq, "433");
         d.commitChannelText(5, ChannelColumn::RxFreq, "434");
     },
     {"channels 2..2", "channels 5..5"}, true},
};

TEST_F(ConfigDocumentTest, ObserversHearExactlyWhatAnEditChanged)
{
    // Each case gets a fresh document, so no history or content carries from one case to the next.
    for (const EditCase& c : kEdits) {
        SCOPED_TRACE(c.name);
        ConfigDocument d;
        Recorder r;
        d.addObserver(&r);
        c.prepare(d);
        const std::size_t steps = d.undoCount();
        const auto bytesBefore = EditedBytes(d);
        r.clear();

        c.edit(d);

        EXPECT_EQ(r.changes, c.expected);
        EXPECT_EQ(d.undoCount(), steps + (c.undoStep ? 1 : 0));
        // Bytes are compared only for silent cases, to prove that an edit nobody heard also stored
        // nothing.
        if (c.expected.empty()) {
            EXPECT_EQ(EditedBytes(d), bytesBefore);
        }
    }
}

TEST_F(ConfigDocumentTest, UndoAndRedoRestoreTheRecordsByteForByteAndAnnounceWhatDiffers)
{
    struct Step {
        const char* name;
        std::function<void(ConfigDocument&)> edit;
        Heard heardOnUndo;
    };
    const Step steps[] = {
        {"new channel", [](ConfigDocument& d) { d.commitChannelText(7, ChannelColumn::RxFreq, "438.5"); },
         {"channels 7..7"}},
        {"RX tone", [](ConfigDocument& d) { d.commitChannelText(7, ChannelColumn::RxTone, "D023N"); },
         {"channels 7..7"}},
        {"setting", [](ConfigDocument& d) { d.commitFieldIndex(Field("cbTOT"), 3); }, {"field cbTOT"}},
        {"paste", [](ConfigDocument& d) {
             EditGroup paste(d, StepDescription{MessageId::StepPaste, {}});
             d.commitChannelText(2, ChannelColumn::RxFreq, "433");
             d.commitChannelText(9, ChannelColumn::RxFreq, "434");
         },
         {"channels 2..9"}},
        {"address book", [](ConfigDocument& d) { d.commitAddrBookName(3, "Ann"); }, {"addrbook 3..3"}},
        {"clear", [](ConfigDocument& d) { d.clearChannel(7); }, {"channels 7..7"}},
        {"password", [](ConfigDocument& d) { d.commitNewRadioPassword("1234"); }, {"field NewRadioPassword"}},
    };

    // states[i] holds the bytes before step i and states[i + 1] the bytes after it, so undo of
    // step i must give states[i].
    std::vector<std::vector<std::uint8_t>> states{EditedBytes(doc)};
    for (const Step& s : steps) {
        s.edit(doc);
        states.push_back(EditedBytes(doc));
        // Every step must change the bytes, or the undo checks below would pass without undoing
        // anything.
        ASSERT_NE(states.back(), states[states.size() - 2]) << s.name;
    }
    ASSERT_EQ(doc.undoCount(), std::size(steps));

    // Undo runs from the newest step back. On undo the grouped paste of channels 2 and 9 is
    // announced as the single range 2..9.
    for (std::size_t i = std::size(steps); i-- > 0;) {
        SCOPED_TRACE(std::string("undo ") + steps[i].name);
        heard.clear();
        ASSERT_TRUE(doc.undo());
        EXPECT_EQ(EditedBytes(doc), states[i]);
        EXPECT_EQ(heard.changes, steps[i].heardOnUndo);
    }
    // With every step undone the document matches its unsaved start, so it is not modified.
    EXPECT_FALSE(doc.undo());
    EXPECT_FALSE(doc.isModified());

    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(std::string("redo ") + steps[i].name);
        heard.clear();
        ASSERT_TRUE(doc.redo());
        EXPECT_EQ(EditedBytes(doc), states[i + 1]);
        // Redo announces the same records that undo announced for each step.
        EXPECT_EQ(heard.changes, steps[i].heardOnUndo);
    }
    EXPECT_FALSE(doc.redo());
}

TEST(ConfigDocumentHistory, KeepsTheNewestStepsAndANewEditDropsTheRedoSteps)
{
    // A history bound of 3 steps. Five channel edits then drop the two oldest steps.
    ConfigDocument doc(kDefaultBand, 3);
    std::vector<std::vector<std::uint8_t>> states{EditedBytes(doc)};
    for (int channel = 1; channel <= 5; ++channel) {
        AddChannel(doc, channel);
        states.push_back(EditedBytes(doc));
    }
    EXPECT_EQ(doc.undoCount(), 3U);

    // Undo until refused; only three steps are left, so the records come back to channels 1 and 2
    // in use, which is states[2].
    while (doc.undo()) {
    }
    EXPECT_EQ(EditedBytes(doc), states[2]);  // the two oldest steps were dropped
    EXPECT_EQ(doc.redoCount(), 3U);

    ASSERT_TRUE(doc.redo());
    EXPECT_EQ(EditedBytes(doc), states[3]);
    // A new edit after one redo drops the two remaining redo steps. Channel 3, restored by the
    // redo, stays in use, and channel 4 does not.
    AddChannel(doc, 10);
    EXPECT_FALSE(doc.canRedo());
    EXPECT_EQ(doc.redoCount(), 0U);
    EXPECT_TRUE(IsChannelUsed(doc.config(), 3));
    EXPECT_FALSE(IsChannelUsed(doc.config(), 4));
}

TEST_F(ConfigDocumentTest, NoUndoWhileAGroupIsOpenAndAnEmptyGroupLeavesNoStep)
{
    AddChannel(doc, 1);
    {
        // While the group is open undo is refused. The group's only commit stores nothing, so the
        // group leaves no step and the newest step is still the channel edit.
        EditGroup group(doc, StepDescription{MessageId::StepPaste, {}});
        EXPECT_FALSE(doc.canUndo());
        EXPECT_FALSE(doc.undo());
        doc.commitChannelOption(1, ChannelColumn::Power, 1);  // already high: nothing stored
    }
    EXPECT_EQ(doc.undoCount(), 1U);
    ASSERT_NE(doc.undoStep(), nullptr);
    EXPECT_EQ(doc.undoStep()->id, MessageId::StepEditChannel);
}

TEST_F(ConfigDocumentTest, ModifiedFollowsTheLastSavedFile)
{
    TempDir dir;
    EXPECT_FALSE(doc.isModified());

    // The modified state follows the history position against the last save. Observers hear only
    // transitions, six in this sequence.
    AddChannel(doc, 1);
    EXPECT_TRUE(doc.isModified());
    doc.undo();
    EXPECT_FALSE(doc.isModified());
    doc.redo();
    EXPECT_TRUE(doc.isModified());
    ASSERT_TRUE(doc.save(dir / "a.Tvd").ok);
    EXPECT_FALSE(doc.isModified());
    doc.undo();
    EXPECT_TRUE(doc.isModified());
    doc.redo();
    EXPECT_FALSE(doc.isModified());
    EXPECT_EQ(heard.modified, (std::vector<bool>{true, false, true, false, true, false}));

    // Undoing to before the save and making the same edit again gives the saved file again.
    doc.undo();
    AddChannel(doc, 1);
    EXPECT_FALSE(doc.isModified());

    // A save that fails leaves the state as it was.
    doc.commitFieldIndex(Field("cbSQL"), 1);
    // The directory does not exist, so the save fails and the edit above still counts as unsaved.
    EXPECT_FALSE(doc.save(dir / "missing" / "b.Tvd").ok);
    EXPECT_TRUE(doc.isModified());

    // A new document starts unmodified, whatever came before.
    doc.newDocument();
    EXPECT_FALSE(doc.isModified());
}

// ---- Files and band -------------------------------------------------------------------------------

TEST_F(ConfigDocumentTest, FileCommandsResetTheDocumentAndAreUndoable)
{
    TempDir dir;
    AddChannel(doc, 1);
    ASSERT_TRUE(doc.save(dir / "one.Tvd").ok);
    const auto saved = EditedBytes(doc);

    heard.clear();
    // File New resets the records as one step and announces only the reset, not each channel.
    doc.newDocument();
    EXPECT_EQ(heard.changes, Heard{"reset New"});
    EXPECT_FALSE(IsChannelUsed(doc.config(), 1));
    EXPECT_FALSE(doc.isModified());

    heard.clear();
    ASSERT_TRUE(doc.open(dir / "one.Tvd").ok);
    EXPECT_EQ(heard.changes, Heard{"reset Open"});
    EXPECT_EQ(EditedBytes(doc), saved);
    EXPECT_FALSE(doc.isModified());
    ASSERT_NE(doc.undoStep(), nullptr);
    EXPECT_EQ(StepEnglishText(*doc.undoStep()), "Open one.Tvd");

    // Undoing the open goes back to File New's records, which the open file does not hold.
    heard.clear();
    ASSERT_TRUE(doc.undo());
    EXPECT_EQ(heard.changes, Heard{"channels 1..1"});
    EXPECT_TRUE(doc.isModified());
    ASSERT_TRUE(doc.undo());  // File New
    EXPECT_EQ(EditedBytes(doc), saved);

    heard.clear();
    const std::size_t steps = doc.undoCount();
    // A missing file and a CSV text that is no channel list both fail. They announce nothing, add
    // no step and change no record.
    EXPECT_FALSE(doc.open(dir / "none.Tvd").ok);
    EXPECT_FALSE(doc.importCsv("not,a,channel,list\n").ok);
    EXPECT_TRUE(heard.changes.empty());
    EXPECT_EQ(doc.undoCount(), steps);
    EXPECT_EQ(EditedBytes(doc), saved);
}

TEST_F(ConfigDocumentTest, ACsvImportIsOneStepThatUndoRestores)
{
    AddChannel(doc, 1);
    // The source keeps channel 1 and gains channel 20 at 446 MHz, so the import brings 2 channels
    // and undo announces only channel 20, the one that differs.
    RadioConfig source = doc.config();
    InitNewChannel(source.channels[20], 446'000'000);
    SetChannelUsed(source, 20, true);
    const std::string csv = ExportChirpCsv(source);
    const auto before = EditedBytes(doc);

    heard.clear();
    const CsvImportReport report = doc.importCsv(csv);
    ASSERT_TRUE(report.ok);
    EXPECT_EQ(report.channelsImported, 2);
    EXPECT_EQ(heard.changes, Heard{"reset CsvImport"});
    EXPECT_TRUE(IsChannelUsed(doc.config(), 20));
    ASSERT_NE(doc.undoStep(), nullptr);
    EXPECT_EQ(doc.undoStep()->id, MessageId::StepImportCsv);

    heard.clear();
    ASSERT_TRUE(doc.undo());
    EXPECT_EQ(EditedBytes(doc), before);
    EXPECT_EQ(heard.changes, Heard{"channels 20..20"});
}

TEST_F(ConfigDocumentTest, BandChangeResetsEveryRecordAndClearsTheHistory)
{
    const BandWindow vhf{136'000'000, 174'000'000};
    struct BandCase {
        const char* name;
        BandWindow band;
        EditOutcome outcome;
    };
    // None of these three calls changes anything: the band is unchanged, or the lower limit is not
    // below the upper one, or no radio covers 100 to 480 MHz. So they announce nothing and keep
    // the one undo step.
    const BandCase cases[] = {
        {"the current band", kDefaultBand, EditOutcome::Unchanged},
        {"lower limit not below the upper", {480'000'000, 400'000'000}, EditOutcome::Rejected},
        {"a band no radio covers", {100'000'000, 480'000'000}, EditOutcome::Rejected},
    };
    AddChannel(doc, 1);
    const auto before = EditedBytes(doc);
    for (const BandCase& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        EXPECT_EQ(doc.changeBand(c.band), c.outcome);
        EXPECT_TRUE(heard.changes.empty());
        EXPECT_EQ(EditedBytes(doc), before);
        EXPECT_EQ(doc.undoCount(), 1U);
    }

    // The adjustment is changed first, so the comparison below shows that the band change replaced
    // it with the new band's defaults.
    doc.changeAdjustment([](AdjustmentData& adj) { adj.lcdContrast = 3; });
    heard.clear();
    // A stored band change resets every record, announces the reset and then the adjustment, and
    // clears the history, so nothing can be undone.
    EXPECT_EQ(doc.changeBand(vhf), EditOutcome::Stored);
    EXPECT_EQ(heard.changes, (Heard{"reset BandChange", "adjustment"}));
    EXPECT_EQ(doc.band(), vhf);
    EXPECT_FALSE(IsChannelUsed(doc.config(), 1));
    EXPECT_FALSE(doc.canUndo());
    AdjustmentData defaults{};
    LoadAdjustmentDefaults(defaults, vhf);
    EXPECT_EQ(std::memcmp(&defaults, &doc.adjustment(), sizeof defaults), 0);
}

// ---- Step texts ---------------------------------------------------------------------------------------

TEST_F(ConfigDocumentTest, StepsReadInTheCurrentLanguage)
{
    // A second language object, set to simplified Chinese, reads the same steps as the English
    // text.
    TAppLang simplified("C");
    simplified.fSetLangType(TLangType::Simplified);
    struct TextCase {
        const char* name;
        std::function<void(ConfigDocument&)> edit;
        const char* english;
        const char* chinese;
    };
    const TextCase cases[] = {
        {"channel edit", [](ConfigDocument& d) { AddChannel(d, 5); }, "Edit channel 5", "编辑信道 5"},
        {"emptied RX frequency",
         [](ConfigDocument& d) {
             AddChannel(d, 7);
             d.commitChannelText(7, ChannelColumn::RxFreq, "");
         },
         "Clear channel 7", "清除信道 7"},
        {"setting", [](ConfigDocument& d) { d.commitFieldIndex(Field("cbSQL"), 1); }, "Change SQL", "更改静噪等级"},
        {"address book", [](ConfigDocument& d) { d.commitAddrBookName(2, "X"); }, "Edit address book entry 2",
         "编辑通讯录第 2 条"},
        {"password", [](ConfigDocument& d) { d.commitRadioPassword("pw"); }, "Change Password", "更改密码"},
    };
    // A fresh document per case, so the newest undo step is the one the case made.
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigDocument d;
        c.edit(d);
        ASSERT_NE(d.undoStep(), nullptr);
        EXPECT_EQ(StepEnglishText(*d.undoStep()), c.english);
        EXPECT_EQ(StepText(simplified, *d.undoStep()), c.chinese);
    }
}

// ---- Transfers ------------------------------------------------------------------------------------------

// The document's AppState on a virtual cable to a virtual radio; the host wrapped by the announcer.
class DocumentRig {
public:
    // Automatic search is off and port 1 is chosen, so the engine opens the directory's device 1,
    // where the virtual radio is attached. Timers go to the engine, and local time is fixed at
    // kStamp so lastProgrammed is predictable.
    DocumentRig()
    {
        doc.ports().AutoSeachPort = false;
        doc.ports().selectedPort = 1;
        clock.setTimerHandler([this](LinkTimer t) { engine.onTimer(t); });
        engine.setLocalTimeSource([] { return kStamp; });
        port.addDevice(directory.devicePath(1), &radio);
        doc.addObserver(&heard);
    }

    // The document is told of the transfer before the engine starts. Virtual time then runs until
    // the engine stops, at most 10 minutes, plus 100 ms for timers due just after. No outcome
    // counts as Closed.
    TransferOutcome run(TransferKind kind, bool read)
    {
        host.clear();
        doc.transferStarting(kind, read);
        engine.setTransfer(kind, read);
        engine.start();
        clock.runUntil([this] { return !engine.isRunning(); }, std::chrono::minutes(10));
        clock.runFor(100ms);
        return engine.lastOutcome().value_or(TransferOutcome::Closed);
    }

    // Members are built in declaration order, so the engine, built from doc, port, clock,
    // announcer and directory, must stay the last one.
    ConfigDocument doc;
    Recorder heard;
    VirtualRadio radio{RadioVariant::S};
    VirtualClock clock;
    VirtualSerialPort port{clock};
    PortDirectory directory;
    HostLog host{clock};
    TransferAnnouncer announcer{doc, host};
    TransferEngine engine{doc.transferState(), port, clock, announcer, directory};
};

// The radio gets channel 1 (438.5 MHz) from a write; the document then holds it no longer.
void ProgramOneChannel(DocumentRig& rig)
{
    // Afterwards the radio holds channel 1 and the document does not, so a read visibly changes
    // the document.
    AddChannel(rig.doc, 1);
    ASSERT_EQ(rig.run(TransferKind::Config, false), TransferOutcome::Success);
    rig.doc.clearChannel(1);
}

struct TransferCase {
    const char* name;
    TransferKind kind;
    bool read;
    std::function<void(DocumentRig&)> prepare;
    TransferOutcome outcome;
    Heard expected;
    bool undoStep;
    // By default a case checks nothing more.
    std::function<void(const ConfigDocument&)> check = [](const ConfigDocument&) {};
};

// The derived byte of the adjustment edit below: a write's first step copies it into the battery table.
void ExpectBatteryTableUpToDate(const ConfigDocument& doc) { EXPECT_EQ(doc.adjustment().battTable[0], 77); }

// Requests the radio answers before going silent: the handshake and the two password-area reads,
// so that a transfer fails right after its data stage has begun.
constexpr std::size_t kThroughPasswordStage = 3;

// A read is one step announced as a reset, and a read that fails changes nothing. A write changes
// no record. An adjustment or write-all that fails after the data stage began still keeps the
// derived battery byte and announces it. Status, customer and serial reads announce their records;
// only the serial read adds a step.
const TransferCase kTransfers[] = {
    {"configuration read", TransferKind::Config, true, ProgramOneChannel,
     TransferOutcome::Success, {"reset Read"}, true},
    {"configuration read that fails", TransferKind::Config, true,
     [](DocumentRig& rig) {
         ProgramOneChannel(rig);
         // The radio stops answering after 10 requests, so the read fails partway and must leave
         // the records as they were.
         rig.radio.faults().silentAfterRequests = 10;
     },
     TransferOutcome::CommunicationFalse, {}, false},
    {"configuration write", TransferKind::Config, false, [](DocumentRig& rig) { AddChannel(rig.doc, 1); },
     TransferOutcome::Success, {}, false},
    {"adjustment write that fails after the block was built", TransferKind::Adjustment, false,
     [](DocumentRig& rig) {
         rig.doc.commitAdjustmentEdit(*FindNumericEdit("eBatt_L0_Wait"), "77");
         rig.radio.faults().silentAfterRequests = kThroughPasswordStage;
     },
     TransferOutcome::CommunicationFalse, {"adjustment"}, false, ExpectBatteryTableUpToDate},
    {"write-all that fails after the block was built", TransferKind::AllWrite, false,
     [](DocumentRig& rig) {
         rig.doc.commitAdjustmentEdit(*FindNumericEdit("eBatt_L0_Wait"), "77");
         rig.radio.faults().silentAfterRequests = kThroughPasswordStage;
     },
     TransferOutcome::CommunicationFalse, {"adjustment"}, false, ExpectBatteryTableUpToDate},
    {"adjustment write that fails before its data stage", TransferKind::Adjustment, false,
     [](DocumentRig& rig) {
         rig.doc.commitAdjustmentEdit(*FindNumericEdit("eBatt_L0_Wait"), "77");
         // Only the first request is answered, so the transfer fails before the battery byte is
         // derived and the table keeps its old value.
         rig.radio.faults().silentAfterRequests = 1;
     },
     TransferOutcome::CommunicationFalse, {}, false,
     [](const ConfigDocument& d) { EXPECT_NE(d.adjustment().battTable[0], 77); }},
    {"transceiver status", TransferKind::Status, true,
     [](DocumentRig& rig) { rig.radio.setStatus({0x81, 0x40, 0x22, 0xA8, 0, 0x80, 0x35, 0, 0x2C, 1, 2}); },
     TransferOutcome::Success, {"adjustment"}, false},
    {"customer read", TransferKind::CustomerRead, true,
     [](DocumentRig& rig) { rig.radio.setCustomerText("ACME"); }, TransferOutcome::Success, {"dealer"}, false},
    {"serial number read", TransferKind::SerialNumber, true,
     [](DocumentRig& rig) { rig.radio.setSerialNumber("20240517"); }, TransferOutcome::Success,
     {"field SerialNumberText"}, true},
};

TEST(ConfigDocumentTransfer, TheEndAnnouncesWhatTheTransferChanged)
{
    for (const TransferCase& c : kTransfers) {
        SCOPED_TRACE(c.name);
        DocumentRig rig;
        c.prepare(rig);
        const std::size_t steps = rig.doc.undoCount();
        const bool modified = rig.doc.isModified();
        const auto configuration = EditedBytes(rig.doc);
        rig.heard.clear();

        EXPECT_EQ(rig.run(c.kind, c.read), c.outcome);

        EXPECT_EQ(rig.heard.changes, c.expected);
        // Every transfer, failed or not, reports exactly one end to the host.
        EXPECT_EQ(rig.host.ends.size(), 1U);
        c.check(rig.doc);
        if (c.outcome != TransferOutcome::Success) {
            EXPECT_EQ(EditedBytes(rig.doc), configuration);
        }
        EXPECT_EQ(rig.doc.undoCount(), steps + (c.undoStep ? 1 : 0));
        // A transfer without a step must leave the modified state as it was.
        if (!c.undoStep) {
            EXPECT_EQ(rig.doc.isModified(), modified);
        }
    }
}

TEST(ConfigDocumentTransfer, AConfigurationReadIsOneStepThatUndoTakesBack)
{
    DocumentRig rig;
    ConfigDocument& doc = rig.doc;
    Recorder& heard = rig.heard;
    ProgramOneChannel(rig);
    // Channel 50 exists only in the document, so the read's replacing of the records shows as
    // channel 50 going out of use.
    AddChannel(doc, 50);
    const auto before = EditedBytes(doc);

    ASSERT_EQ(rig.run(TransferKind::Config, true), TransferOutcome::Success);
    EXPECT_TRUE(IsChannelUsed(doc.config(), 1));
    EXPECT_FALSE(IsChannelUsed(doc.config(), 50));
    EXPECT_EQ(doc.lastProgrammed(), kStamp);
    ASSERT_NE(doc.undoStep(), nullptr);
    EXPECT_EQ(StepEnglishText(*doc.undoStep()), "Read from radio");

    heard.clear();
    ASSERT_TRUE(doc.undo());
    EXPECT_EQ(EditedBytes(doc), before);
    // Undo announces the changed channel range 1 to 50 as one line, plus the programming time,
    // which the read had set to kStamp.
    EXPECT_EQ(heard.changes, (Heard{"channels 1..50", "time"}));
}

}  // namespace
}  // namespace rvnp4::test
