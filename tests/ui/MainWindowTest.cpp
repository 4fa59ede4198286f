// The main window: the configuration file at start-up and exit, the language switch, the close
// prompt and the data-file commands, driven through the window's own menus, buttons and dialogs.

#include "GuiTestSupport.h"

#include "model/AppLang.h"
#include "model/IniFile.h"
#include "ui/AppConfig.h"
#include "ui/ChannelPage.h"
#include "ui/MainWindow.h"
#include "ui/OptionPage.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

using namespace rvnp4;
using namespace rvnp4::ui;
using rvnp4::test::DialogAnswerer;

namespace {

// Raw object bytes of the configuration, so the tests can show that a language switch or a
// cancelled command leaves every byte as it was.
std::vector<std::uint8_t> ConfigBytes(const RadioConfig& cfg)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&cfg);
    return {bytes, bytes + sizeof cfg};
}

void WriteText(const std::filesystem::path& path, const std::string& text)
{
    // Written in binary mode, so the file holds exactly the given bytes, including the NULs of the
    // "binary garbage" row.
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // The configuration file lives in the per-case temporary folder, so no case reads or changes a
    // real one.
    std::filesystem::path configPath() const { return std::filesystem::path(m_dir->path().toStdString()) / "_config.ini"; }
    std::filesystem::path file(const char* name) const { return std::filesystem::path(m_dir->path().toStdString()) / name; }

    std::unique_ptr<TForm1> startWindow()
    {
        StartOptions options;
        options.configFile = configPath();
        // A fixed system locale makes the fallback for an out-of-range language the same on every
        // machine.
        options.systemLocale = std::string("C");
        auto window = std::make_unique<TForm1>(options);
        window->show();
        return window;
    }
    static QString sFreqBand(TForm1& w) { return w.findChild<QLabel*>("sFreqBand")->text(); }
    static QString menuText(TForm1& w, const char* name) { return w.findChild<QMenu*>(name)->menuAction()->text(); }
    static QAction* action(TForm1& w, const char* name) { return w.findChild<QAction*>(name); }

private slots:
    // A new temporary folder for each case. Replacing the previous one removes it along with its
    // files, since QTemporaryDir removes itself by default.
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    void shouldCreateTheConfigFileWithEveryKeyOnFirstStart()
    {
        { auto window = startWindow(); QCOMPARE(window->configFileState(), ConfigFileState::Created); }
        const IniLoadResult loaded = IniFile::load(configPath());
        QCOMPARE(loaded.status, IniLoadStatus::Loaded);
        const IniFile& ini = loaded.ini;
        QCOMPARE(ini.value("config", "Port").value_or(""), std::string("1"));
        QCOMPARE(ini.value("config", "Language").value_or(""), std::string("1"));
        QCOMPARE(ini.value("config", "AutoSeachPort").value_or(""), std::string("1"));
        // Every grid row height is expected at 20, and every column width at its entry in the
        // default width tables.
        for (int i = 0; i < kChannelGridRows; ++i) QCOMPARE(ini.getInt("control", "ChSG_Row" + std::to_string(i), -1), 20);
        for (int i = 0; i < kChannelGridColumns; ++i) {
            QCOMPARE(ini.getInt("control", "ChSG_Col" + std::to_string(i), -1), kChannelColumnWidths[i]);
        }
        for (int i = 0; i < kAddrBookGridRows; ++i) QCOMPARE(ini.getInt("control", "DtmfAbSG_Row" + std::to_string(i), -1), 20);
        for (int i = 0; i < kAddrBookGridColumns; ++i) {
            QCOMPARE(ini.getInt("control", "DtmfAbSG_Col" + std::to_string(i), -1), kAddrBookColumnWidths[i]);
        }
        QCOMPARE(ini.value("Band", "band-1 min").value_or(""), std::string("136000000"));
        QCOMPARE(ini.value("Band", "band-6 max").value_or(""), std::string("520000000"));
        // Created as 4; the exit writes the preset the band is: 400-480 MHz is preset 4, index 3.
        QCOMPARE(ini.value("Band", "band Selete").value_or(""), std::string("3"));
        QCOMPARE(ini.value("Band", "band min").value_or(""), std::string("400000000"));
        QCOMPARE(ini.value("Band", "band max").value_or(""), std::string("480000000"));
        for (const char* section : {"chs", "cht", "eng"}) {
            QCOMPARE(ini.getString(section, "AppName", "x"), std::string(" "));
            QCOMPARE(ini.getString(section, "Company", "x"), std::string(" "));
        }
        // The names as spelled (no percent-encoding), the band keys in their order.
        const std::string text = ReadText(configPath());
        QVERIFY(text.find("band Selete=3") != std::string::npos);
        // at holds the position of the previous key. Each band-n min/max key must be found at or
        // after it, which proves the order band-1 min, band-1 max, band-2 min, and so on up to
        // band-6 max.
        std::size_t at = 0;
        for (int n = 1; n <= 6; ++n) {
            for (const char* limit : {" min=", " max="}) {
                const std::size_t next = text.find("band-" + std::to_string(n) + limit);
                QVERIFY(next != std::string::npos && next >= at);
                at = next;
            }
        }
        // The selected band and its limits follow all six presets, with "band min" after the
        // selection key.
        QVERIFY(text.find("band Selete") > at && text.find("band min") > text.find("band Selete"));
    }

    void shouldGiveAColumnMissingFromTheFileAWidthOfZero()
    {
        AppConfig defaults;
        IniFile ini = NewAppConfigFile(defaults);
        std::string text = ini.text();
        const std::size_t line = text.find("ChSG_Col3=");
        // Erases from the key through its newline, removing the whole ChSG_Col3 line, so the file
        // lacks only that key.
        text.erase(line, text.find('\n', line) - line + 1);
        WriteText(configPath(), text);
        auto window = startWindow();
        const auto& widths = window->findChild<ChannelPage*>("TabSheet_ChInfo")->gridLayout().columnWidths;
        // The missing column gets 0 rather than its default, while its neighbour keeps the default
        // from the file.
        QCOMPARE(widths[3], 0);
        QCOMPARE(widths[2], kChannelColumnWidths[2]);
    }

    void shouldStartWithFallbacksFromANonsenseFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("column0");
        QTest::addColumn<int>("row0");
        // Each row gives the file's content, the language expected, channel column 0's width and
        // row 0's height. A negative width becomes 0, while a negative height falls back to 20.
        QTest::newRow("negative sizes") << QByteArray("[control]\nChSG_Col0=-5\nChSG_Row0=-20\n") << 1 << 0 << 20;
        QTest::newRow("port 99, language 7")
            << QByteArray("[config]\nPort=99\nLanguage=7\n[control]\nChSG_Col0=30\n") << 7 << 30 << 20;
        // The explicit length of 12 keeps the leading NUL and the bytes after it in the array.
        QTest::newRow("binary garbage") << QByteArray("\x00\xff[\x01=\n=\n[[[\n", 12) << 1 << 0 << 20;
        QTest::newRow("band nonsense")
            << QByteArray("[Band]\nband min=abc\nband max=-1\nband Selete=77\n") << 1 << 0 << 20;
    }
    void shouldStartWithFallbacksFromANonsenseFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, language);
        QFETCH(int, column0);
        QFETCH(int, row0);
        WriteText(configPath(), content.toStdString());
        auto window = startWindow();
        QCOMPARE(window->language(), language);
        // Port 99 in the file is expected to give selected port 1, whichever row is run.
        QCOMPARE(window->document().ports().selectedPort, 1U);
        const auto& layout = window->findChild<ChannelPage*>("TabSheet_ChInfo")->gridLayout();
        QCOMPARE(layout.columnWidths[0], column0);
        QCOMPARE(layout.rowHeights[0], row0);
        // Nonsense band values leave the default 400–480 MHz band in the label.
        QCOMPARE(sFreqBand(*window), QString("400.00000-480.00000"));
        // A language outside 0..2 follows the system language and checks no menu item.
        const bool foreign = language > 2;
        QCOMPARE(action(*window, "MenuLanguage_Chs")->isChecked(), !foreign && language == 1);
        QVERIFY(!action(*window, "MenuLanguage_Cht")->isChecked());
    }

    void shouldKeepPortLanguageBandAndGridSizesFromOneRunToTheNext()
    {
        ChannelGridLayout channels = DefaultChannelGridLayout();
        // Values that differ from the defaults, so reading them back proves they were kept rather
        // than rebuilt.
        channels.rowHeights[7] = 33;
        channels.columnWidths[8] = 120;
        AddrBookGridLayout book = DefaultAddrBookGridLayout();
        book.columnWidths[2] = 99;
        {
            auto window = startWindow();
            // A band change resets every record, the selected port included: the port comes after.
            QCOMPARE(window->document().changeBand({136'000'000, 174'000'000}), EditOutcome::Stored);
            window->document().ports().selectedPort = 3;
            window->document().ports().AutoSeachPort = false;
            window->findChild<ChannelPage*>("TabSheet_ChInfo")->setGridLayout(channels);
            window->findChild<OptionPage*>("TabSheet_Option")->setGridLayout(book);
            QTest::mouseClick(window->findChild<QToolButton*>("ToolButton5"), Qt::LeftButton);  // English
            QCOMPARE(window->language(), 0);
        }
        // Read after the block's end, that is after the first window's exit wrote the file.
        const IniFile ini = IniFile::load(configPath()).ini;
        QCOMPARE(ini.getInt("config", "Port", 0), 3);  // kept in the file even where port 3 is absent
        QCOMPARE(ini.value("config", "AutoSeachPort").value_or(""), std::string("0"));
        QCOMPARE(ini.getInt("config", "Language", -1), 0);
        QCOMPARE(ini.getInt("Band", "band min", 0), 136'000'000);

        // A second start reads the file the first run wrote. Language, the English menu text, the
        // auto-search flag, band and both grid layouts must all come back.
        auto window = startWindow();
        QCOMPARE(window->language(), 0);
        QCOMPARE(menuText(*window, "MenuFile"), QString("&File"));
        QVERIFY(!window->document().ports().AutoSeachPort);
        QCOMPARE(sFreqBand(*window), QString("136.00000-174.00000"));
        QCOMPARE(window->findChild<ChannelPage*>("TabSheet_ChInfo")->gridLayout(), channels);
        QCOMPARE(window->findChild<OptionPage*>("TabSheet_Option")->gridLayout(), book);
    }

    void shouldShowTraditionalTextsThroughBig5AndComeBackToEnglish()
    {
        auto window = startWindow();
        // An edit made before the switch. The switch must change texts only, never the
        // configuration bytes.
        QVERIFY(window->document().commitChannelText(1, ChannelColumn::RxFreq, "435.125").changed());
        const auto before = ConfigBytes(window->document().config());

        QTest::mouseClick(window->findChild<QToolButton*>("ToolButton3"), Qt::LeftButton);
        QCOMPARE(window->language(), 2);
        // The row arrives as Big5 bytes (文 A4E5, 件 A5F3) and shows as the characters.
        QCOMPARE(GetLangText(window->lang(), 1), std::string("\xA4\xE5\xA5\xF3(&F)"));
        QCOMPARE(menuText(*window, "MenuFile"), QString::fromUtf8("文件(&F)"));
        QCOMPARE(menuText(*window, "MenuEdit"), QString::fromUtf8("編輯(&E)"));
        QCOMPARE(window->findChild<QTabWidget*>("PageControl_Home")->tabText(0), QString::fromUtf8("信道編輯"));
        QVERIFY(action(*window, "MenuLanguage_Cht")->isChecked());
        QVERIFY(!action(*window, "MenuLanguage_Chs")->isChecked());
        QCOMPARE(ConfigBytes(window->document().config()), before);

        action(*window, "MenuLanguage_En")->trigger();
        QCOMPARE(menuText(*window, "MenuFile"), QString("&File"));
        QCOMPARE(window->findChild<QTabWidget*>("PageControl_Home")->tabText(0), QString("Channel information"));
        QCOMPARE(action(*window, "MenuEdit_Read")->toolTip(), QString("Read from radio"));
        // Switching back to English restores the Read action's tool tip and its Ctrl+R shortcut.
        QCOMPARE(action(*window, "MenuEdit_Read")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
        QCOMPARE(ConfigBytes(window->document().config()), before);
    }

    void shouldCloseOrStayOpenAsTheClosePromptIsAnswered_data()
    {
        // Each row gives the button clicked on the close prompt, whether the file prompt returns a
        // name, and whether the window closes and the file is written. "Yes" with a cancelled save
        // still closes without writing.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("saveName");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("saved");
        QTest::newRow("Yes, saved") << "OKBtn" << true << true << true;
        QTest::newRow("Yes, save cancelled") << "OKBtn" << false << true << false;
        QTest::newRow("No") << "NoBtn" << true << true << false;
        QTest::newRow("Cancel") << "CancelBtn" << true << false << false;
    }
    void shouldCloseOrStayOpenAsTheClosePromptIsAnswered()
    {
        QFETCH(QString, answer);
        QFETCH(bool, saveName);
        QFETCH(bool, closed);
        QFETCH(bool, saved);
        auto window = startWindow();
        const auto target = file("kept.Tvd");
        window->setDataFilePrompt([&](QWidget*, const TAppLang&, bool) {
            // An empty name stands for a cancelled save dialog.
            return saveName ? QString::fromStdString(target.string()) : QString();
        });
        DialogAnswerer answers({answer});
        // close() opens the prompt modally and returns whether the window actually closed. The
        // answerer clicks the row's button from inside that modal loop.
        QCOMPARE(window->close(), closed);
        QVERIFY(answers.allAnswered());
        QCOMPARE(window->isVisible(), !closed);
        QCOMPARE(std::filesystem::exists(target), saved);
        // A saved file is exactly kRadioConfigSize bytes.
        if (saved) QCOMPARE(std::filesystem::file_size(target), std::uintmax_t{kRadioConfigSize});
    }

    void shouldChangeNothingWhenNewIsCancelledAndClearEverythingOnOk()
    {
        auto window = startWindow();
        QVERIFY(window->document().commitChannelText(5, ChannelColumn::RxFreq, "440.000").changed());
        const auto before = ConfigBytes(window->document().config());
        {
            // The inner block destroys this answerer, and stops its timer, before the next one
            // starts, so each answers only its own dialog. The prompt's label text is checked too.
            DialogAnswerer answers({"CancelBtn"});
            QTest::mouseClick(window->findChild<QToolButton*>("ToolButton_New"), Qt::LeftButton);
            QCOMPARE(answers.seen().value(0), QString::fromUtf8("清除所有数据？"));
        }
        QCOMPARE(ConfigBytes(window->document().config()), before);
        DialogAnswerer answers({"OKBtn"});
        action(*window, "MenuFile_New")->trigger();
        // OK through the menu action clears the document, so channel 5 is no longer in use.
        QVERIFY(!IsChannelUsed(window->document().config(), 5));
    }

    void shouldLoadAShortFileAsFarAsItGoesAndSaySo()
    {
        auto window = startWindow();
        action(*window, "MenuLanguage_En")->trigger();
        const auto before = ConfigBytes(window->document().config());
        // 100 bytes of 0x5A, far shorter than a RadioConfig file.
        std::string shortFile(100, '\x5A');
        WriteText(file("short.Tvd"), shortFile);
        window->setDataFilePrompt([&](QWidget*, const TAppLang&, bool) { return QString::fromStdString(file("short.Tvd").string()); });
        DialogAnswerer answers({"OKBtn"});
        QTest::mouseClick(window->findChild<QToolButton*>("ToolButton_Open"), Qt::LeftButton);
        QVERIFY(answers.allAnswered());
        QVERIFY(answers.seen().value(0).contains("only 100 bytes long"));
        const auto after = ConfigBytes(window->document().config());
        // The first 100 bytes come from the file, and every later byte keeps its value from before
        // the open. A short file is loaded as far as it goes, and the dialog says how long it was.
        QVERIFY(std::all_of(after.begin(), after.begin() + 100, [](std::uint8_t b) { return b == 0x5A; }));
        QVERIFY(std::equal(after.begin() + 100, after.end(), before.begin() + 100));
    }

    void shouldReportAFileThatCannotBeReadOrWritten_data()
    {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("headline");
        QTest::newRow("open a folder") << false << "The file was not opened.";
        QTest::newRow("save into a missing folder") << true << "The data was NOT saved.";
    }
    void shouldReportAFileThatCannotBeReadOrWritten()
    {
        QFETCH(bool, save);
        QFETCH(QString, headline);
        auto window = startWindow();
        action(*window, "MenuLanguage_En")->trigger();
        const auto before = ConfigBytes(window->document().config());
        // Open is pointed at the temporary folder itself, which is not a file. Save is pointed
        // into a subfolder that does not exist.
        const auto path = save ? file("missing/x.Tvd") : std::filesystem::path(m_dir->path().toStdString());
        window->setDataFilePrompt([&](QWidget*, const TAppLang&, bool) { return QString::fromStdString(path.string()); });
        DialogAnswerer answers({"OKBtn"});
        action(*window, save ? "MenuFile_Save" : "MenuFile_Open")->trigger();
        QVERIFY(answers.seen().value(0).startsWith(headline));
        QVERIFY(answers.seen().value(0).contains(QString::fromStdString(path.filename().string())));
        QCOMPARE(ConfigBytes(window->document().config()), before);
        // A failed save must not leave a file behind. For open the path is the existing folder, so
        // the check applies only when saving.
        QVERIFY(!std::filesystem::exists(path) || !save);
    }

    void shouldShowTheAboutBoxInTheLanguage()
    {
        auto window = startWindow();
        action(*window, "MenuLanguage_En")->trigger();
        DialogAnswerer answers({"OKBtn"});
        action(*window, "MenuAbout")->trigger();
        // The answerer records the dialog's window title as well as its label texts, so both title
        // and contents are checked in English.
        QCOMPARE(answers.titles().value(0), QString("About"));
        QVERIFY(answers.seen().value(0).contains("RVN-P4 Radio Programming Software"));
        QVERIFY(answers.seen().value(0).contains("Version: V1.0.0"));
    }
};

// QTEST_MAIN creates the QApplication and runs each private slot, with init before each one.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
