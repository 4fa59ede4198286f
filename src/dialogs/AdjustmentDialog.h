#pragma once
// TAdjustmentDlg: the factory adjustment dialog, reached through a service code. Every control
// shows one field of the adjustment data: the numeric edits of the field table (AdjustmentFields)
// and the check boxes, lists, squelch-offset up-downs and status captions of the control table
// (AdjustmentControls), visible or hidden, built in a loop from those tables. An edit stores its
// field when the focus leaves it, by the field's exit rule; the other controls on their click or
// exit. New, Open and Save work on the whole record; the four transfer buttons run the adjustment
// read and write, the write-all and the status read through the programming dialog. The dialog
// reloads its controls whenever the document announces a change of the adjustment data. Its own
// captions are the fixed texts of the factory in every language; the confirmation of New and the
// file dialogs follow the language. Created for one showing; the data outlives it.

#include "dialogs/DialogSupport.h"
#include "ui/DataFileCommands.h"

#include <QDialog>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;

namespace rvnp4 {
struct AdjustmentControl;
struct NumericEdit;
}  // namespace rvnp4

namespace rvnp4::ui {

class DocumentSignals;
class FilteredLineEdit;
class TUpDown;

class TAdjustmentDlg final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 957;
    static constexpr int kClientHeight = 572;

    TAdjustmentDlg(const FactoryTools& tools, QWidget* parent = nullptr);
    ~TAdjustmentDlg() override;

    void retranslate(const TAppLang& lang);
    // Loads every control from the adjustment data, in the order of ShowAdjustmentOrder.
    void ShowAdjustmentData();
    // Replaces the file dialogs of Open and Save (the tests answer them).
    void setFilePrompt(DataFilePrompt prompt) { m_prompt = std::move(prompt); }

public slots:
    void bNewClick();
    void bOpenClick();
    void bSaveClick();
    void bReadClick();
    void bWriteClick();
    void bAllWriteClick();
    void Read1846StatusClick();
    void bWriteSnClick();
    void Button1Click();

private:
    // One control and the field it shows: a numeric edit, or a control of the control table.
    struct Binding {
        const NumericEdit* edit = nullptr;
        const AdjustmentControl* control = nullptr;
        QWidget* widget = nullptr;
    };
    // A caption in the language table's current language.
    struct Caption {
        QWidget* widget;  // a label, group box, button or check box
        MessageId id;
    };

    void createControls();
    void layOutControls();
    void createSqOffsetColumns(QGridLayout* grid);
    QWidget* control(std::string_view name) const;
    QLabel* caption(MessageId id);
    QPushButton* button(const char* name, MessageId id);
    QGroupBox* group(std::optional<MessageId> title);
    // A group of rows: caption, one or two controls, and a hint after them.
    struct FormRow;
    QGroupBox* formGroup(std::optional<MessageId> title, std::initializer_list<FormRow> rows);

    void editLeft(const Binding& binding);
    void storeControl(const Binding& binding, int value);
    void showBinding(const Binding& binding);
    void runTransfer(TransferKind kind, bool read);

    FactoryTools m_tools;
    const TAppLang& m_lang;
    DataFilePrompt m_prompt;
    std::unique_ptr<DocumentSignals> m_signals;

    std::vector<Binding> m_bindings;  // in the load order
    std::map<std::string, QWidget*> m_byName;
    std::vector<Caption> m_captions;
    std::vector<QWidget*> m_placed;   // controls with a place on the form; the others stay hidden

    std::array<QLabel*, 13> eSQ_offset{};
    QPushButton* bNew = nullptr;
    QPushButton* bOpen = nullptr;
    QPushButton* bSave = nullptr;
    QPushButton* bRead = nullptr;
    QPushButton* bWrite = nullptr;
    QPushButton* bAllWrite = nullptr;
    QPushButton* Read1846Status = nullptr;
    QPushButton* bWriteSn = nullptr;
    QPushButton* Button1 = nullptr;
};

// The file dialogs of the adjustment file: filter "Tavon File(*.tvda)", titles Open and Save, the
// save dialog adding the extension tvda and asking before it overwrites a file.
QString AskAdjustmentFileName(QWidget* parent, const TAppLang& lang, bool save);

}  // namespace rvnp4::ui
