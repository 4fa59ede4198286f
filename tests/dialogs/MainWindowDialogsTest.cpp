// The dialogs from the main window's menus: the band changed through the service code resets the
// window and writes the configuration file at once, a port's device changed in the port dialog is
// kept in the configuration file and used, the password from the Password item is stored.

#include "DialogTestRig.h"

#include "model/GbkText.h"
#include "model/IniFile.h"
#include "support/PseudoTerminal.h"
#include "ui/MainWindow.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <fstream>
#include <memory>

using namespace rvnp4;
using namespace rvnp4::ui;
using rvnp4::test::Click;
using rvnp4::test::ModalScript;

class MainWindowDialogsTest : public QObject {
    Q_OBJECT

private:
    // Replaced by init before each test function, so every test gets a fresh folder and
    // configuration file; the previous folder goes away with the old pointer.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::filesystem::path configPath() const { return std::filesystem::path(m_dir->path().toStdString()) / "_config.ini"; }

    // Writes the given text as the configuration file before the window is built from options
    // naming that file and the C locale, then shows the window.
    std::unique_ptr<TForm1> startWindow(const std::string& configText)
    {
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before the window is constructed.
        std::ofstream(configPath()) << configText;
        StartOptions options;
        options.configFile = configPath();
        options.systemLocale = std::string("C");
        auto window = std::make_unique<TForm1>(options);
        window->show();
        return window;
    }
    // Loads the file anew on every call, so it sees whatever the window has written up to that
    // moment.
    IniFile configFile() const { return IniFile::load(configPath()).ini; }

private slots:
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    // Channel 4 gets a receive frequency of 430 MHz and the selected port is set to 3, so the
    // reset after the band change can be seen in both.
    void shouldResetTheWindowAndWriteTheConfigurationWhenTheBandChanges()
    {
        auto window = startWindow("[config]\nLanguage=0\nPort=1\n");
        QVERIFY(window->document().commitChannelText(4, ChannelColumn::RxFreq, "430.000").changed());
        window->document().ports().selectedPort = 3;
        ModalScript script({
            {"PasswordDlg",
             [](QWidget* gate) {
                 QTest::keyClicks(gate->findChild<QLineEdit*>("eInput"), "rwplank");
                 Click(gate, "OKBtn");
             }},
            {"BandSetDlg",
             [](QWidget* band) {
                 test::Retype(band->findChild<QLineEdit*>("eBandSet_MaxFreq"), "470");
                 Click(band, "OKBtn");
             }},
            {"MyWarnDlg_2", [](QWidget* question) { Click(question, "OKBtn"); }},
        });
        // The menu action opens its dialogs modally and returns only once they close; the script's
        // timers act on each dialog while its event loop runs.
        window->findChild<QAction*>("MenuAdjustment")->trigger();
        QVERIFY(script.done());
        // Only the maximum was retyped, so the 400 MHz lower edge is the minimum already in force.
        QCOMPARE(window->findChild<QLabel*>("sFreqBand")->text(), QString("400.00000-470.00000"));
        QVERIFY(!IsChannelUsed(window->document().config(), 4));
        // The in-memory port set to 3 comes back as 1, the Port value the file holds.
        QCOMPARE(window->document().ports().selectedPort, 1U);
        const IniFile ini = configFile();  // written while the window is still open
        // Band edges are stored in hertz: 400 MHz reads 400000000 and 470 MHz reads 470000000.
        QCOMPARE(ini.value("Band", "band min").value_or(""), std::string("400000000"));
        QCOMPARE(ini.value("Band", "band max").value_or(""), std::string("470000000"));
        QCOMPARE(ini.value("config", "Port").value_or(""), std::string("1"));
    }

    void shouldKeepAPortsDeviceInTheConfigurationFileAndUseIt()
    {
        test::PseudoTerminal cable;
        QVERIFY(!cable.device().empty());
        // AutoSeachPort=0 makes the dialog enable ports by whether their device is present.
        auto window = startWindow("[config]\nLanguage=0\nPort=1\nAutoSeachPort=0\n");
        ModalScript script({
            {"CommunicationPort",
             [&cable](QWidget* ports) {
                 test::Retype(ports->findChild<QLineEdit*>("eDevice2"), QString::fromStdString(cable.device()));
                 // Leaving for another edit is what makes port 2's edit store the typed device.
                 test::Leave(ports->findChild<QLineEdit*>("eDevice5"));
                 QTest::mouseClick(ports->findChild<QWidget*>("rbCOM2"), Qt::LeftButton);
                 Click(ports, "OKBtn");
             }},
        });
        window->findChild<QAction*>("MenuPort")->trigger();
        QVERIFY(script.done());
        QCOMPARE(window->document().ports().selectedPort, 2U);
        QCOMPARE(configFile().value("ports", "COM2").value_or(""), cable.device());

        // Opened again, the dialog shows the device and offers the port.
        bool offered = false;
        // The lambda only records what it sees, and the test checks it after the dialog has
        // closed.
        ModalScript again({
            {"CommunicationPort",
             [&](QWidget* ports) {
                 offered = ports->findChild<QWidget*>("rbCOM2")->isEnabled() &&
                           ports->findChild<QLineEdit*>("eDevice2")->text().toStdString() == cable.device();
                 Click(ports, "CancelBtn");
             }},
        });
        window->findChild<QAction*>("MenuPort")->trigger();
        QVERIFY(again.done());
        QVERIFY(offered);
    }

    void shouldStoreThePasswordGivenForTheRadio()
    {
        auto window = startWindow("[config]\nLanguage=0\n");
        ModalScript script({
            {"SetPasswordDlg",
             [](QWidget* dialog) {
                 test::Retype(dialog->findChild<QLineEdit*>("eInput"), "密码ab");
                 Click(dialog, "OKBtn");
             }},
        });
        window->findChild<QAction*>("MenuEdit_Password")->trigger();
        QVERIFY(script.done());
        // The field holds GBK bytes; converting back to UTF-8 must give exactly the typed text.
        QCOMPARE(GbkToUtf8(FieldText(window->document().config().RadioPassword)), std::optional<std::string>("密码ab"));
    }
};

QTEST_MAIN(MainWindowDialogsTest)
#include "MainWindowDialogsTest.moc"
