#pragma once
// The function settings page (TabSheet_Option) with the DTMF signalling and its address book
// grid sgD_AddrBook, whose rows and columns the configuration file keeps.

#include "ui/AppConfig.h"
#include "ui/Page.h"

namespace rvnp4::ui {

class OptionPage final : public Page {
    Q_OBJECT
public:
    OptionPage(ConfigDocument& document, QWidget* parent);

    void retranslate(const TAppLang& lang) override;
    void reload() override;

    void setGridLayout(const AddrBookGridLayout& layout) { m_gridLayout = layout; }
    const AddrBookGridLayout& gridLayout() const { return m_gridLayout; }

private:
    AddrBookGridLayout m_gridLayout = DefaultAddrBookGridLayout();
};

}  // namespace rvnp4::ui
