// Every factory transfer once, through the real dialogs and the programming dialog, against the
// virtual radio on a pseudo-terminal at the pace of a 9,600-baud line: the customer text written
// and read back, a new password stored, the serial number read and written, the adjustment data
// read, written and written with the configuration, and the transceiver status read.

#include "DialogTestRig.h"

#include "dialogs/AdjustmentDialog.h"
#include "dialogs/PDFactoryDialog.h"
#include "dialogs/PasswordDialogs.h"
#include "dialogs/WriteSnDialog.h"
#include "factory/AdjustmentBlock.h"
#include "factory/AdjustmentControls.h"
#include "link/PasswordBlock.h"
#include "model/ByteOrder.h"
#include "ui/DemoRadio.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace rvnp4;
using namespace rvnp4::ui;
using rvnp4::test::DialogRig;
using rvnp4::test::ModalAnswerer;

namespace {

constexpr BandWindow kVhf{136'000'000, 174'000'000};

// A rig whose port 1 is the radio's device; the other ports lead nowhere.
void UseRadio(DialogRig& rig, const DemoRadio& radio)
{
    rig.directory.setDevice(1, radio.devicePath());
    for (unsigned n = 2; n <= kMaxPortNumber; ++n) rig.directory.setDevice(n, "");
}

// Clicks the button and answers the programming dialog (Start) and its end message; the end
// message's text.
QString RunThrough(QPushButton* button)
{
    ModalAnswerer answers({{"ProgramDialog", "ProgramStart"}, {"UserWarnDlg", "OKBtn"}});
    QTest::mouseClick(button, Qt::LeftButton);
    // The window takes the focus back (the offscreen platform does not return it by itself), so
    // that the next edit is stored when it is left.
    button->window()->activateWindow();
    if (!QTest::qWaitForWindowActive(button->window())) return QStringLiteral("(window not active again)");
    return answers.allAnswered() ? answers.seen().value(1) : QStringLiteral("(not answered)");
}

PasswordBlock BlockAt(VirtualRadio& radio, std::uint16_t address)
{
    PasswordBlock block{};
    const auto bytes = radio.peek(address, block.size());
    std::copy(bytes.begin(), bytes.end(), block.begin());
    return block;
}

}  // namespace

class FactoryTransfersTest : public QObject {
    Q_OBJECT

private slots:
    void shouldWriteTheCustomerTextAndReadItBackOnAPasswordProtectedRadio()
    {
        DemoRadio radio(RadioVariant::S, kVhf);
        radio.radio().setPassword("secret");
        std::string error;
        QVERIFY2(radio.start(error), error.c_str());
        DialogRig rig;
        UseRadio(rig, radio);
        TPDFactoryDlg page(rig.link());
        QVERIFY(test::ShowActive(page));
        test::Retype(page.findChild<QLineEdit*>("eCustom_W"), "客户a");
        QCOMPARE(RunThrough(page.findChild<QPushButton*>("bCustom_W")), QString("SUCCESS"));
        QCOMPARE(RunThrough(page.findChild<QPushButton*>("bCustom_R")), QString("SUCCESS"));
        QCOMPARE(page.findChild<QLineEdit*>("eCustom_R")->text(), QString("客户a"));
        QVERIFY(page.isVisible());
    }

    void shouldStoreANewPasswordInTheRadio()
    {
        DemoRadio radio(RadioVariant::S, kVhf);
        std::string error;
        QVERIFY2(radio.start(error), error.c_str());
        DialogRig rig;
        UseRadio(rig, radio);
        TNewPasswordDlg dialog(rig.link());
        QVERIFY(test::ShowActive(dialog));
        test::Retype(dialog.findChild<QLineEdit*>("eInput"), "密码12");
        test::Retype(dialog.findChild<QLineEdit*>("eSureInput"), "密码12");
        QCOMPARE(RunThrough(dialog.findChild<QPushButton*>("bWrite")), QString("SUCCESS"));
        QVERIFY(dialog.isVisible());
        radio.stop();
        const DecodedPasswordBlock stored = DecodePasswordBlock(BlockAt(radio.radio(), kRadioPasswordAddress));
        QCOMPARE(stored.status, PasswordBlockStatus::Decoded);
        QCOMPARE(stored.text, std::string("\xC3\xDC\xC2\xEB" "12"));  // 密码12 in GBK
    }

    void shouldReadTheSerialNumberAndCountUpAfterAWrite()
    {
        DemoRadio radio(RadioVariant::S, kVhf);
        radio.radio().setSerialNumber("00001234");
        std::string error;
        QVERIFY2(radio.start(error), error.c_str());
        DialogRig rig;
        UseRadio(rig, radio);
        QVERIFY(rig.document.commitSerialNumber("77").changed());
        TWriteSnDlg dialog(rig.link());
        QVERIFY(test::ShowActive(dialog));
        auto* number = dialog.findChild<QLineEdit*>("eSn");
        QCOMPARE(number->text(), QString());  // opening the dialog clears the number
        QCOMPARE(RunThrough(dialog.findChild<QPushButton*>("Button1")), QString("SUCCESS"));
        QCOMPARE(number->text(), QString("00001234"));

        test::Retype(number, "0999");
        QCOMPARE(RunThrough(dialog.findChild<QPushButton*>("Button2")), QString("SUCCESS"));
        QCOMPARE(number->text(), QString("1000"));
        radio.stop();
        QCOMPARE(radio.radio().serialNumber(), std::string("0999"));
    }

    void shouldReadWriteAndWriteAllTheAdjustmentDataAndReadTheStatus()
    {
        // The radio holds a calibration block of known values and a status to report.
        AdjustmentData inRadio{};
        LoadAdjustmentDefaults(inRadio, kVhf);
        inRadio.deviationW.set(77);
        inRadio.pga = 25;
        inRadio.points[0].freqMhz.set(140);
        std::array<std::uint8_t, kAdjBlockSize> block{};
        CalibrationLookup lookup;
        GetAdjustmentData(inRadio, false, block, lookup);
        const std::array<std::uint8_t, kRadioStatusSize> status{120, 33, 44, 0xA8, 0x00, 0x80, 0x85, 0, 66, 0x01, 0x02};
        DemoRadio radio(RadioVariant::S, kVhf);
        radio.radio().poke(kRadioAdjustmentAddress, block);
        radio.radio().setStatus(status);
        std::string error;
        QVERIFY2(radio.start(error), error.c_str());

        DialogRig rig({144'000'000, 148'000'000});
        UseRadio(rig, radio);
        TAdjustmentDlg dialog(rig.tools());
        QVERIFY(test::ShowActive(dialog));
        auto* deviation = dialog.findChild<QLineEdit*>("ePinPian_W");
        QCOMPARE(deviation->text(), QString("50"));

        QCOMPARE(RunThrough(dialog.findChild<QPushButton*>("bRead")), QString("SUCCESS"));
        QCOMPARE(deviation->text(), QString("77"));
        QCOMPARE(dialog.findChild<QLineEdit*>("ePga")->text(), QString("25"));
        QCOMPARE(dialog.findChild<QLineEdit*>("eFreq_0")->text(), QString("140"));

        QCOMPARE(RunThrough(dialog.findChild<QPushButton*>("Read1846Status")), QString("SUCCESS"));
        AdjustmentData expected{};
        Set1846StatucData(std::span<const std::uint8_t, kStatusDataSize>(status), expected);
        for (const char* name : {"sCurBatt", "sRssi_db", "sNoise_db", "sModu_cmp", "sRssi_cmp1", "sNoise_cmp1",
                                 "sNoise_cmp2", "sRssi_cmp3", "sPkdet_cmp", "sPkdet_Rx", "sModu_db", "sOffset"}) {
            QCOMPARE(dialog.findChild<QLabel*>(name)->text(),
                     QString::number(ReadControlValue(expected, *FindAdjustmentControl(name))));
        }
        QCOMPARE(dialog.findChild<QLabel*>("sCurBatt")->text(), QString("120"));

        test::Retype(deviation, "60");
        QCOMPARE(RunThrough(dialog.findChild<QPushButton*>("bWrite")), QString("SUCCESS"));
        QCOMPARE(RunThrough(dialog.findChild<QPushButton*>("bAllWrite")), QString("SUCCESS"));
        radio.stop();
        const auto written = radio.radio().peek(kRadioAdjustmentAddress + 0x44, 2);
        QCOMPARE(written, (std::vector<std::uint8_t>{0x00, 60}));
        // The write-all also wrote the configuration, the band of the records with it.
        QCOMPARE(radio.radio().peek(kRadioBandMinAddress, 4), (std::vector<std::uint8_t>{0x08, 0x95, 0x44, 0x00}));
    }
};

QTEST_MAIN(FactoryTransfersTest)
#include "FactoryTransfersTest.moc"
