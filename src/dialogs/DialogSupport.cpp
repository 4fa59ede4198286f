/*
 * Provides the helpers every dialog shares: modal dialog setup, named buttons with a common
 * minimum width, a centred button row, the one path that runs a transfer through TProgramDialog,
 * and the focus-out hooks. Each hook is a child QObject of its control that filters the control's
 * events. It carries kFocusHookName so that ReleaseFocusHooks can find it and delete it.
 */
#include "dialogs/DialogSupport.h"

#include "dialogs/ProgramDialog.h"
#include "factory/AdjustmentFields.h"
#include "model/GbkEditText.h"
#include "ui/LangUi.h"

#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QWidget>

namespace rvnp4::ui {
namespace {

constexpr int kRowReadCaption = 247;
constexpr int kRowWriteCaption = 248;
constexpr int kButtonWidth = 80;

constexpr const char* kFocusHookName = "focusOutHook";

class FocusOutHook final : public QObject {
public:
    FocusOutHook(QWidget* control, std::function<void()> left) : QObject(control), m_left(std::move(left))
    {
        setObjectName(kFocusHookName);
        control->installEventFilter(this);
    }

protected:
    // Calls the callback on FocusOut, then passes the event on unconsumed, so the control still
    // handles its own focus loss.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut) m_left();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_left;
};

}  // namespace

void SetUpDialog(QDialog* dialog, const char* name)
{
    dialog->setObjectName(name);
    dialog->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    dialog->setModal(true);
}

QPushButton* NamedButton(const char* name, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setMinimumWidth(kButtonWidth);
    return button;
}

QPushButton* NamedButton(const char* name, const QString& text, QWidget* parent)
{
    auto* button = NamedButton(name, parent);
    button->setText(text);
    return button;
}

QHBoxLayout* CentredRow(std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* button : buttons) row->addWidget(button);
    row->addStretch();
    return row;
}

bool RunTransfer(const RadioLink& link, TransferKind kind, bool read, QWidget* parent,
                 std::span<const std::uint8_t> customerText)
{
    // The dialog lives on the stack and exec() blocks, so customerText only has to outlive this
    // call.
    TProgramDialog dialog(link.document, link.directory, link.lang, kind, read, link.configFile, parent);
    dialog.setWindowTitle(LangText(link.lang, read ? kRowReadCaption : kRowWriteCaption));
    if (kind == TransferKind::CustomerWrite) dialog.setCustomerText(customerText);
    dialog.exec();
    // lastEnd() is empty when the dialog closed before any transfer ended, for example Cancel
    // before Start, and that counts as failure.
    return dialog.lastEnd() && dialog.lastEnd()->outcome == TransferOutcome::Success;
}

// The hook is parented to the control, so it is destroyed with it and no pointer to it is kept
// here.
void WhenFocusLeaves(QWidget* control, std::function<void()> left) { new FocusOutHook(control, std::move(left)); }

void ReleaseFocusHooks(QWidget* window)
{
    // findChildren searches recursively, so hooks on nested controls are found too. Deleting a
    // hook removes its event filter.
    for (QObject* hook : window->findChildren<QObject*>(kFocusHookName)) delete hook;
}

KeyFilter NumericKeyFilter()
{
    // The cast keeps bytes above 127 positive for the check. nullopt tells the edit to drop the
    // key.
    return [](char c) { return NumericEditKeyPasses(static_cast<unsigned char>(c)) ? std::optional<char>(c) : std::nullopt; };
}

TextRule GbkBytesRule(std::size_t maxBytes)
{
    return [maxBytes](std::string_view text) { return FitGbkEditText(text, maxBytes); };
}

}  // namespace rvnp4::ui
