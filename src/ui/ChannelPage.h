#pragma once
// The channel page (TabSheet_ChInfo): the current band in sFreqBand and the layout of the channel
// grid StringGrid1, whose rows and columns the configuration file keeps.

#include "ui/AppConfig.h"
#include "ui/Page.h"

class QLabel;

namespace rvnp4::ui {

class ChannelPage final : public Page {
    Q_OBJECT
public:
    ChannelPage(ConfigDocument& document, QWidget* parent);

    void retranslate(const TAppLang& lang) override;
    void reload() override;

    // The grid's row heights and column widths: set from the configuration file at start-up,
    // taken for it at exit.
    void setGridLayout(const ChannelGridLayout& layout) { m_gridLayout = layout; }
    const ChannelGridLayout& gridLayout() const { return m_gridLayout; }

private:
    QLabel* sFreqBand;
    ChannelGridLayout m_gridLayout = DefaultChannelGridLayout();
};

}  // namespace rvnp4::ui
