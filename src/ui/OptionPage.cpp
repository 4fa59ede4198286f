#include "ui/OptionPage.h"

namespace rvnp4::ui {

OptionPage::OptionPage(ConfigDocument& document, QWidget* parent) : Page(document, parent)
{
    setObjectName("TabSheet_Option");
}

void OptionPage::retranslate(const TAppLang& /*lang*/) {}

void OptionPage::reload() {}

}  // namespace rvnp4::ui
