/*
 * Main window: the constructor loads the application configuration, scans serial ports when the
 * file was loaded, creates the document and its signals, and then builds the actions, pages and
 * edit actions before applying the language. Every command that reads or changes the document
 * first calls commitEdits, which makes each page store its open editor and moves focus to the
 * hidden bHide button. A language change, or a document reset, rebuilds every caption and reloads
 * the pages. FormDestroy writes the configuration with the document's port, band, language and
 * grid sizes; it runs at destruction and from the adjustment tools.
 */
#include "ui/MainWindow.h"

#include "dialogs/CommunicationPortDialog.h"
#include "dialogs/NoticeDialogs.h"
#include "dialogs/PasswordDialogs.h"
#include "dialogs/PasswordDlg.h"
#include "dialogs/ProgramDialog.h"
#include "link/PortScan.h"
#include "model/BandPreset.h"
#include "ui/ChannelPage.h"
#include "ui/DocumentSignals.h"
#include "ui/EditActions.h"
#include "ui/KeyPage.h"
#include "ui/LangUi.h"
#include "ui/MainActions.h"
#include "ui/OptionPage.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace rvnp4::ui {
namespace {

// The client area; the menu bar's height is added when the window is sized.
constexpr int kClientWidth = 699;
constexpr int kClientHeight = 538;
// Rows of the language table for the title, the tab captions and the transfer dialogs' captions.
constexpr int kRowTitle = 0;
constexpr int kRowChannelPage = 25;
constexpr int kRowOptionPage = 35;
constexpr int kRowKeyPage = 174;
constexpr int kRowReadCaption = 247;
constexpr int kRowWriteCaption = 248;

}  // namespace

TForm1::TForm1(const StartOptions& options, QWidget* parent)
    : QMainWindow(parent), m_options(options), m_lang(options.systemLocale)
{
    setObjectName("Form1");

    ConfigLoad loaded = LoadOrCreateAppConfig(m_options.configFile);
    m_config = loaded.config;
    m_configState = loaded.state;
    m_directory = loaded.directory;
    if (m_options.demoDevice) {
        // The demo radio is port 1; the other numbers lead nowhere, so that no search opens a
        // real device.
        m_directory.setDevice(1, *m_options.demoDevice);
        for (unsigned n = 2; n <= kMaxPortNumber; ++n) m_directory.setDevice(n, "");
    }
    // Only a configuration loaded from its file has its port list scanned and its selected port
    // validated.
    if (m_configState == ConfigFileState::Loaded) {
        const auto port = MakeSystemSerialPort();
        ScanComPorts(*port, m_directory, m_config.ports);
        ValidateSelectedPort(m_config.ports);
    }
    m_language = m_config.language;

    // ResetAllToDefaults sets the selected port to 1; the validated port from the configuration
    // file is put back after it, so that the port the user chose holds across runs.
    m_document = std::make_unique<ConfigDocument>(m_config.band);
    // In demo mode port 1 is selected, matching the device set above.
    m_document->ports().selectedPort = m_options.demoDevice ? 1U : m_config.ports.selectedPort;
    m_document->ports().AutoSeachPort = m_config.ports.AutoSeachPort;
    m_signals = std::make_unique<DocumentSignals>(*m_document);

    // EditActions needs both the channel page and MenuEdit, so it is created after the actions and
    // the pages. connectCommands needs all three.
    m_actions = new MainActions(this);
    buildPages();
    // The callback lets the edit commands commit open editors before they act.
    m_editActions = new EditActions(*m_document, *m_channelPage, m_actions->MenuEdit, [this] { commitEdits(); }, this);
    connectCommands();

    statusBar()->setObjectName("StatusBar1");
    statusBar()->setSizeGripEnabled(false);
    // The status label exists only in demo mode, which is why ApplyLanguageTexts checks it for
    // null.
    if (m_options.demoDevice) {
        m_demoLabel = new QLabel(this);
        m_demoLabel->setObjectName("sDemoRadio");
        m_demoLabel->setContentsMargins(0, 0, 8, 0);
        statusBar()->addPermanentWidget(m_demoLabel);
    }

    // The language type is synced before any text is built, so every caption below is in the
    // configured language.
    SyncAppLangType(m_lang, m_language);
    ApplyLanguageTexts();

    // The size is fixed at the client area plus the menu bar's current height.
    setFixedSize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
    if (const QScreen* screen = QGuiApplication::primaryScreen(); screen != nullptr) {
        // The window is centred on the primary screen's available area; with no screen, it stays
        // where it is.
        move(screen->availableGeometry().center() - rect().center());
    }
}

TForm1::~TForm1()
{
    // An open editor stores its value while the document is still there.
    commitEdits();
    // FormDestroy reads the grid sizes from the pages, so it runs before they are deleted below.
    FormDestroy();
    // The pages and the edit actions observe the document: they go before it does.
    delete m_editActions;
    delete takeCentralWidget();
}

void TForm1::buildPages()
{
    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(2, 2, 2, 2);
    // A focus sink in the top-left corner: commands that need committed values focus it.
    bHide = new QPushButton(client);
    bHide->setObjectName("bHide");
    // The 1 by 1 flat button is placed by hand, outside the layout; StrongFocus lets setFocus move
    // focus onto it.
    bHide->setGeometry(0, 0, 1, 1);
    bHide->setFlat(true);
    bHide->setFocusPolicy(Qt::StrongFocus);

    PageControl_Home = new QTabWidget(client);
    PageControl_Home->setObjectName("PageControl_Home");
    m_channelPage = new ChannelPage(*m_document, PageControl_Home);
    // Each grid takes its row heights and column widths from the configuration file.
    m_channelPage->setGridLayout(m_config.channelGrid);
    m_optionPage = new OptionPage(*m_document, PageControl_Home);
    m_optionPage->setGridLayout(m_config.addrBookGrid);
    m_keyPage = new KeyPage(*m_document, PageControl_Home);
    PageControl_Home->addTab(m_channelPage, QString());
    PageControl_Home->addTab(m_optionPage, QString());
    PageControl_Home->addTab(m_keyPage, QString());
    layout->addWidget(PageControl_Home);
    // Raised above the tab widget, so the tab widget does not cover it.
    bHide->raise();
    setCentralWidget(client);
}

void TForm1::connectCommands()
{
    MainActions& a = *m_actions;
    // The tool buttons share these actions, so each connection serves a menu item and its button.
    connect(a.MenuFile_New, &QAction::triggered, this, &TForm1::MenuFile_NewClick);
    connect(a.MenuFile_Open, &QAction::triggered, this, &TForm1::MenuFile_OpenClick);
    connect(a.MenuFile_Save, &QAction::triggered, this, &TForm1::MenuFile_SaveClick);
    connect(a.MenuFile_Exit, &QAction::triggered, this, &TForm1::MenuFile_ExitClick);
    connect(a.MenuEdit_Read, &QAction::triggered, this, &TForm1::MenuEdit_ReadClick);
    connect(a.MenuEdit_Write, &QAction::triggered, this, &TForm1::MenuEdit_WriteClick);
    connect(a.MenuLanguage_Chs, &QAction::triggered, this, &TForm1::MenuLanguage_ChsClick);
    connect(a.MenuLanguage_Cht, &QAction::triggered, this, &TForm1::MenuLanguage_ChtClick);
    connect(a.MenuLanguage_En, &QAction::triggered, this, &TForm1::MenuLanguage_EnClick);
    connect(a.MenuAbout, &QAction::triggered, this, &TForm1::MenuAboutClick);
    connect(a.MenuPort, &QAction::triggered, this, &TForm1::MenuPortClick);
    connect(a.MenuEdit_Password, &QAction::triggered, this, &TForm1::MenuEdit_PasswordClick);
    connect(a.MenuEdit_SetRadioNewPD, &QAction::triggered, this, &TForm1::MenuEdit_SetRadioNewPDClick);
    connect(a.MenuAdjustment, &QAction::triggered, this, &TForm1::MenuAdjustmentClick);
    // After File New, Open and a read from the radio every page shows the new records.
    connect(m_signals.get(), &DocumentSignals::reset, this, [this] { ApplyLanguageTexts(); });
    // A band window change reloads only the channel page.
    connect(m_signals.get(), &DocumentSignals::bandWindowChanged, m_channelPage, &Page::reload);
}

void TForm1::ApplyLanguageTexts()
{
    // The language's font first, so that every text below is measured in it.
    const QFont font = WindowFont(m_lang);
    QApplication::setFont(font);
    setFont(font);
    // The key page is retranslated here, before the captions, and the loop below skips its
    // retranslate so its lists are built only once.
    m_keyPage->retranslate(m_lang);  // BuildKeyFunctionLists
    const QString title = LangText(m_lang, kRowTitle);
    // With no display name, the title bar shows only the language's title.
    QApplication::setApplicationDisplayName(QString());
    setWindowTitle(title);
    m_actions->retranslate(m_lang, m_language);
    // The band preset index is matched again against the document's band, with the previous index
    // passed in, every time the texts are applied, including after a reset.
    m_config.BandPresetIndex = MatchBandPreset(m_config.BandPresets, m_document->band(), m_config.BandPresetIndex);
    m_editActions->retranslate(m_lang);
    PageControl_Home->setTabText(0, LangText(m_lang, kRowChannelPage));
    PageControl_Home->setTabText(1, LangText(m_lang, kRowOptionPage));
    PageControl_Home->setTabText(2, LangText(m_lang, kRowKeyPage));
    if (m_demoLabel != nullptr) {
        m_demoLabel->setText(LangText(m_lang, Message{MessageId::DemoRadioStatus, {*m_options.demoDevice}}));
    }
    // Every page is reloaded, so its values are shown in the new texts.
    for (Page* page : std::initializer_list<Page*>{m_channelPage, m_optionPage, m_keyPage}) {
        if (page != m_keyPage) page->retranslate(m_lang);
        page->reload();
    }
}

void TForm1::commitEdits()
{
    for (Page* page : std::initializer_list<Page*>{m_channelPage, m_optionPage, m_keyPage}) page->commitEdits();
    // Focus moves to bHide, so no editor keeps it after its value is stored.
    bHide->setFocus();
}

// Committing before the switch keeps typed values, which the reload in ApplyLanguageTexts would
// otherwise replace.
void TForm1::setLanguage(int language)
{
    commitEdits();
    m_language = language;
    SyncAppLangType(m_lang, m_language);
    ApplyLanguageTexts();
}

void TForm1::MenuLanguage_ChsClick() { setLanguage(kLanguageSimplified); }
void TForm1::MenuLanguage_ChtClick() { setLanguage(kLanguageTraditional); }
void TForm1::MenuLanguage_EnClick() { setLanguage(kLanguageEnglish); }

void TForm1::MenuFile_NewClick()
{
    commitEdits();
    NewDataFile(this, *m_document, m_lang);
}

// Open and Save show the channel page first. A cancelled file prompt returns an empty path, and
// nothing is done.
void TForm1::MenuFile_OpenClick()
{
    PageControl_Home->setCurrentWidget(m_channelPage);
    commitEdits();
    const QString path = m_prompt(this, m_lang, false);
    if (!path.isEmpty()) OpenDataFile(this, *m_document, m_lang, path);
}

void TForm1::MenuFile_SaveClick()
{
    PageControl_Home->setCurrentWidget(m_channelPage);
    commitEdits();
    const QString path = m_prompt(this, m_lang, true);
    if (!path.isEmpty()) SaveDataFile(this, *m_document, m_lang, path);
}

void TForm1::MenuFile_ExitClick() { close(); }

// Read and write share one modal dialog, differing only in direction and caption row.
void TForm1::runConfigTransfer(bool read)
{
    PageControl_Home->setCurrentWidget(m_channelPage);
    commitEdits();
    TProgramDialog dialog(*m_document, m_directory, m_lang, TransferKind::Config, read,
                          m_options.configFile.string(), this);
    dialog.setWindowTitle(LangText(m_lang, read ? kRowReadCaption : kRowWriteCaption));
    dialog.exec();
}

void TForm1::MenuEdit_ReadClick() { runConfigTransfer(true); }
void TForm1::MenuEdit_WriteClick() { runConfigTransfer(false); }

void TForm1::MenuAboutClick()
{
    TAboutDlg dialog(m_lang, this);
    dialog.exec();
}

// Port devices are stored only when the dialog is accepted. A failure comes back as a language
// message and is shown as a warning.
void TForm1::MenuPortClick()
{
    TCommunicationPort dialog(m_document->ports(), m_directory, m_lang, this);
    if (dialog.exec() != QDialog::Accepted) return;
    if (const auto failed = StorePortDevices(dialog.portDevices(), m_directory, m_options.configFile)) {
        TUserWarnDlg::Show(m_lang, LangText(m_lang, *failed), this);
    }
}

void TForm1::MenuEdit_PasswordClick()
{
    commitEdits();
    TSetPasswordDlg dialog(*m_document, m_lang, this);
    dialog.exec();
}

void TForm1::MenuEdit_SetRadioNewPDClick()
{
    commitEdits();
    TNewPasswordDlg dialog(RadioLink{*m_document, m_directory, m_lang, m_options.configFile.string()}, this);
    dialog.exec();
}

// The tools get callbacks: one writes the configuration through FormDestroy, the other runs the
// same write command as the menu.
void TForm1::MenuAdjustmentClick()
{
    commitEdits();
    // A band change writes the configuration file at once, as at exit.
    const FactoryTools tools{RadioLink{*m_document, m_directory, m_lang, m_options.configFile.string()},
                             [this] { FormDestroy(); }, [this] { MenuEdit_WriteClick(); }};
    TPasswordDlg dialog(tools, this);
    dialog.exec();
}

// Yes saves and closes, No closes without saving, and any other result of the prompt keeps the
// window open.
void TForm1::closeEvent(QCloseEvent* event)
{
    TMyWarnDlg_3 prompt(m_lang, this);
    switch (prompt.exec()) {
    case TMyWarnDlg_3::Yes:
        // The window closes whether or not the save dialog is cancelled.
        MenuFile_SaveClick();
        event->accept();
        break;
    case TMyWarnDlg_3::No: event->accept(); break;
    default: event->ignore(); break;
    }
}

// The live values overlay a copy of m_config, which itself is left unchanged; each call writes the
// file again.
void TForm1::FormDestroy()
{
    AppConfig config = m_config;
    config.ports.selectedPort = m_document->ports().selectedPort;
    config.ports.AutoSeachPort = m_document->ports().AutoSeachPort;
    config.language = m_language;
    config.band = m_document->band();
    config.channelGrid = m_channelPage->gridLayout();
    config.addrBookGrid = m_optionPage->gridLayout();
    // A failed write is not reported: the window is already gone.
    SaveAppConfigAtExit(m_options.configFile, config);
}

}  // namespace rvnp4::ui
