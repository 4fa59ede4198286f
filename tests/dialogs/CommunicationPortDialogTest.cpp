// The port dialog on this system's devices: ports are pseudo-terminals that open, or paths that
// do not exist. Which radio buttons can be chosen, the fallback to port 1, automatic search taking
// effect at once, and a device changed in the dialog reaching the configuration file.

#include "DialogTestRig.h"

#include "dialogs/CommunicationPortDialog.h"
#include "model/IniFile.h"
#include "support/PseudoTerminal.h"
#include "ui/LangUi.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <array>
#include <memory>
#include <set>

using namespace rvnp4;
using namespace rvnp4::ui;
using rvnp4::test::DialogRig;
using rvnp4::test::PseudoTerminal;

namespace {

// Ports 1..9 of which the given ones are present (each a pseudo-terminal); the others lead to
// paths that do not exist.
struct Ports {
    // Gives each present port a new pseudo-terminal and records its device in the directory; every
    // other port gets a path of the form missing-n inside the rig's temporary folder, which
    // nothing here creates. With present {2, 4}, terminals[1] and terminals[3] are filled and
    // ports 1, 3 and 5..9 point to missing-1, missing-3, missing-5 and so on.
    explicit Ports(const DialogRig& rig, const std::set<unsigned>& present)
    {
        for (unsigned n = 1; n <= kMaxPortNumber; ++n) {
            if (present.count(n) != 0) {
                // Ports count from 1 but the array from 0, so port n lives in slot n-1: port 9 in
                // terminals[8].
                terminals[n - 1] = std::make_unique<PseudoTerminal>();
                directory.setDevice(n, terminals[n - 1]->device());
            } else {
                directory.setDevice(n, rig.path(("missing-" + std::to_string(n)).c_str()).string());
            }
        }
    }
    // Holding the pseudo-terminals here keeps each device present for as long as the Ports object
    // lives, so for the whole life of a dialog built on its directory; the slots of absent ports
    // stay null.
    std::array<std::unique_ptr<PseudoTerminal>, kMaxPortNumber> terminals;
    PortDirectory directory;
};

// Finds the radio button named rbCOM followed by the port number; callers use the result directly,
// so the dialog is expected to hold one such button per port.
QRadioButton* Radio(QDialog& dialog, unsigned n) { return dialog.findChild<QRadioButton*>(QStringLiteral("rbCOM%1").arg(n)); }

// Concatenates the numbers of the enabled radio buttons in port order, one digit each while ports
// run 1..9: ports 2 and 4 enabled give "24", none enabled gives an empty string.
QString EnabledPorts(QDialog& dialog)
{
    QString enabled;
    for (unsigned n = 1; n <= kMaxPortNumber; ++n) {
        if (Radio(dialog, n)->isEnabled()) enabled += QString::number(n);
    }
    return enabled;
}

}  // namespace

class CommunicationPortDialogTest : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the present ports, the automatic-search flag, the port selected before the
    // dialog opens, the expected enabled ports and the port expected to be checked.
    void shouldOfferExactlyThePresentPortsWhenSearchIsOff_data()
    {
        QTest::addColumn<QList<uint>>("present");
        QTest::addColumn<bool>("autoSearch");
        QTest::addColumn<uint>("selected");
        QTest::addColumn<QString>("enabled");
        QTest::addColumn<uint>("checked");
        QTest::newRow("ports 2 and 4, search off") << QList<uint>{2, 4} << false << 4U << "24" << 4U;
        // Port 7 is selected but absent, so the dialog falls back to port 1 even though port 1 is
        // absent too.
        QTest::newRow("port 7 gone: port 1") << QList<uint>{2, 4} << false << 7U << "24" << 1U;
        // With search on, no button is enabled although ports 1 and 2 are present, and the absent
        // port 7 still gives way to port 1.
        QTest::newRow("port 7 gone, search on") << QList<uint>{1, 2} << true << 7U << "" << 1U;
        QTest::newRow("no port at all") << QList<uint>{} << false << 3U << "" << 1U;
        QTest::newRow("ports 1, 5, 9") << QList<uint>{1, 5, 9} << false << 9U << "159" << 9U;
    }
    void shouldOfferExactlyThePresentPortsWhenSearchIsOff()
    {
        QFETCH(QList<uint>, present);
        QFETCH(bool, autoSearch);
        QFETCH(uint, selected);
        QFETCH(QString, enabled);
        QFETCH(uint, checked);
        DialogRig rig;
        Ports ports(rig, std::set<unsigned>(present.begin(), present.end()));
        // Makes sure each pseudo-terminal really got a device, so that a wrong set of enabled
        // ports points at the dialog and not at the test system.
        for (const auto& terminal : ports.terminals) {
            if (terminal) QVERIFY(!terminal->device().empty());
        }
        PortSettings settings;
        settings.AutoSeachPort = autoSearch;
        settings.selectedPort = selected;
        TCommunicationPort dialog(settings, ports.directory, rig.lang);
        QCOMPARE(EnabledPorts(dialog), enabled);
        QVERIFY(Radio(dialog, checked)->isChecked());
        // The constructor alone writes the fallback back into the settings: a selected port of 7
        // reads 1 here, before the user does anything.
        QCOMPARE(settings.selectedPort, checked);
        QCOMPARE(dialog.findChild<QCheckBox*>("cAutoSeachPort")->isChecked(), autoSearch);
        // The device edit shows the directory's path for port 3 whether or not that port is
        // present, including the missing-3 path.
        QCOMPARE(dialog.findChild<QLineEdit*>("eDevice3")->text(), QString::fromStdString(ports.directory.devicePath(3)));
    }

    // Port 2 is selected and port 4 is clicked before OK; since no device edit was touched, the
    // dialog reports no changed devices.
    void shouldMakeTheChosenPortTheSelectedOneOnOk()
    {
        DialogRig rig;
        Ports ports(rig, {2, 4});
        PortSettings settings;
        settings.AutoSeachPort = false;
        settings.selectedPort = 2;
        TCommunicationPort dialog(settings, ports.directory, rig.lang);
        // The dialog must be shown and active before the clicks, so that they reach its controls.
        QVERIFY(test::ShowActive(dialog));
        QTest::mouseClick(Radio(dialog, 4), Qt::LeftButton);
        QTest::mouseClick(dialog.findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(settings.selectedPort, 4U);
        QVERIFY(dialog.portDevices().empty());
    }

    // Turning search on leaves no port enabled; turning it off enables the present ports 3 and 5.
    void shouldSwitchAutomaticSearchAtOnceEvenWhenCancelled_data()
    {
        QTest::addColumn<bool>("before");
        QTest::addColumn<QString>("enabledAfterClick");
        QTest::newRow("switched on") << false << "";
        QTest::newRow("switched off") << true << "35";
    }
    void shouldSwitchAutomaticSearchAtOnceEvenWhenCancelled()
    {
        QFETCH(bool, before);
        QFETCH(QString, enabledAfterClick);
        DialogRig rig;
        Ports ports(rig, {3, 5});
        PortSettings settings;
        settings.AutoSeachPort = before;
        settings.selectedPort = 5;
        TCommunicationPort dialog(settings, ports.directory, rig.lang);
        QVERIFY(test::ShowActive(dialog));
        auto* box = dialog.findChild<QCheckBox*>("cAutoSeachPort");
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        // The flag changes on the click itself, before any button closes the dialog.
        QCOMPARE(settings.AutoSeachPort, !before);
        QCOMPARE(EnabledPorts(dialog), enabledAfterClick);
        QTest::mouseClick(dialog.findChild<QPushButton*>("CancelBtn"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // Cancel does not undo the search flag, and the selected port stays at 5.
        QCOMPARE(settings.AutoSeachPort, !before);
        QCOMPARE(settings.selectedPort, 5U);
    }

    void shouldTakeADeviceTypedBesideAPortAndKeepItInTheConfigurationFile()
    {
        DialogRig rig;
        Ports ports(rig, {1});
        PseudoTerminal acm;  // the cable's device, not where port 3 looks by default
        QVERIFY(!acm.device().empty());
        const auto configFile = rig.path("_config.ini");
        {
            IniFile ini = IniFile::parse("[config]\nPort=1\n");
            QVERIFY(ini.save(configFile).ok);
        }
        PortSettings settings;
        settings.AutoSeachPort = false;
        TCommunicationPort dialog(settings, ports.directory, rig.lang);
        QVERIFY(test::ShowActive(dialog));
        // Port 3 starts disabled because its default path is a missing-3 path.
        QCOMPARE(EnabledPorts(dialog), QString("1"));

        test::Retype(dialog.findChild<QLineEdit*>("eDevice3"), QString::fromStdString(acm.device()));
        // Moving the focus to another edit makes port 3's edit store the typed device, which then
        // enables port 3 and gives "13".
        test::Leave(dialog.findChild<QLineEdit*>("eDevice4"));
        QCOMPARE(EnabledPorts(dialog), QString("13"));
        QTest::mouseClick(Radio(dialog, 3), Qt::LeftButton);
        QTest::mouseClick(dialog.findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
        QCOMPARE(settings.selectedPort, 3U);
        // Only the port whose device changed appears, paired with the new device path.
        QCOMPARE(dialog.portDevices(), (PortDevices{{3, acm.device()}}));

        // The store works on a copy of the directory and returns no value on success.
        PortDirectory directory = ports.directory;
        QVERIFY(!StorePortDevices(dialog.portDevices(), directory, configFile).has_value());
        QCOMPARE(directory.devicePath(3), acm.device());
        const IniLoadResult saved = IniFile::load(configFile);
        // The device lands under [ports] as COM3, while Port=1 in [config] survives the write.
        QCOMPARE(saved.ini.value("ports", "COM3").value_or(""), acm.device());
        QCOMPARE(saved.ini.value("config", "Port").value_or(""), std::string("1"));
    }

    // The file is to go into a folder that does not exist, so storing fails; the returned value
    // must map to a non-empty text in the rig's language.
    void shouldSayWhyADeviceCouldNotBeKept()
    {
        DialogRig rig;
        PortDirectory directory;
        const auto folder = rig.path("no-such-folder") / "_config.ini";
        const auto failed = StorePortDevices({{2, "/dev/ttyACM0"}}, directory, folder);
        QVERIFY(failed.has_value());
        QVERIFY(!LangText(rig.lang, *failed).isEmpty());
    }
};

// QTEST_MAIN supplies main, and the moc include is needed because the Q_OBJECT class is declared
// in this source file.
QTEST_MAIN(CommunicationPortDialogTest)
#include "CommunicationPortDialogTest.moc"
