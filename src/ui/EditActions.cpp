/*
 * Creates the Edit menu's actions, places them ahead of the menu's existing items, and routes
 * them: undo and redo go to the document after committing open editors, and the clipboard actions
 * go to the channel page's slots. A private DocumentSignals calls updateHistory on every history
 * change; updateHistory sets the enabled state and, once a language is known, the captions.
 */
#include "ui/EditActions.h"

#include "ui/ChannelGridView.h"
#include "ui/ChannelPage.h"
#include "ui/DocumentSignals.h"
#include "ui/LangUi.h"

#include <QAction>
#include <QMenu>

namespace rvnp4::ui {
namespace {

QAction* NamedAction(const char* name, QObject* parent)
{
    auto* action = new QAction(parent);
    action->setObjectName(name);
    return action;
}

}  // namespace

EditActions::EditActions(ConfigDocument& document, ChannelPage& channels, QMenu* editMenu,
                         std::function<void()> commitEdits, QObject* parent)
    : QObject(parent), m_document(document), m_signals(std::make_unique<DocumentSignals>(document))
{
    MenuEdit_Undo = NamedAction("MenuEdit_Undo", this);
    MenuEdit_Undo->setShortcut(QKeySequence::Undo);
    MenuEdit_Redo = NamedAction("MenuEdit_Redo", this);
    MenuEdit_Redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    MenuEdit_Cut = NamedAction("MenuEdit_Cut", this);
    MenuEdit_Cut->setShortcut(QKeySequence::Cut);
    MenuEdit_Copy = NamedAction("MenuEdit_Copy", this);
    MenuEdit_Copy->setShortcut(QKeySequence::Copy);
    MenuEdit_Paste = NamedAction("MenuEdit_Paste", this);
    MenuEdit_Paste->setShortcut(QKeySequence::Paste);
    MenuEdit_Delete = NamedAction("MenuEdit_Delete", this);
    MenuEdit_Delete->setShortcut(QKeySequence::Delete);

    // With an empty menu `first` is null and each insert appends; otherwise everything goes before
    // the first existing item, in the order undo, redo, separator, clipboard items, separator.
    QAction* first = editMenu->actions().isEmpty() ? nullptr : editMenu->actions().constFirst();
    editMenu->insertActions(first, {MenuEdit_Undo, MenuEdit_Redo});
    editMenu->insertSeparator(first);
    editMenu->insertActions(first, {MenuEdit_Cut, MenuEdit_Copy, MenuEdit_Paste, MenuEdit_Delete});
    editMenu->insertSeparator(first);

    // The clipboard keys belong to the grid: elsewhere an edit's own Ctrl+C or Delete applies.
    for (QAction* action : {MenuEdit_Cut, MenuEdit_Copy, MenuEdit_Paste, MenuEdit_Delete}) {
        // The actions are added to the grid and given this context, so their keys fire only while
        // the focus is in the grid or its children.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        channels.grid()->addAction(action);
    }
    connect(MenuEdit_Undo, &QAction::triggered, this, [this, commitEdits] {
        // Committing first makes any typed but unstored text a step of its own before undo or redo
        // runs.
        commitEdits();
        m_document.undo();
    });
    connect(MenuEdit_Redo, &QAction::triggered, this, [this, commitEdits] {
        commitEdits();
        m_document.redo();
    });
    connect(MenuEdit_Cut, &QAction::triggered, &channels, &ChannelPage::cut);
    connect(MenuEdit_Copy, &QAction::triggered, &channels, &ChannelPage::copy);
    connect(MenuEdit_Paste, &QAction::triggered, &channels, &ChannelPage::paste);
    connect(MenuEdit_Delete, &QAction::triggered, &channels, &ChannelPage::deleteCells);
    connect(m_signals.get(), &DocumentSignals::undoHistoryChanged, this, &EditActions::updateHistory);
    // Sets the enabled state at once; the captions wait for retranslate, since m_lang is still
    // null.
    updateHistory();
}

EditActions::~EditActions() = default;

void EditActions::retranslate(const TAppLang& lang)
{
    // Only the pointer is kept, so the language object must outlive these actions.
    m_lang = &lang;
    MenuEdit_Cut->setText(LangText(lang, MessageId::EditCut));
    MenuEdit_Copy->setText(LangText(lang, MessageId::EditCopy));
    MenuEdit_Paste->setText(LangText(lang, MessageId::EditPaste));
    MenuEdit_Delete->setText(LangText(lang, MessageId::EditDelete));
    updateHistory();
}

void EditActions::updateHistory()
{
    MenuEdit_Undo->setEnabled(m_document.canUndo());
    MenuEdit_Redo->setEnabled(m_document.canRedo());
    if (m_lang == nullptr) return;
    // The items name the step they take back or do again, in the current language.
    const auto caption = [this](const StepDescription* step, MessageId named, MessageId plain) {
        // With no step the item shows the plain Undo or Redo text; otherwise it shows the named
        // message with the step's own text as its argument, such as the description of a paste
        // step.
        if (step == nullptr) return LangText(*m_lang, plain);
        return LangText(*m_lang, Message{named, {StepText(*m_lang, *step)}});
    };
    MenuEdit_Undo->setText(caption(m_document.undoStep(), MessageId::UndoStep, MessageId::EditUndo));
    MenuEdit_Redo->setText(caption(m_document.redoStep(), MessageId::RedoStep, MessageId::EditRedo));
}

}  // namespace rvnp4::ui
