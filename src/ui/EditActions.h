#pragma once
// The Edit menu's editing items: Undo and Redo over the document's history (Ctrl+Z; Ctrl+Y or
// Ctrl+Shift+Z), enabled only when there is a step to take back or do again and naming that step,
// and Cut, Copy, Paste and Delete of the channel grid's selected cells (their keys work while the
// grid has the focus, so that the lists and edits of the other pages keep theirs). Each command
// first commits an open editor, so that nothing typed is lost on the way.

#include "link/ConfigDocument.h"
#include "model/AppLang.h"

#include <QObject>

#include <functional>
#include <memory>

class QAction;
class QMenu;

namespace rvnp4::ui {

class ChannelPage;
class DocumentSignals;

class EditActions final : public QObject {
    Q_OBJECT
public:
    // Puts the items at the top of `editMenu`. `commitEdits` stores what any open editor holds.
    EditActions(ConfigDocument& document, ChannelPage& channels, QMenu* editMenu, std::function<void()> commitEdits,
                QObject* parent);
    ~EditActions() override;

    void retranslate(const TAppLang& lang);

    QAction* MenuEdit_Undo;
    QAction* MenuEdit_Redo;
    QAction* MenuEdit_Cut;
    QAction* MenuEdit_Copy;
    QAction* MenuEdit_Paste;
    QAction* MenuEdit_Delete;

private:
    void updateHistory();

    ConfigDocument& m_document;
    std::unique_ptr<DocumentSignals> m_signals;
    const TAppLang* m_lang = nullptr;
};

}  // namespace rvnp4::ui
