#pragma once
// A page of the main window's page control. The main window's language refresh calls
// retranslate() on every page, then reload(); a page reads the records through the document and
// edits them only through its commands. commitEdits() stores what an open editor holds before a
// command that needs committed values (a transfer, a file command, a language change).

#include "link/ConfigDocument.h"
#include "model/AppLang.h"

#include <QWidget>

namespace rvnp4::ui {

class Page : public QWidget {
    Q_OBJECT
public:
    Page(ConfigDocument& document, QWidget* parent) : QWidget(parent), m_document(document) {}

    // Captions, headers and item lists in the language.
    virtual void retranslate(const TAppLang& lang) = 0;
    // Every control from the records.
    virtual void reload() = 0;
    virtual void commitEdits() {}

protected:
    ConfigDocument& document() const { return m_document; }

private:
    ConfigDocument& m_document;
};

}  // namespace rvnp4::ui
