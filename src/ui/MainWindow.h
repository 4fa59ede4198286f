#pragma once
// TForm1: the application's main window. It owns the edited records (ConfigDocument), the
// language, the configuration file's values and the port map, shows the records on three pages
// and offers every command through its menus and tool bar. It reads the configuration file at
// start-up and writes it when it is destroyed. The pages show the records; this class only wires
// the commands: the data-file commands (DataFileCommands), the radio transfers (TProgramDialog),
// the language switch and the close prompt.

#include "link/ConfigDocument.h"
#include "link/PortDirectory.h"
#include "model/AppLang.h"
#include "ui/AppConfig.h"
#include "ui/DataFileCommands.h"

#include <QMainWindow>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

class QLabel;
class QPushButton;
class QTabWidget;

namespace rvnp4::ui {

class ChannelPage;
class DocumentSignals;
class EditActions;
class KeyPage;
class MainActions;
class OptionPage;

struct StartOptions {
    std::filesystem::path configFile;
    // The demo radio's device: mapped to port 1 and named in the status bar.
    std::optional<std::string> demoDevice;
    // The system locale the language follows when the configuration names none of the three.
    std::string systemLocale = SystemLocaleName();
};

class TForm1 final : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(const StartOptions& options, QWidget* parent = nullptr);
    // FormDestroy: writes the configuration file.
    ~TForm1() override;

    ConfigDocument& document() { return *m_document; }
    const TAppLang& lang() const { return m_lang; }
    int language() const { return m_language; }
    const ConfigFileState& configFileState() const { return m_configState; }

    // The single refresh: every caption, hint and list in the language, every page from the records.
    void ApplyLanguageTexts();
    // Replaces the file dialogs (the tests answer them).
    void setDataFilePrompt(DataFilePrompt prompt) { m_prompt = std::move(prompt); }

public slots:
    void MenuFile_NewClick();
    void MenuFile_OpenClick();
    void MenuFile_SaveClick();
    void MenuFile_ExitClick();
    void MenuEdit_ReadClick();
    void MenuEdit_WriteClick();
    void MenuLanguage_ChsClick();
    void MenuLanguage_ChtClick();
    void MenuLanguage_EnClick();
    void MenuAboutClick();
    void MenuPortClick();
    void MenuEdit_PasswordClick();
    void MenuEdit_SetRadioNewPDClick();
    void MenuAdjustmentClick();

protected:
    // FormClose: the save prompt.
    void closeEvent(QCloseEvent* event) override;

private:
    void buildPages();
    void connectCommands();
    void setLanguage(int language);
    // Moves the focus to bHide, so that an open editor stores its value.
    void commitEdits();
    void runConfigTransfer(bool read);
    void FormDestroy();

    StartOptions m_options;
    AppConfig m_config;
    ConfigFileState m_configState = ConfigFileState::Loaded;
    PortDirectory m_directory;
    TAppLang m_lang;
    int m_language = kLanguageSimplified;
    std::unique_ptr<ConfigDocument> m_document;
    std::unique_ptr<DocumentSignals> m_signals;  // declared after the document: gone before it
    DataFilePrompt m_prompt = AskDataFileName;

    MainActions* m_actions = nullptr;
    EditActions* m_editActions = nullptr;  // Undo, Redo and the channel grid's clipboard
    QPushButton* bHide = nullptr;
    QTabWidget* PageControl_Home = nullptr;
    ChannelPage* m_channelPage = nullptr;
    OptionPage* m_optionPage = nullptr;
    KeyPage* m_keyPage = nullptr;
    QLabel* m_demoLabel = nullptr;
};

}  // namespace rvnp4::ui
