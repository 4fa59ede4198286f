// The factory adjustment dialog through its controls: the edit rules of each family, New with its
// confirmation, the squelch-offset columns of the band, the up-downs, lists and check boxes, and
// adjustment files saved, reopened, short and missing. Also the time it takes to open.

#include "DialogTestRig.h"

#include "dialogs/AdjustmentDialog.h"
#include "dialogs/UpDown.h"
#include "factory/AdjustmentControls.h"
#include "factory/AdjustmentFields.h"
#include "model/ByteOrder.h"
#include "ui/LangUi.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <fstream>
#include <vector>

using namespace rvnp4;
using namespace rvnp4::ui;
using rvnp4::test::DialogRig;
using rvnp4::test::ModalAnswerer;

namespace {

// Drives TAdjustmentDlg through its widgets inside a DialogRig, which supplies the document, the
// language and the tools. Each test finds controls by object name, types or clicks through QTest
// and the rig's helpers, and then checks both the widget's text and the value stored in the rig's
// AdjustmentData. Tests move focus to another edit with test::Leave before reading the document,
// because edits and lists store their value when they are left. Warnings and confirmations are
// answered by a ModalAnswerer, created before the action that raises them. File dialogs are
// replaced through setFilePrompt with PromptWith. Bytes copies the record so that a before and
// after pair can be compared.
std::vector<std::uint8_t> Bytes(const AdjustmentData& adj)
{
    const auto bytes = RecordBytes(adj);
    return {bytes.begin(), bytes.end()};
}

// Returns nullptr when no child has that object name; the first test checks this for every numeric
// edit.
QLineEdit* Edit(QDialog& dialog, const char* name) { return dialog.findChild<QLineEdit*>(name); }

// Answers the file dialogs of Open and Save with one path.
DataFilePrompt PromptWith(const std::filesystem::path& path)
{
    // Ignores the parent, the language and the flag, so Open and Save both get the same path.
    return [path](QWidget*, const TAppLang&, bool) { return QString::fromStdString(path.string()); };
}

}  // namespace

// Each slot builds a fresh rig and dialog, so no state carries over between tests apart from the
// application font.
class AdjustmentDialogTest : public QObject {
    Q_OBJECT

private slots:
    void shouldHaveTheFixedSizeAndEveryControlOfTheTablesLoaded()
    {
        DialogRig rig;
        TAdjustmentDlg dialog(rig.tools());
        QVERIFY(test::ShowActive(dialog));
        // Equal minimum and maximum sizes mean the dialog cannot be resized.
        QCOMPARE(dialog.size(), QSize(957, 572));
        QVERIFY(dialog.minimumSize() == dialog.maximumSize());
        const AdjustmentData& adj = rig.document.adjustment();
        for (const NumericEdit& e : NumericEdits()) {
            QLineEdit* edit = Edit(dialog, e.name.data());
            QVERIFY2(edit != nullptr, e.name.data());
            // Every numeric edit must show exactly the value read from the document through its
            // descriptor.
            QCOMPARE(edit->text(), QString::number(ReadEditValue(adj, e)));
        }
        for (const AdjustmentControl& c : AdjustmentControls()) {
            QVERIFY2(dialog.findChild<QWidget*>(QString::fromStdString(c.name)) != nullptr, c.name.c_str());
        }
        // Spot checks of the default record: 50 for the wide deviation, 440 for point 1, contrast
        // index 40 and the 13MHz crystal.
        QCOMPARE(Edit(dialog, "ePinPian_W")->text(), QString("50"));
        QCOMPARE(Edit(dialog, "eFreq_1")->text(), QString("440"));
        QCOMPARE(dialog.findChild<QComboBox*>("cbLcdContrast")->currentIndex(), 40);
        QCOMPARE(dialog.findChild<QComboBox*>("cb1846Xtal")->currentText(), QString("13MHz"));
        QVERIFY(dialog.findChild<QCheckBox*>("cPkdet_dten")->isChecked());
    }

    void shouldShowTheVisibleControlsAndKeepTheHiddenOnesOutOfSight_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("visible");
        for (const char* shown : {"eFreq_0", "eFreq_4_H", "eFreq_2_L", "ePinPian_W", "eDcsPinPian_W", "eSQL_L9",
                                  "eVOX_L1", "eBatt_L0_Tx", "eMicGain", "ePga", "eNoise_th_nar", "eModu_th",
                                  "eNoise2_th", "cModu_dten", "sOffset", "sNoise_cmp2", "cb1846Xtal", "cb1846Vol_1",
                                  "cb1846Vol_8", "cbLcdContrast", "udSQ_offset_0", "bNew", "Read1846Status"}) {
            QTest::newRow(shown) << shown << true;
        }
        for (const char* hidden : {"eFreq_0_M", "eFreq_3_Tune", "eFreq_4_RSSI", "eDtmfFuDu_W", "e1750FuDu_N",
                                   "ePinPian_N_Spe_2", "eCtcPinPian_N", "eBatt_L2_Tx", "eBatt_High", "eXtal_PP",
                                   "eMicGainFine", "eBatt_PowerOn", "eBatt_Tbl_L9", "cBattLowPowerOff", "sPkdet_rssi",
                                   "cb1846Vol_9", "bWriteSn", "udSQ_offset_9", "udSQ_offset_nar_12"}) {
            QTest::newRow(hidden) << hidden << false;
        }
    }
    void shouldShowTheVisibleControlsAndKeepTheHiddenOnesOutOfSight()
    {
        QFETCH(QString, name);
        QFETCH(bool, visible);
        DialogRig rig;
        TAdjustmentDlg dialog(rig.tools());
        QVERIFY(test::ShowActive(dialog));
        QWidget* widget = dialog.findChild<QWidget*>(name);
        QVERIFY(widget != nullptr);
        QCOMPARE(widget->isVisible(), visible);
        // mapTo gives the widget's corner in dialog coordinates, so the whole widget must lie
        // inside the dialog's client area.
        if (visible) QVERIFY(dialog.rect().contains(QRect(widget->mapTo(&dialog, QPoint(0, 0)), widget->size())));
    }

    void shouldFitEveryCaptionAndControlInEachLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("English") << 0;
        QTest::newRow("Simplified Chinese") << 1;
        QTest::newRow("Traditional Chinese") << 2;
    }
    void shouldFitEveryCaptionAndControlInEachLanguage()
    {
        QFETCH(int, language);
        DialogRig rig({100'000'000, 520'000'000});  // all thirteen squelch-offset columns
        SyncAppLangType(rig.lang, language);
        QApplication::setFont(WindowFont(rig.lang));
        TAdjustmentDlg dialog(rig.tools());
        QVERIFY(test::ShowActive(dialog));
        QCOMPARE(dialog.size(), QSize(957, 572));
        for (QWidget* widget : dialog.findChildren<QWidget*>()) {
            if (!widget->isVisible() || widget->objectName() == "Button1") continue;
            const QString what = widget->objectName() + " " + widget->metaObject()->className();
            // Inside its group (or the dialog), and as large as its text needs.
            QVERIFY2(widget->parentWidget()->rect().contains(widget->geometry()), qPrintable(what));
            const auto* label = qobject_cast<QLabel*>(widget);
            if (label != nullptr && !label->text().isEmpty()) {
                // A wrapped label is checked by the height it needs at its current width; an
                // unwrapped one by its full text width.
                if (label->wordWrap()) {
                    QVERIFY2(label->height() >= label->heightForWidth(label->width()), qPrintable(what + label->text()));
                } else {
                    QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(what + " " + label->text()));
                }
            }
            if (const auto* button = qobject_cast<QAbstractButton*>(widget); button != nullptr && !button->text().isEmpty()) {
                // Buttons are allowed to be up to 2 pixels narrower than their size hint.
                QVERIFY2(button->width() >= button->sizeHint().width() - 2, qPrintable(what + " " + button->text()));
            }
        }
        QApplication::setFont(QFont());
    }

    void shouldStoreAnEditWhenItIsLeftByItsFamilysRule_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("stored");
        // Rows show each family's rule. The wide deviation accepts 0-1023, so 1024 brings back the
        // previous 50; the edit takes at most four digits, so 10234 keeps 1023; and letters are
        // refused as they are typed, so 4x2 becomes 42.
        QTest::newRow("deviation in range") << "ePinPian_W" << "1023" << "1023" << 1023;
        QTest::newRow("deviation out of range restores") << "ePinPian_W" << "1024" << "50" << 50;
        QTest::newRow("a fifth digit disappears") << "ePinPian_W_Spe_1" << "10234" << "1023" << 1023;
        QTest::newRow("tone deviation out of range") << "eCtcPinPian_W" << "64" << "14" << 14;
        QTest::newRow("point frequency below 130") << "eFreq_1" << "129" << "440" << 440;
        QTest::newRow("point frequency cleared stores 0") << "eFreq_0" << "" << "0" << 0;
        QTest::newRow("microphone gain") << "eMicGain" << "15" << "15" << 15;
        QTest::newRow("microphone gain above 15") << "eMicGain" << "16" << "9" << 9;
        QTest::newRow("PGA above 31") << "ePga" << "32" << "20" << 20;
        QTest::newRow("byte above 255") << "eSQL_L1" << "256" << "126" << 126;
        QTest::newRow("letters are not typed") << "eVOX_L9" << "4x2" << "42" << 42;
        QTest::newRow("leading zeros") << "eNoise_th" << "007" << "7" << 7;
    }
    void shouldStoreAnEditWhenItIsLeftByItsFamilysRule()
    {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, stored);
        DialogRig rig;
        TAdjustmentDlg dialog(rig.tools());
        QVERIFY(test::ShowActive(dialog));
        QLineEdit* edit = Edit(dialog, name.toLatin1().constData());
        test::Retype(edit, typed);
        // Focus must move to a different edit, so when the edit under test is ePga, eMicGain takes
        // focus instead.
        test::Leave(Edit(dialog, "ePga") == edit ? Edit(dialog, "eMicGain") : Edit(dialog, "ePga"));
        QCOMPARE(edit->text(), shown);
        // The stored value is read back through the same descriptor the dialog uses for this edit.
        QCOMPARE(int(ReadEditValue(rig.document.adjustment(), *FindNumericEdit(name.toStdString()))), stored);
    }

    void shouldSaySoAndKeepTheValueWhenPastedTextIsNoNumber()
    {
        DialogRig rig;
        TAdjustmentDlg dialog(rig.tools());
        QVERIFY(test::ShowActive(dialog));
        QLineEdit* edit = Edit(dialog, "ePinPian_W");
        // A paste gets past the per-key filter that drops typed letters, so the text 1a reaches
        // the edit and only the check on leaving catches it.
        QApplication::clipboard()->setText("1a");
        test::Retype(edit, "");
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->text(), QString("1a"));
        // Created before the Leave, because leaving the edit is what raises the warning.
        ModalAnswerer answers({{"UserWarnDlg", "OKBtn"}});
        test::Leave(Edit(dialog, "ePga"));
        // QTRY_VERIFY keeps processing events until the warning has been answered.
        QTRY_VERIFY(answers.allAnswered());
        QCOMPARE(answers.seen().value(0), QString("'1a' is not a valid integer value: the field keeps its value."));
        QCOMPARE(edit->text(), QString("50"));
        // The value behind ePinPian_W stays 50, matching the restored text.
        QCOMPARE(rig.document.adjustment().deviationW.get(), std::uint16_t{50});
    }

    void shouldSetTheBandsDefaultsOnNewAfterTheConfirmation_data()
    {
        QTest::addColumn<uint>("bandMin");
        QTest::addColumn<uint>("bandMax");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QList<int>>("points");
        QTest::newRow("400-480") << 400'000'000U << 480'000'000U << "OKBtn" << QList<int>{400, 440, 480, 0, 0};
        // An upper limit of 470000001 Hz gives 471 as the last point, and 435 in the middle.
        QTest::newRow("upper limit rounds up") << 400'000'000U << 470'000'001U << "OKBtn"
                                               << QList<int>{400, 435, 471, 0, 0};
        // When New is declined, the five points keep the 145 typed below.
        QTest::newRow("declined") << 400'000'000U << 480'000'000U << "CancelBtn" << QList<int>{145, 145, 145, 145, 145};
    }
    void shouldSetTheBandsDefaultsOnNewAfterTheConfirmation()
    {
        QFETCH(uint, bandMin);
        QFETCH(uint, bandMax);
        QFETCH(QString, answer);
        QFETCH(QList<int>, points);
        DialogRig rig({bandMin, bandMax});
        TAdjustmentDlg dialog(rig.tools());
        QVERIFY(test::ShowActive(dialog));
        // All five points are set to 145 first, so a declined New can be told apart from the
        // band's defaults.
        for (int p = 0; p < 5; ++p) {
            const QByteArray name = "eFreq_" + QByteArray::number(p);
            test::Retype(Edit(dialog, name.constData()), "145");
        }
        // Leaving the last edit stores its 145 before New is clicked.
        test::Leave(Edit(dialog, "ePga"));
        ModalAnswerer answers({{"MyWarnDlg_2", answer}});
        QTest::mouseClick(dialog.findChild<QPushButton*>("bNew"), Qt::LeftButton);
        QVERIFY(answers.allAnswered());
        QCOMPARE(answers.seen().value(0), QString("Clear all data ?"));
        for (int p = 0; p < 5; ++p) {
            const QByteArray name = "eFreq_" + QByteArray::number(p);
            QCOMPARE(Edit(dialog, name.constData())->text(), QString::number(points[p]));
            QCOMPARE(int(rig.document.adjustment().points[static_cast<std::size_t>(p)].freqMhz.get()), points[p]);
        }
    }

    void shouldLabelTheSquelchOffsetColumnsFromTheBand_data()
    {
        QTest::addColumn<uint>("bandMin");
        QTest::addColumn<uint>("bandMax");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("136-174") << 136'000'000U << 174'000'000U
                                 << QStringList{"135", "140", "145", "150", "155", "160", "165", "170"};
        QTest::newRow("400-470") << 400'000'000U << 470'000'000U
                                 << QStringList{"400", "410", "420", "430", "440", "450", "460", "470"};
        QTest::newRow("100-520") << 100'000'000U << 520'000'000U
                                 << QStringList{"100", "130", "135", "140", "145", "150", "155", "160", "165", "170",
                                                "200", "210", "220"};
    }
    void shouldLabelTheSquelchOffsetColumnsFromTheBand()
    {
        QFETCH(uint, bandMin);
        QFETCH(uint, bandMax);
        QFETCH(QStringList, labels);
        DialogRig rig({bandMin, bandMax});
        TAdjustmentDlg dialog(rig.tools());
        QVERIFY(test::ShowActive(dialog));
        QStringList shown;
        // There are thirteen columns. The label, both up-downs and the narrow value label of a
        // column must share one visibility, and the shown labels are collected in order.
        for (int n = 0; n < 13; ++n) {
            auto* label = dialog.findChild<QLabel*>(QStringLiteral("eSQ_offset_%1").arg(n));
            const bool visible = label->isVisible();
            QCOMPARE(dialog.findChild<TUpDown*>(QStringLiteral("udSQ_offset_%1").arg(n))->isVisible(), visible);
            QCOMPARE(dialog.findChild<TUpDown*>(QStringLiteral("udSQ_offset_nar_%1").arg(n))->isVisible(), visible);
            QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("sSQ_offset_nar_%1").arg(n))->isVisible(), visible);
            if (visible) shown << label->text();
        }
        QCOMPARE(shown, labels);
    }

    void shouldStoreTheUpDownsListsAndCheckBoxesAsTheyAreUsed()
    {
        DialogRig rig;
        TAdjustmentDlg dialog(rig.tools());
        QVERIFY(test::ShowActive(dialog));
        auto* wide = dialog.findChild<TUpDown*>("udSQ_offset_2");
        // Two clicks up from 0 give 2; one click down on the narrow column gives -1, so the values
        // are stored signed.
        QTest::mouseClick(wide->upButton(), Qt::LeftButton);
        QTest::mouseClick(wide->upButton(), Qt::LeftButton);
        auto* narrow = dialog.findChild<TUpDown*>("udSQ_offset_nar_0");
        QTest::mouseClick(narrow->downButton(), Qt::LeftButton);
        QCOMPARE(rig.document.adjustment().sqOffsetWide[2], std::int8_t{2});
        QCOMPARE(rig.document.adjustment().sqOffsetNarrow[0], std::int8_t{-1});
        QCOMPARE(dialog.findChild<QLabel*>("sSQ_offset_2")->text(), QString("2"));
        QCOMPARE(dialog.findChild<QLabel*>("sSQ_offset_nar_0")->text(), QString("-1"));

        auto* check = dialog.findChild<QCheckBox*>("cModu_dten");
        // Clicked 6 pixels from the left edge, on the indicator rather than the caption.
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
        QCOMPARE(rig.document.adjustment().moduDetect, std::uint8_t{1});

        auto* contrast = dialog.findChild<QComboBox*>("cbLcdContrast");
        contrast->setFocus();
        QTest::keyClick(contrast, Qt::Key_Down);
        // The arrow key moves the list to index 41, but the document keeps 40 until focus leaves
        // the list.
        QCOMPARE(rig.document.adjustment().lcdContrast, std::uint8_t{40});  // stored when left
        test::Leave(Edit(dialog, "ePga"));
        QCOMPARE(rig.document.adjustment().lcdContrast, std::uint8_t{41});
    }

    void shouldRestoreEveryByteFromASavedFile()
    {
        DialogRig rig;
        rig.document.changeAdjustment([](AdjustmentData& adj) {
            auto bytes = RecordBytes(adj);
            // i*7+3 is truncated to a byte, so it wraps: i=37 gives 262, stored as 6. The writes
            // go through the view into the document.
            for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
        });
        const auto saved = Bytes(rig.document.adjustment());
        const auto file = rig.path("calibration.tvda");
        TAdjustmentDlg dialog(rig.tools());
        dialog.setFilePrompt(PromptWith(file));
        QVERIFY(test::ShowActive(dialog));
        QTest::mouseClick(dialog.findChild<QPushButton*>("bSave"), Qt::LeftButton);
        // The saved file is exactly one record of 159 bytes.
        QCOMPARE(std::filesystem::file_size(file), std::uintmax_t{159});

        rig.document.newAdjustment();
        QVERIFY(Bytes(rig.document.adjustment()) != saved);
        QTest::mouseClick(dialog.findChild<QPushButton*>("bOpen"), Qt::LeftButton);
        QCOMPARE(Bytes(rig.document.adjustment()), saved);
        // The edits are refreshed from the reopened record, down to the last battery table entry.
        QCOMPARE(Edit(dialog, "eBatt_Tbl_L9")->text(),
                 QString::number(ReadEditValue(rig.document.adjustment(), *FindNumericEdit("eBatt_Tbl_L9"))));
    }

    void shouldReplaceOnlyTheBytesAShortFileHoldsAndSaySo()
    {
        DialogRig rig;
        const auto before = Bytes(rig.document.adjustment());
        const auto file = rig.path("short.tvda");
        // 100 bytes of 0xAB, shorter than the 159-byte record.
        std::ofstream(file, std::ios::binary) << std::string(100, '\xAB');
        TAdjustmentDlg dialog(rig.tools());
        dialog.setFilePrompt(PromptWith(file));
        QVERIFY(test::ShowActive(dialog));
        ModalAnswerer answers({{"UserWarnDlg", "OKBtn"}});
        QTest::mouseClick(dialog.findChild<QPushButton*>("bOpen"), Qt::LeftButton);
        QVERIFY(answers.allAnswered());
        QVERIFY2(answers.seen().value(0).contains("only 100 bytes"), qPrintable(answers.seen().value(0)));
        const auto after = Bytes(rig.document.adjustment());
        // Only the first 100 bytes are replaced; bytes 100 to 158 keep their earlier values.
        for (std::size_t i = 0; i < after.size(); ++i) QCOMPARE(after[i], i < 100 ? std::uint8_t{0xAB} : before[i]);
        // Point 0 is read from two 0xAB bytes, giving 0xABAB = 43947 whatever the byte order.
        QCOMPARE(Edit(dialog, "eFreq_0")->text(), QString::number(0xABAB));
    }

    void shouldReportAFileThatCannotBeOpenedOrSaved_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("headline");
        QTest::newRow("open a missing file") << "bOpen" << "The file was not opened.";
        QTest::newRow("save into a missing folder") << "bSave" << "The data was NOT saved.";
    }
    void shouldReportAFileThatCannotBeOpenedOrSaved()
    {
        QFETCH(QString, button);
        QFETCH(QString, headline);
        DialogRig rig;
        const auto before = Bytes(rig.document.adjustment());
        TAdjustmentDlg dialog(rig.tools());
        // The folder named missing is never created, so Open and Save both fail on this path.
        dialog.setFilePrompt(PromptWith(rig.path("missing") / "calibration.tvda"));
        QVERIFY(test::ShowActive(dialog));
        ModalAnswerer answers({{"UserWarnDlg", "OKBtn"}});
        QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton);
        QVERIFY(answers.allAnswered());
        QVERIFY2(answers.seen().value(0).startsWith(headline), qPrintable(answers.seen().value(0)));
        QVERIFY2(answers.seen().value(0).contains("calibration.tvda"), qPrintable(answers.seen().value(0)));
        // A failed Open or Save leaves the record as it was.
        QCOMPARE(Bytes(rig.document.adjustment()), before);
    }

    void shouldRunTheMainWindowsWriteFromTheButtonOutsideTheClientArea()
    {
        DialogRig rig;
        TAdjustmentDlg dialog(rig.tools());
        QVERIFY(test::ShowActive(dialog));
        auto* button = dialog.findChild<QPushButton*>("Button1");
        // The button's geometry lies entirely outside the dialog's client rect.
        QVERIFY(!dialog.rect().intersects(button->geometry()));
        QTest::mouseClick(button, Qt::LeftButton);
        // The rig counts calls to the main window's write; one click gives exactly one call.
        QCOMPARE(rig.radioWrites, 1);
    }

    // Not a test: how long opening the dialog takes with every control loaded.
    void benchmarkOpeningWithAllControlsLoaded()
    {
        DialogRig rig;
        // QBENCHMARK repeats the block. processEvents lets the shown dialog lay out and paint
        // within each timed round.
        QBENCHMARK {
            TAdjustmentDlg dialog(rig.tools());
            dialog.show();
            QApplication::processEvents();
        }
    }
};

QTEST_MAIN(AdjustmentDialogTest)
#include "AdjustmentDialogTest.moc"
