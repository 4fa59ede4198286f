#include "ui/KeyPage.h"

namespace rvnp4::ui {

KeyPage::KeyPage(ConfigDocument& document, QWidget* parent) : Page(document, parent) { setObjectName("TabSheet_Key"); }

void KeyPage::retranslate(const TAppLang& /*lang*/) {}

void KeyPage::reload() {}

}  // namespace rvnp4::ui
