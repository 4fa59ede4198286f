#pragma once
// The function settings page (TabSheet_Option): in the framed area Bevel1, the five lists of the
// radio's functions on the left and the three check boxes on the right, each bound to its
// field-table entry. The radio's memory holds none of the DTMF signalling settings, so their
// controls (the code edits, lists and check boxes, and the address book grid sgD_AddrBook with
// its in-place editors) live in the area DtmfArea, which is kept hidden; they are loaded and
// stored like every other control, so their values travel unchanged between files and editor.
// The function settings the page does not show have no control at all: the document keeps them.

#include "ui/AppConfig.h"
#include "ui/Page.h"

#include <memory>

class QFrame;
class QLabel;

namespace rvnp4::ui {

class AddrBookDelegate;
class AddrBookModel;
class DocumentSignals;
class FieldBindings;
class GridView;

class OptionPage final : public Page {
    Q_OBJECT
public:
    OptionPage(ConfigDocument& document, QWidget* parent);
    ~OptionPage() override;

    void retranslate(const TAppLang& lang) override;
    void reload() override;
    void commitEdits() override;

    void setGridLayout(const AddrBookGridLayout& layout);
    const AddrBookGridLayout& gridLayout() const { return m_gridLayout; }

private:
    QWidget* buildDtmfArea();
    void fitAddrBookWidth();

    std::unique_ptr<DocumentSignals> m_signals;
    FieldBindings* m_bindings;
    AddrBookModel* m_addrBook;
    AddrBookDelegate* m_addrBookDelegate;
    QFrame* Bevel1;
    QWidget* DtmfArea;
    GridView* sgD_AddrBook;
    AddrBookGridLayout m_gridLayout = DefaultAddrBookGridLayout();
};

}  // namespace rvnp4::ui
