// Transfers from the main window through the programming dialog, against the virtual radio on a
// pseudo-terminal at the pace of a 9,600-baud line: a read refreshes the window, a failed one
// leaves it as it was with the reason, an old-layout write says what it left out, and the window
// keeps processing events while the bytes move.

#include "GuiTestSupport.h"

#include "ui/DemoRadio.h"
#include "ui/MainWindow.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <memory>

using namespace rvnp4;
using namespace rvnp4::ui;
using rvnp4::test::DialogAnswerer;

namespace {

// The band the demo radio reports, in hertz. The window shows 400.00000-480.00000 before any read,
// so a band label of 136.00000-174.00000 afterwards proves that the read reached the window.
constexpr BandWindow kVhf{136'000'000, 174'000'000};

// Copies the raw object bytes of a RadioConfig. Two configs can then be compared byte for byte,
// which proves that a failed or closed read changed nothing.
std::vector<std::uint8_t> ConfigBytes(const RadioConfig& cfg)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&cfg);
    return {bytes, bytes + sizeof cfg};
}

}  // namespace

class ProgramDialogTest : public QObject {
    Q_OBJECT

private:
    // Replaced in init before each test function, so each window writes its configuration file
    // into a folder of its own.
    std::unique_ptr<QTemporaryDir> m_dir;

    // A window in English whose port 1 is `device` (the demo radio's, or any path).
    std::unique_ptr<TForm1> startWindow(const std::string& device, bool autoSearch = true)
    {
        const auto config = std::filesystem::path(m_dir->path().toStdString()) / "_config.ini";
        // Written before the window opens, so the window starts in English (Language=0) with
        // AutoSeachPort set to 1 or 0 from `autoSearch`.
        std::ofstream(config) << "[config]\nLanguage=0\nAutoSeachPort=" << (autoSearch ? 1 : 0) << "\n";
        StartOptions options;
        options.configFile = config;
        options.systemLocale = std::string("C");
        // Port 1 becomes `device`, which is either the demo radio's pseudo-terminal or a path that
        // does not exist.
        options.demoDevice.emplace(device);
        auto window = std::make_unique<TForm1>(options);
        window->show();
        return window;
    }
    static QString sFreqBand(TForm1& w) { return w.findChild<QLabel*>("sFreqBand")->text(); }

private slots:
    // QtTest calls init before every test function. Replacing the pointer destroys the previous
    // QTemporaryDir, which removes its folder.
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    void shouldRefreshTheWindowAfterAReadAndKeepProcessingEventsMeanwhile()
    {
        DemoRadio radio(RadioVariant::S, kVhf);
        std::string error;
        QVERIFY2(radio.start(error), error.c_str());
        auto window = startWindow(radio.devicePath());
        QCOMPARE(sFreqBand(*window), QString("400.00000-480.00000"));

        // While the dialog runs: count the ticks of an ordinary timer and watch the bar move.
        int ticks = 0;
        int highestBar = 0;
        QTimer watcher;
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            ++ticks;
            if (auto* bar = window->findChild<QProgressBar*>("ProgressBar1")) highestBar = std::max(highestBar, bar->value());
        });
        // A 20 ms period: if the event loop is free for the whole transfer, it gives about elapsed
        // / 20 ticks.
        watcher.start(20);
        QElapsedTimer clock;
        clock.start();
        DialogAnswerer answers({"ProgramStart", "OKBtn"});
        // The clock spans this click because the click returns only once the dialog is done. The
        // watcher can tick only if events are processed during the transfer.
        QTest::mouseClick(window->findChild<QToolButton*>("ToolButton_Read"), Qt::LeftButton);
        const qint64 elapsed = clock.elapsed();
        watcher.stop();

        QVERIFY(answers.allAnswered());
        QCOMPARE(answers.titles().value(0), QString("Read from radio"));
        QCOMPARE(answers.seen().value(1), QString("SUCCESS"));
        QCOMPARE(sFreqBand(*window), QString("136.00000-174.00000"));
        // A paced read takes seconds; the event loop ran all along (not one blocking wait).
        QVERIFY2(elapsed > 2000, qPrintable(QString::number(elapsed)));
        // At least half of the ideal tick count is required. For example, 3000 ms elapsed needs
        // more than 3000 / 20 / 2 = 75 ticks.
        QVERIFY2(ticks > elapsed / 20 / 2, qPrintable(QString("%1 ticks in %2 ms").arg(ticks).arg(elapsed)));
        QVERIFY(highestBar >= 90);
    }

    void shouldLeaveTheWindowAsItWasAndSayWhyWhenAReadFails_data()
    {
        QTest::addColumn<bool>("radioThere");
        QTest::addColumn<bool>("autoSearch");
        QTest::addColumn<QString>("reason");
        // Rows one and two use a radio that answers nothing. Row three points port 1 at a missing
        // file in the temporary folder, with the radio still running.
        QTest::newRow("radio silent, automatic search") << true << true << "Automatic search: no radio answered on ports 1";
        QTest::newRow("radio silent, fixed port") << true << false << "No answer from the radio on port 1";
        QTest::newRow("port missing") << false << false << "the device does not exist";
    }
    void shouldLeaveTheWindowAsItWasAndSayWhyWhenAReadFails()
    {
        QFETCH(bool, radioThere);
        QFETCH(bool, autoSearch);
        QFETCH(QString, reason);
        RadioFaults silent;
        // With 0, the demo radio stays silent from its first request on.
        silent.silentAfterRequests = 0;
        DemoRadio radio(RadioVariant::S, kVhf, silent);
        std::string error;
        QVERIFY2(radio.start(error), error.c_str());
        const std::string device = radioThere ? radio.devicePath() : m_dir->filePath("no-such-device").toStdString();
        auto window = startWindow(device, autoSearch);
        // Channel 3 is edited before the read, so the config differs from the startup state. A
        // read that overwrote any part of it would then break the byte comparison.
        QVERIFY(window->document().commitChannelText(3, ChannelColumn::RxFreq, "430.000").changed());
        const auto before = ConfigBytes(window->document().config());

        DialogAnswerer answers({"ProgramStart", "OKBtn"});
        window->findChild<QAction*>("MenuEdit_Read")->trigger();
        QVERIFY(answers.allAnswered());
        const QString message = answers.seen().value(1);
        // A failed read's message begins with "Communication False", and the row's reason must
        // appear in it.
        QVERIFY2(message.startsWith("Communication False"), qPrintable(message));
        QVERIFY2(message.contains(reason), qPrintable(message));
        QCOMPARE(ConfigBytes(window->document().config()), before);
        QCOMPARE(sFreqBand(*window), QString("400.00000-480.00000"));
    }

    void shouldSayWhichChannelsAnOldLayoutRadioCouldNotTake()
    {
        DemoRadio radio(RadioVariant::Old);
        std::string error;
        QVERIFY2(radio.start(error), error.c_str());
        auto window = startWindow(radio.devicePath());
        // Channels 17 and 40 are above 16, and channel 2 is not, so the message must name exactly
        // 2 channels.
        for (const int channel : {2, 17, 40}) {
            QVERIFY(window->document().commitChannelText(channel, ChannelColumn::RxFreq, "440.000").changed());
        }
        DialogAnswerer answers({"ProgramStart", "OKBtn"});
        QTest::mouseClick(window->findChild<QToolButton*>("ToolButton_Write"), Qt::LeftButton);
        QVERIFY(answers.allAnswered());
        QCOMPARE(answers.titles().value(0), QString("Write to radio"));
        const QString message = answers.seen().value(1);
        QVERIFY2(message.startsWith("SUCCESS") && message.contains("2 channels above 16"), qPrintable(message));
    }

    void shouldEndTheTransferSilentlyWhenTheDialogIsClosed()
    {
        DemoRadio radio(RadioVariant::S, kVhf);
        std::string error;
        QVERIFY2(radio.start(error), error.c_str());
        auto window = startWindow(radio.devicePath());
        const auto before = ConfigBytes(window->document().config());
        int messages = 0;
        QTimer closer;
        // Polls every 10 ms. Any warning dialog that becomes the active modal widget is counted,
        // and the modal is closed once the bar reaches 20.
        QObject::connect(&closer, &QTimer::timeout, [&] {
            auto* bar = window->findChild<QProgressBar*>("ProgressBar1");
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr) return;
            if (modal->objectName() == "UserWarnDlg") ++messages;
            if (bar != nullptr && bar->value() >= 20) modal->close();  // the close box, mid-transfer
        });
        closer.start(10);
        // Only the start button is listed, because closing mid-transfer must bring up no message
        // to acknowledge.
        DialogAnswerer answers({"ProgramStart"});
        window->findChild<QAction*>("MenuEdit_Read")->trigger();
        closer.stop();
        QCOMPARE(messages, 0);
        QCOMPARE(ConfigBytes(window->document().config()), before);
        QCOMPARE(sFreqBand(*window), QString("400.00000-480.00000"));
    }
};

QTEST_MAIN(ProgramDialogTest)
#include "ProgramDialogTest.moc"
