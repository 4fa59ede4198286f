// The channel page driven as a user drives it: mouse presses and keys on StringGrid1 open the
// in-place editors, typed text goes through their key filters, and every way of leaving an editor
// commits it once through the document; undo and redo over the Edit menu's keys; copy, paste and
// delete of grid cells as tab-separated text; the tone warning label; a data file saved after
// editing through the widgets holds exactly the bytes the same edits give in the core.

#include "GuiTestSupport.h"
#include "PageTestWindow.h"

#include "link/ChannelClipboard.h"
#include "ui/ChannelGridView.h"
#include "ui/ChannelPage.h"
#include "ui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

using namespace rvnp4;
using namespace rvnp4::ui;
using rvnp4::test::DialogAnswerer;

namespace {

// Copies the configuration's object bytes, padding included, so two document states compare byte
// for byte. The undo test depends on this to show that three undos return to exactly the starting
// bytes, not just to equal field values.
std::vector<std::uint8_t> Bytes(const RadioConfig& cfg)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&cfg);
    return {bytes, bytes + sizeof cfg};
}

}  // namespace

// Each private slot is one Qt Test case. init and cleanup run around every case, so each case
// starts from a freshly built window and a fresh document.
class ChannelPageTest : public QObject {
    Q_OBJECT

private:
    // Owns the running window for one case. m_window only borrows from it, so it is valid from
    // init until cleanup resets m_started.
    std::unique_ptr<rvnp4::test::PageTestWindow> m_started;
    TForm1* m_window = nullptr;

    std::filesystem::path path(const char* name) const { return m_started->path(name); }
    TForm1& window() { return *m_window; }
    // Read afresh on each call, so an assertion always sees the document after the latest commit
    // rather than a stale copy.
    const RadioConfig& config() { return m_window->document().config(); }
    // Found by object name on every call, so the helpers below keep working even if the grid is
    // rebuilt.
    ChannelGridView* grid() { return m_window->findChild<ChannelGridView*>("StringGrid1"); }
    QAction* action(const char* name) { return m_window->findChild<QAction*>(name); }
    template <typename T>
    T* editor(const char* name)
    {
        // Editors are looked up as children of the grid by object name. This lets a case tell
        // which kind of editor a press or key opened, for example "ComboBox1" for a tone cell and
        // "cbChInfor_Pow" for power.
        return grid()->findChild<T*>(name);
    }

    QPoint cellCentre(int channel, ChannelColumn column)
    {
        // Channels and ChannelColumn values count from one, and model rows and columns from zero.
        // Channel 1 in the RxFreq column is therefore model index (0, RxFreq - 1). Scrolling first
        // keeps the cell on screen, so a press on channel 20 lands inside the viewport.
        const QModelIndex index = grid()->model()->index(channel - 1, static_cast<int>(column) - 1);
        grid()->scrollTo(index);
        return grid()->visualRect(index).center();
    }
    void pressCell(int channel, ChannelColumn column)
    {
        // The click goes to the viewport because item views take mouse events there, in viewport
        // coordinates.
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cellCentre(channel, column));
    }
    // Opens the cell's editor with a press, replaces its text and presses Enter.
    void typeIntoCell(int channel, ChannelColumn column, const QString& text)
    {
        pressCell(channel, column);
        QLineEdit* line = currentLineEdit();
        QVERIFY(line != nullptr);
        // Select-all followed by Backspace empties the editor before typing, so the text replaces
        // the old value instead of extending it. An empty text therefore commits an empty cell.
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Backspace);
        QTest::keyClicks(line, text);
        enter(line);
    }
    // Enter in an editor: it commits and closes once the event loop has run.
    void enter(QWidget* editorWidget)
    {
        QTest::keyClick(editorWidget, Qt::Key_Return);
        // QTRY_VERIFY keeps running the event loop, up to its timeout, until no editor is open. A
        // plain check right after the key would still see the editor.
        QTRY_VERIFY(grid()->openEditor() == nullptr);
    }
    QLineEdit* currentLineEdit()
    {
        QWidget* open = grid()->openEditor();
        // An editable combo box keeps its text in an embedded line edit, which is returned here.
        // Any other open widget that is not a QLineEdit gives null.
        if (auto* list = qobject_cast<QComboBox*>(open); list != nullptr) return list->lineEdit();
        return qobject_cast<QLineEdit*>(open);
    }
    QString cellText(int channel, ChannelColumn column)
    {
        // Reads the model's display data, which is the formatted text the grid shows (for example
        // "438.50000"), not the stored number.
        return grid()->model()->index(channel - 1, static_cast<int>(column) - 1).data().toString();
    }

private slots:
    void init()
    {
        m_started = std::make_unique<rvnp4::test::PageTestWindow>();
        m_window = &m_started->window();
        // If the window did not become active, the case stops here, before any key or click could
        // go to the wrong window.
        QVERIFY(m_started->active());
    }
    // Destroys the window after each case, so no edit or open editor carries over into the next
    // case.
    void cleanup() { m_started.reset(); }

    void shouldCreateTheChannelWhenRxIsTyped()
    {
        // channels[] is indexed by the channel number shown in the grid, so grid row 0 is
        // channels[1]. Typing only RX puts the channel into use, TX gets the same 438,500,000 Hz,
        // and the other cells show their defaults.
        typeIntoCell(1, ChannelColumn::RxFreq, "438.5");
        QVERIFY(IsChannelUsed(config(), 1));
        QCOMPARE(config().channels[1].rxFreq.get(), 438'500'000U);
        QCOMPARE(config().channels[1].txFreq.get(), 438'500'000U);
        QCOMPARE(cellText(1, ChannelColumn::TxFreq), QString("438.50000"));
        QCOMPARE(cellText(1, ChannelColumn::Power), QString("High"));
        QCOMPARE(cellText(1, ChannelColumn::RxTone), QString("Off"));
    }

    void shouldFilterAndLimitWhatIsTyped_data()
    {
        // Each row gives the keys typed, the text the key filter leaves in the editor, and the
        // value in Hz stored on commit. "500" stays "500" while typing and is clamped to
        // 480,000,000 only on commit. "438.1250001" is cut to nine characters, "438.12500".
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<uint>("stored");
        QTest::newRow("letters discarded") << "4a3b8.5" << "438.5" << 438'500'000U;
        QTest::newRow("second point removed") << "438.5.25" << "438.525" << 438'525'000U;
        QTest::newRow("tenth character removed") << "438.1250001" << "438.12500" << 438'125'000U;
        QTest::newRow("clamped into the band") << "500" << "500" << 480'000'000U;
        QTest::newRow("snapped to the raster") << "438.5031" << "438.5031" << 438'500'000U;
    }
    void shouldFilterAndLimitWhatIsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(uint, stored);
        // Channel 3 is unused at the start, so the editor opens empty and the typed keys make the
        // whole value. The object name confirms that the RX cell opens the frequency editor.
        pressCell(3, ChannelColumn::RxFreq);
        QLineEdit* line = currentLineEdit();
        QVERIFY(line != nullptr);
        QCOMPARE(line->objectName(), QString("Edit_ChFreq"));
        QTest::keyClicks(line, typed);
        QCOMPARE(line->text(), shown);
        enter(line);
        QCOMPARE(config().channels[3].rxFreq.get(), stored);
    }

    void shouldOpenNothingOnTheTxCellOfAnEmptyRow()
    {
        // On an unused channel the TX and Power cells open nothing, and neither does a digit typed
        // on the grid. The test expects only the RX cell to start a channel, and the channel to
        // stay out of use.
        pressCell(5, ChannelColumn::TxFreq);
        QVERIFY(grid()->openEditor() == nullptr);
        pressCell(5, ChannelColumn::Power);
        QVERIFY(grid()->openEditor() == nullptr);
        QTest::keyClick(grid(), Qt::Key_4);
        QVERIFY(grid()->openEditor() == nullptr);
        QVERIFY(!IsChannelUsed(config(), 5));
    }

    void shouldStartTheEditorWithTheTypedDigit()
    {
        // Model index (6, 0) is channel 7 in the RX column. The digit typed on the grid becomes
        // the editor's first character, so "4" followed by "39.0125" stores 439,012,500 Hz.
        grid()->setCurrentIndex(grid()->model()->index(6, 0));
        grid()->setFocus();
        QTest::keyClick(grid(), Qt::Key_4);
        QLineEdit* line = currentLineEdit();
        QVERIFY(line != nullptr);
        QCOMPARE(line->text(), QString("4"));
        QTest::keyClicks(line, "39.0125");
        enter(line);
        QCOMPARE(config().channels[7].rxFreq.get(), 439'012'500U);
        // Any character opens the tone editor of a channel in use.
        grid()->setCurrentIndex(grid()->model()->index(6, 2));
        // A letter, not only a digit, opens the tone editor, because channel 7 is now in use.
        QTest::keyClick(grid(), Qt::Key_D);
        QVERIFY(editor<QComboBox>("ComboBox1") != nullptr);
    }

    void shouldShowTheNonstandardLabelBesideTheToneEditorAndHideIt()
    {
        typeIntoCell(2, ChannelColumn::RxFreq, "438.5");
        auto* label = window().findChild<QLabel*>("sTiShi_0");
        QVERIFY(!label->isVisible());
        pressCell(2, ChannelColumn::RxTone);
        auto* list = editor<QComboBox>("ComboBox1");
        QVERIFY(list != nullptr);
        // The tone list holds 261 entries. The test expects "67.5x" to commit as rxToneCode 675,
        // that is 67.5 with one decimal kept, and the label to appear afterwards.
        QCOMPARE(list->count(), 261);
        // The editor's position is taken while the editor is still open, because Enter closes it.
        // The label is expected 50 pixels right of it and 20 pixels below, in the label parent's
        // coordinates.
        const QPoint editorAt = list->mapTo(label->parentWidget(), QPoint(0, 0));
        list->lineEdit()->selectAll();
        QTest::keyClicks(list->lineEdit(), "67.5x");
        enter(list->lineEdit());
        QCOMPARE(config().channels[2].rxToneCode.get(), 675);
        QCOMPARE(static_cast<int>(config().channels[2].squelchMode()), 2);
        QVERIFY(label->isVisible());
        QCOMPARE(label->pos(), editorAt + QPoint(50, 20));
        pressCell(4, ChannelColumn::RxFreq);  // a press on the grid hides it
        QVERIFY(!label->isVisible());
        // Closes the editor that the press on channel 4's RX cell opened, so that typeIntoCell
        // starts with no editor open.
        grid()->commitEditor();
        typeIntoCell(2, ChannelColumn::TxTone, "d023n");
        // Lower-case "d023n" is shown upper-case, and this tone leaves the label hidden.
        QCOMPARE(cellText(2, ChannelColumn::TxTone), QString("D023N"));
        QVERIFY(!label->isVisible());
    }

    void shouldStoreTheOptionListsChoice()
    {
        typeIntoCell(2, ChannelColumn::RxFreq, "438.5");
        pressCell(2, ChannelColumn::Power);
        auto* list = editor<QComboBox>("cbChInfor_Pow");
        QVERIFY(list != nullptr);
        QCOMPARE(list->currentText(), QString("High"));
        // Up from "High" selects "Low". The option list's order decides which neighbour a key
        // reaches.
        QTest::keyClick(list, Qt::Key_Up);
        enter(list);
        QCOMPARE(cellText(2, ChannelColumn::Power), QString("Low"));
        pressCell(2, ChannelColumn::BusyLock);
        list = editor<QComboBox>("cbChInfor_BusyFit");
        QTest::keyClick(list, Qt::Key_Down);
        // Pressing another cell of the same row commits the open BusyLock list with its Down
        // choice, then opens the Scan list.
        pressCell(2, ChannelColumn::Scan);  // leaving commits too
        QCOMPARE(cellText(2, ChannelColumn::BusyLock), QString("CAT"));
        QVERIFY(editor<QComboBox>("cbChInfor_SCN") != nullptr);
    }

    void shouldKeepTheStoredFrequencyForATextThatIsNoNumber()
    {
        typeIntoCell(2, ChannelColumn::RxFreq, "438.5");
        pressCell(2, ChannelColumn::RxFreq);
        QLineEdit* line = currentLineEdit();
        // The pasted text contains a non-ASCII digit, so it is not a number. After Enter the test
        // expects the previous 438,500,000 Hz and its formatted text, not a cleared cell.
        QApplication::clipboard()->setText(QString::fromUtf8("43８.5"));
        line->selectAll();
        QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
        enter(line);
        QCOMPARE(config().channels[2].rxFreq.get(), 438'500'000U);
        QCOMPARE(cellText(2, ChannelColumn::RxFreq), QString("438.50000"));
    }

    void shouldCommitAnOpenEditorOnEveryWayOut_data()
    {
        QTest::addColumn<QString>("way");
        // One data row per way of leaving an open editor, each named by its way, so a failure
        // reports which path lost the commit.
        for (const char* way : {"Enter", "click elsewhere", "Ctrl+R", "language switch", "closing"}) QTest::newRow(way) << way;
    }
    void shouldCommitAnOpenEditorOnEveryWayOut()
    {
        QFETCH(QString, way);
        const std::filesystem::path saved = path("closed.Tvd");
        // The file prompt is replaced, so the save that the "closing" row's OK answer starts
        // writes closed.Tvd without a file dialog.
        window().setDataFilePrompt([&](QWidget*, const TAppLang&, bool) { return QString::fromStdString(saved.string()); });
        pressCell(9, ChannelColumn::RxFreq);
        QLineEdit* line = currentLineEdit();
        // 446.00625 MHz is expected to store as 446,006,250 Hz on every path below.
        QTest::keyClicks(line, "446.00625");
        std::unique_ptr<DialogAnswerer> answers;
        if (way == "Enter") {
            enter(line);
        } else if (way == "click elsewhere") {
            QTest::mouseClick(window().findChild<QLabel*>("sFreqBand"), Qt::LeftButton);
            // The click on a label, then a press on unused channel 20's TX cell, which opens
            // nothing, must still commit and close channel 9's editor.
            pressCell(20, ChannelColumn::TxFreq);
        } else if (way == "Ctrl+R") {
            // The answerer is made before the key because the shortcut opens a modal dialog, whose
            // nested event loop runs the answerer's timer. Cancel is clicked, so only the commit
            // remains to check.
            answers = std::make_unique<DialogAnswerer>(QStringList{"CancelBtn"});
            QTest::keyClick(line, Qt::Key_R, Qt::ControlModifier);
        } else if (way == "language switch") {
            action("MenuLanguage_Chs")->trigger();
        } else {
            answers = std::make_unique<DialogAnswerer>(QStringList{"OKBtn"});
            // OK on the close prompt saves through the replaced prompt. The window object still
            // exists, owned by m_started, so the checks after this branch still run on it.
            window().close();
            QVERIFY(answers->allAnswered());
            RadioConfig file{};
            // Reads the saved file straight into a RadioConfig, so the committed frequency is
            // checked in the written bytes, not only in memory.
            std::ifstream(saved, std::ios::binary).read(reinterpret_cast<char*>(&file), sizeof file);
            QCOMPARE(file.channels[9].rxFreq.get(), 446'006'250U);
        }
        QVERIFY(grid()->openEditor() == nullptr);
        QCOMPARE(config().channels[9].rxFreq.get(), 446'006'250U);
        // Exactly one undo step. An editor committed twice along the way, for example once on
        // focus loss and once on close, would give two.
        QCOMPARE(window().document().undoCount(), std::size_t{1});
    }

    void shouldUndoThreeEditsToTheBytesAndRedoThem()
    {
        QAction* undo = action("MenuEdit_Undo");
        QVERIFY(!undo->isEnabled());
        // Bytes taken before any edit. Undoing all three steps must bring back exactly these.
        const auto before = Bytes(config());
        typeIntoCell(1, ChannelColumn::RxFreq, "438.5");
        typeIntoCell(1, ChannelColumn::TxFreq, "430");
        typeIntoCell(1, ChannelColumn::RxTone, "D023N");
        const auto after = Bytes(config());
        QVERIFY(undo->isEnabled());
        // The undo action's text names the most recent step, here an edit of channel 1.
        QCOMPARE(undo->text(), QString("Undo Edit channel 1"));
        grid()->setFocus();
        // Three Ctrl+Z presses undo the three typed edits one by one. Afterwards undo is disabled
        // again and channel 1 is out of use, so its RX cell shows nothing.
        for (int i = 0; i < 3; ++i) QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(Bytes(config()) == before);
        QVERIFY(!undo->isEnabled());
        QCOMPARE(cellText(1, ChannelColumn::RxFreq), QString());
        // Redo is reached by both Ctrl+Y and Ctrl+Shift+Z. Three redos restore the bytes after the
        // edits and leave redo disabled.
        QTest::keyClick(grid(), Qt::Key_Y, Qt::ControlModifier);
        QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(grid(), Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(Bytes(config()) == after);
        QVERIFY(!action("MenuEdit_Redo")->isEnabled());
        QCOMPARE(cellText(1, ChannelColumn::RxTone), QString("D023N"));
    }

    void shouldPasteCopiedRowsAsTheSameChannels()
    {
        typeIntoCell(1, ChannelColumn::RxFreq, "438.5");
        typeIntoCell(2, ChannelColumn::RxFreq, "439.0125");
        typeIntoCell(2, ChannelColumn::RxTone, "67.5");
        typeIntoCell(3, ChannelColumn::RxFreq, "440");
        QHeaderView* rows = grid()->verticalHeader();
        // Clicking 5 pixels inside row 0's header section selects the whole row. A shift-click on
        // row 2 extends the selection to channels 1 to 3.
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, QPoint(5, rows->sectionViewportPosition(0) + 5));
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(5, rows->sectionViewportPosition(2) + 5));
        grid()->setFocus();
        QTest::keyClick(grid(), Qt::Key_C, Qt::ControlModifier);
        // Three copied rows give three lines, each ending in '\n'.
        QCOMPARE(QApplication::clipboard()->text().count('\n'), 3);
        // Scrolls so that row 9's header section, which is channel 10, is on screen before it is
        // clicked.
        grid()->scrollTo(grid()->model()->index(9, 0));
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, QPoint(5, rows->sectionViewportPosition(9) + 5));
        QTest::keyClick(grid(), Qt::Key_V, Qt::ControlModifier);
        for (int i = 0; i < 3; ++i) {
            QVERIFY(IsChannelUsed(config(), 10 + i));
            // Each pasted record must equal its source record in every byte, so channels 1 to 3
            // land on 10 to 12 unchanged.
            QVERIFY(std::memcmp(&config().channels[1 + i], &config().channels[10 + i], sizeof(ChannelRecord)) == 0);
        }
        QCOMPARE(window().document().undoStep()->id, MessageId::StepPaste);
        // Delete on the selected rows takes them out of use, in one step.
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(5, rows->sectionViewportPosition(11) + 5));
        QTest::keyClick(grid(), Qt::Key_Delete);
        QVERIFY(!IsChannelUsed(config(), 10) && !IsChannelUsed(config(), 12));
        QCOMPARE(window().document().undoStep()->id, MessageId::StepDelete);
    }

    void shouldClampAPastedFrequencyAndReportIt()
    {
        typeIntoCell(4, ChannelColumn::RxFreq, "438.5");
        // One row: the first field goes to RX and the second to TX. "500" is clamped and "abc" is
        // refused, so TX keeps its 438,500,000 Hz.
        QApplication::clipboard()->setText("500\tabc\n");
        grid()->setCurrentIndex(grid()->model()->index(3, 0));
        grid()->setFocus();
        // Made before Ctrl+V because the paste reports its changes in a modal dialog, which OK
        // dismisses. The report's label texts are then checked line by line.
        DialogAnswerer answers({"OKBtn"});
        QTest::keyClick(grid(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(config().channels[4].rxFreq.get(), 480'000'000U);
        QCOMPARE(config().channels[4].txFreq.get(), 438'500'000U);
        QVERIFY(answers.allAnswered());
        const QString report = answers.seen().join('\n');
        QVERIFY2(report.contains("Channel 4, RX Freq.: 500 was stored as 480.00000"), qPrintable(report));
        QVERIFY2(report.contains("Channel 4, TX Freq.: abc was not taken"), qPrintable(report));
    }

    void shouldSaveTheBytesTheSameEditsGiveInTheCore()
    {
        typeIntoCell(1, ChannelColumn::RxFreq, "438.5");
        typeIntoCell(1, ChannelColumn::TxTone, "88.5");
        typeIntoCell(2, ChannelColumn::RxFreq, "145");
        // An empty text is committed to TX through the widget, and the same is done on the core
        // document below.
        typeIntoCell(2, ChannelColumn::TxFreq, "");
        pressCell(2, ChannelColumn::Bandwidth);
        // The test expects Up on the bandwidth list to choose option 0, the option the core commit
        // below uses.
        QTest::keyClick(editor<QComboBox>("cbChInfor_Bandwidth"), Qt::Key_Up);
        enter(editor<QComboBox>("cbChInfor_Bandwidth"));
        const std::filesystem::path file = path("edited.Tvd");
        window().setDataFilePrompt([&](QWidget*, const TAppLang&, bool) { return QString::fromStdString(file.string()); });
        action("MenuFile_Save")->trigger();

        // A document with no window, given the same commits in the same order. Its saved file is
        // the reference the widget-driven save must match byte for byte.
        ConfigDocument expected;
        expected.commitChannelText(1, ChannelColumn::RxFreq, "438.5");
        expected.commitChannelText(1, ChannelColumn::TxTone, "88.5");
        expected.commitChannelText(2, ChannelColumn::RxFreq, "145");
        expected.commitChannelText(2, ChannelColumn::TxFreq, "");
        expected.commitChannelOption(2, ChannelColumn::Bandwidth, 0);
        const std::filesystem::path reference = path("reference.Tvd");
        QVERIFY(expected.save(reference).ok);
        std::ifstream a(file, std::ios::binary), b(reference, std::ios::binary);
        const std::string saved{std::istreambuf_iterator<char>(a), {}};
        const std::string wanted{std::istreambuf_iterator<char>(b), {}};
        // The saved file must be exactly one RadioConfig long, so equal contents cannot hide a
        // short or padded file.
        QCOMPARE(saved.size(), sizeof(RadioConfig));
        QVERIFY(saved == wanted);
    }

    // A benchmark, run on request (RVNP4_BENCH=1): a paste of 99 rows into the grid, and a language
    // switch (the window's ApplyLanguageTexts) with all 99 channels in use; the median of a few runs.
    void benchmarkPasteAndLanguageRefresh()
    {
        if (qEnvironmentVariableIsEmpty("RVNP4_BENCH")) QSKIP("a benchmark: set RVNP4_BENCH=1");
        QString rows;
        for (int channel = 1; channel <= 99; ++channel) {
            // Channel 1 gets 400.50000 and 401.50000 MHz, and channel 99 gets 449.50000 and
            // 450.50000 MHz. All of them fall inside the 400–480 MHz band shown by default.
            rows += QString("%1\t%2\t67.0\tD023N\tLow\tNarrow\tDEL\tCAT\n")
                        .arg(400.0 + channel * 0.5, 0, 'f', 5)
                        .arg(401.0 + channel * 0.5, 0, 'f', 5);
        }
        // Takes the times by value and sorts the copy. With 7 runs the median is index 3. Dividing
        // microseconds by 1000 gives milliseconds.
        auto median = [](std::vector<qint64> times) {
            std::sort(times.begin(), times.end());
            return static_cast<double>(times[times.size() / 2]) / 1000.0;
        };
        std::vector<qint64> paste, refresh;
        for (int run = 0; run < 7; ++run) {
            // Reset on every run, so each paste fills 99 unused channels instead of overwriting
            // the previous run's rows.
            window().document().newDocument();
            QApplication::clipboard()->setText(rows);
            grid()->setCurrentIndex(grid()->model()->index(0, 0));
            grid()->setFocus();
            QElapsedTimer timer;
            timer.start();
            action("MenuEdit_Paste")->trigger();
            // Runs queued events so work the paste posts is included in the timing.
            QCoreApplication::processEvents();
            paste.push_back(timer.nsecsElapsed() / 1000);
            QVERIFY(IsChannelUsed(config(), 99));
            timer.restart();
            // Alternating between two languages makes every run a real change of language.
            action(run % 2 == 0 ? "MenuLanguage_Chs" : "MenuLanguage_En")->trigger();  // ApplyLanguageTexts
            QCoreApplication::processEvents();
            refresh.push_back(timer.nsecsElapsed() / 1000);
        }
        qInfo("paste of 99 rows: %.2f ms; ApplyLanguageTexts with 99 channels: %.2f ms", median(paste), median(refresh));
    }

    // Screenshots, taken on request (RVNP4_SHOTS=folder, best under Xvfb): each page in each
    // language with 99 channels, and the channel grid with each kind of editor open.
    void screenshotsOfEveryPage()
    {
        const QString folder = qEnvironmentVariable("RVNP4_SHOTS");
        if (folder.isEmpty()) QSKIP("screenshots: set RVNP4_SHOTS to a folder");
        QString rows;
        for (int channel = 1; channel <= 99; ++channel) {
            // Channels divisible by 3 get a 67.5 tone and the rest 88.5. Even channels are Low and
            // odd channels High, so each grid page shows both values.
            rows += QString("%1\t%2\t%3\tD023N\t%4\tWide\tADD\tOFF\n")
                        .arg(400.0 + channel * 0.5, 0, 'f', 5)
                        .arg(401.0 + channel * 0.5, 0, 'f', 5)
                        .arg(channel % 3 == 0 ? "67.5" : "88.5")
                        .arg(channel % 2 == 0 ? "Low" : "High");
        }
        QApplication::clipboard()->setText(rows);
        grid()->setCurrentIndex(grid()->model()->index(0, 0));
        action("MenuEdit_Paste")->trigger();
        auto* pages = window().findChild<QTabWidget*>("PageControl_Home");
        const char* languages[] = {"MenuLanguage_En", "MenuLanguage_Chs", "MenuLanguage_Cht"};
        for (const char* language : languages) {
            action(language)->trigger();
            for (int page = 0; page < pages->count(); ++page) {
                pages->setCurrentIndex(page);
                // A short wait lets the page paint before grab() captures it.
                QTest::qWait(50);
                window().grab().save(QString("%1/%2-page%3.png").arg(folder, language).arg(page));
            }
            pages->setCurrentIndex(1);
            auto* area = window().findChild<QWidget*>("DtmfArea");
            // The DTMF area is shown only for its screenshot and hidden again before the
            // channel-page shots.
            area->show();
            QTest::qWait(50);
            window().grab().save(QString("%1/%2-dtmf.png").arg(folder, language));
            area->hide();
            pages->setCurrentIndex(0);
            grid()->scrollToTop();
            const struct {
                ChannelColumn column;
                const char* name;
            } editors[] = {{ChannelColumn::RxFreq, "freq"}, {ChannelColumn::RxTone, "tone"}, {ChannelColumn::Power, "power"},
                           {ChannelColumn::Bandwidth, "bandwidth"}, {ChannelColumn::Scan, "scan"}, {ChannelColumn::BusyLock, "busy"}};
            for (const auto& e : editors) {
                pressCell(3, e.column);
                QTest::qWait(50);
                window().grab().save(QString("%1/%2-editor-%3.png").arg(folder, language, e.name));
            }
            // Closes the last editor opened in the loop above before the next press.
            grid()->commitEditor();
            // Channel 3 got a 67.5 tone from the pasted rows (3 % 3 == 0), the tone that showed
            // the label in the earlier case. Enter commits it for the label's screenshot.
            pressCell(3, ChannelColumn::RxTone);
            enter(grid()->openEditor());
            QTest::qWait(50);
            window().grab().save(QString("%1/%2-nonstandard.png").arg(folder, language));
        }
    }
};

// QTEST_MAIN creates the QApplication the widgets need and runs every private slot as a case.
QTEST_MAIN(ChannelPageTest)
#include "ChannelPageTest.moc"
