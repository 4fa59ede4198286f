// The band limits dialog through its controls: what a typed limit becomes when its edit is left,
// what the edits keep while typing, and OK with and without "Clear all data ?".

#include "DialogTestRig.h"

#include "dialogs/BandSetDialog.h"
#include "ui/FilteredLineEdit.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <cstring>

using namespace rvnp4;
using namespace rvnp4::ui;
using rvnp4::test::DialogRig;
using rvnp4::test::ModalAnswerer;

// Drives TBandSetDlg, built on the rig's document and language plus a callback that the tests
// count as configuration writes. The edits filter each keystroke, and their text becomes an
// allowed limit when the edit is left or when the mouse moves over OK; pending() holds those
// limits before they are applied. OK applies a changed band only after "Clear all data ?" is
// confirmed. That clears the channels, puts the selected port back to 1, sets the adjustment
// points from the new band and calls the callback once. Declining, an unchanged band, or an upper
// limit below the lower one leaves the document alone and skips the callback.
class BandSetDialogTest : public QObject {
    Q_OBJECT

private slots:
    void shouldShowTheCurrentBandWhenOpened()
    {
        DialogRig rig({136'000'000, 174'000'000});
        // An empty callback is enough for a dialog that is only looked at.
        TBandSetDlg dialog(rig.document, rig.lang, {});
        QCOMPARE(dialog.findChild<QLineEdit*>("eBandSet_MinFreq")->text(), QString("136.00000"));
        QCOMPARE(dialog.findChild<QLineEdit*>("eBandSet_MaxFreq")->text(), QString("174.00000"));
        QCOMPARE(dialog.findChild<QLabel*>("StaticText1")->text(), QString("From"));
        QCOMPARE(dialog.findChild<QLabel*>("StaticText2")->text(), QString("To"));
        QCOMPARE(dialog.findChild<QPushButton*>("OKBtn")->text(), QString("OK"));
    }

    void shouldPutATypedLimitOnAnAllowedLimitWhenTheEditIsLeft_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<uint>("hz");
        // 145013500 Hz / 6250 = 23202.16, and 23202 * 6250 = 145012500. 145.02 is not a multiple
        // of 6.25 kHz but is kept as a multiple of 5 kHz.
        QTest::newRow("rounded down to 6.25 kHz") << "145.0135" << "145.01250" << 145'012'500U;
        QTest::newRow("a multiple of 5 kHz kept") << "145.02" << "145.02000" << 145'020'000U;
        // Values in the gaps move to the nearest limit below them: 300 becomes 260 and 180 becomes
        // 174. Values past the ends become 520 or 136.
        QTest::newRow("in the upper gap") << "300" << "260.00000" << 260'000'000U;
        QTest::newRow("above the top") << "600" << "520.00000" << 520'000'000U;
        QTest::newRow("below the bottom") << "100" << "136.00000" << 136'000'000U;
        QTest::newRow("empty") << "" << "136.00000" << 136'000'000U;
        QTest::newRow("two points typed") << "4..5" << "136.00000" << 136'000'000U;
        QTest::newRow("in the lower gap") << "180" << "174.00000" << 174'000'000U;
    }
    void shouldPutATypedLimitOnAnAllowedLimitWhenTheEditIsLeft()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(uint, hz);
        DialogRig rig;
        TBandSetDlg dialog(rig.document, rig.lang, {});
        QVERIFY(test::ShowActive(dialog));
        auto* min = dialog.findChild<QLineEdit*>("eBandSet_MinFreq");
        auto* max = dialog.findChild<QLineEdit*>("eBandSet_MaxFreq");
        test::Retype(min, typed);
        test::Leave(max);
        QCOMPARE(min->text(), shown);
        QCOMPARE(dialog.pending().BandMin, std::uint32_t{hz});
        // The upper limit is not edited, so it keeps the default band's 480 MHz.
        QCOMPARE(dialog.pending().BandMax, std::uint32_t{480'000'000});
    }

    void shouldKeepOnePointAndNineCharactersWhileTyping_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // Only the first point is kept and later ones are dropped; a lone point leaves nothing.
        QTest::newRow("second point") << "4..5" << "4.5";
        QTest::newRow("third point") << "1.2.3" << "1.23";
        QTest::newRow("a point alone") << "." << "";
        QTest::newRow("a tenth character") << "1234567890" << "123456789";
        QTest::newRow("letters") << "4a3x0" << "430";
    }
    void shouldKeepOnePointAndNineCharactersWhileTyping()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        DialogRig rig;
        TBandSetDlg dialog(rig.document, rig.lang, {});
        QVERIFY(test::ShowActive(dialog));
        auto* max = dialog.findChild<QLineEdit*>("eBandSet_MaxFreq");
        test::Retype(max, typed);
        QCOMPARE(max->text(), kept);
    }

    void shouldTakeTextNotYetLeftWhenTheMouseMovesOverOk()
    {
        DialogRig rig;
        TBandSetDlg dialog(rig.document, rig.lang, {});
        QVERIFY(test::ShowActive(dialog));
        test::Retype(dialog.findChild<QLineEdit*>("eBandSet_MaxFreq"), "470");
        // Only the pointer moves, with no click, yet the typed 470 is taken and shown formatted.
        QTest::mouseMove(dialog.findChild<QPushButton*>("OKBtn"));
        QCOMPARE(dialog.pending().BandMax, std::uint32_t{470'000'000});
        QCOMPARE(dialog.findChild<QLineEdit*>("eBandSet_MaxFreq")->text(), QString("470.00000"));
    }

    void shouldResetEverythingAndWriteTheConfigurationWhenANewBandIsConfirmed()
    {
        DialogRig rig;
        // Channel 5 is filled and selected so the reset can be seen: the channel is cleared and
        // the port goes back to 1.
        QVERIFY(rig.document.commitChannelText(5, ChannelColumn::RxFreq, "440.000").changed());
        rig.document.ports().selectedPort = 5;
        TBandSetDlg dialog(rig.document, rig.lang, [&rig] { ++rig.configWrites; });
        QVERIFY(test::ShowActive(dialog));
        test::Retype(dialog.findChild<QLineEdit*>("eBandSet_MaxFreq"), "470");
        ModalAnswerer answers({{"MyWarnDlg_2", "OKBtn"}});
        QTest::mouseClick(dialog.findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
        QVERIFY(answers.allAnswered());
        QCOMPARE(answers.seen().value(0), QString("Clear all data ?"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(rig.document.band(), (BandWindow{400'000'000, 470'000'000}));
        QVERIFY(!IsChannelUsed(rig.document.config(), 5));
        QCOMPARE(rig.document.ports().selectedPort, 1U);
        QCOMPARE(rig.configWrites, 1);
        // Point 2 of the adjustment takes the new upper limit, 470.
        QCOMPARE(rig.document.adjustment().points[2].freqMhz.get(), std::uint16_t{470});
    }

    void shouldKeepEverythingWhenClearingIsDeclinedOrNothingChanges_data()
    {
        QTest::addColumn<QString>("maxTyped");
        QTest::addColumn<bool>("asked");
        QTest::newRow("declined") << "470" << true;
        QTest::newRow("the same band") << "480" << false;
        // 300 gives an upper limit below the lower 400, so the band is left unchanged and nothing
        // is asked.
        QTest::newRow("upper limit below the lower") << "300" << false;
    }
    void shouldKeepEverythingWhenClearingIsDeclinedOrNothingChanges()
    {
        QFETCH(QString, maxTyped);
        QFETCH(bool, asked);
        DialogRig rig;
        QVERIFY(rig.document.commitChannelText(5, ChannelColumn::RxFreq, "440.000").changed());
        rig.document.ports().selectedPort = 5;
        const RadioConfig before = rig.document.config();
        TBandSetDlg dialog(rig.document, rig.lang, [&rig] { ++rig.configWrites; });
        QVERIFY(test::ShowActive(dialog));
        test::Retype(dialog.findChild<QLineEdit*>("eBandSet_MaxFreq"), maxTyped);
        // Cancel is answered only if the question comes. allAnswered is compared with asked, so a
        // question in either of the other rows fails the test.
        ModalAnswerer answers({{"MyWarnDlg_2", "CancelBtn"}});
        QTest::mouseClick(dialog.findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
        QCOMPARE(answers.allAnswered(), asked);
        // OK closes the dialog as accepted even when nothing is applied.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(rig.document.band(), kDefaultBand);
        // The whole configuration is compared byte for byte with the copy taken before the dialog
        // opened.
        QVERIFY(std::memcmp(&before, &rig.document.config(), sizeof before) == 0);
        QCOMPARE(rig.document.ports().selectedPort, 5U);
        QCOMPARE(rig.configWrites, 0);
    }
};

QTEST_MAIN(BandSetDialogTest)
#include "BandSetDialogTest.moc"
