#pragma once
// The channel page (TabSheet_ChInfo): the current band in sFreqBand, the channel grid StringGrid1
// with its in-place editors, the nonstandard-tone label sTiShi_0, and the last programming time
// (sLastWrite, sLastWriteTime; the firmware and serial-number labels are kept hidden). It owns the
// grid's model and delegate, follows the document's channel notifications, and offers the grid's
// clipboard: copy, cut, paste and delete of the selected cells as tab-separated text, each a
// single undo step, a paste reporting what it stored differently or did not take.

#include "link/ChannelClipboard.h"
#include "ui/AppConfig.h"
#include "ui/Page.h"

#include <memory>

class QLabel;

namespace rvnp4::ui {

class ChannelDelegate;
class ChannelGridModel;
class ChannelGridView;
class DocumentSignals;

class ChannelPage final : public Page {
    Q_OBJECT
public:
    ChannelPage(ConfigDocument& document, QWidget* parent);
    ~ChannelPage() override;

    void retranslate(const TAppLang& lang) override;
    void reload() override;
    void commitEdits() override;

    // The grid's row heights and column widths: set from the configuration file at start-up,
    // taken for it at exit.
    void setGridLayout(const ChannelGridLayout& layout);
    const ChannelGridLayout& gridLayout() const { return m_gridLayout; }

    ChannelGridView* grid() const { return StringGrid1; }

public slots:
    void copy();
    void cut();
    void paste();
    void deleteCells();

private:
    void showToneWarning(QWidget* editor, bool nonstandard);
    void reloadInformation();
    void reportPaste(const PasteReport& report);

    std::unique_ptr<DocumentSignals> m_signals;
    ChannelGridModel* m_model;
    ChannelDelegate* m_delegate;

    QLabel* sFreqBand;
    ChannelGridView* StringGrid1;
    QLabel* sTiShi_0;
    QLabel* sLastWrite;
    QLabel* sLastWriteTime;
    QLabel* sSoftwareVersion;
    QLabel* sSoftwareVersionDisp;
    QLabel* sDeviceSn;
    QLabel* sDeviceSnDisp;
    ChannelGridLayout m_gridLayout = DefaultChannelGridLayout();
};

}  // namespace rvnp4::ui
