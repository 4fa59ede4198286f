#pragma once
// The side-key page (TabSheet_Key): the short and long press functions of the side keys.

#include "ui/Page.h"

namespace rvnp4::ui {

class KeyPage final : public Page {
    Q_OBJECT
public:
    KeyPage(ConfigDocument& document, QWidget* parent);

    // BuildKeyFunctionLists: the function lists in the language.
    void retranslate(const TAppLang& lang) override;
    void reload() override;
};

}  // namespace rvnp4::ui
