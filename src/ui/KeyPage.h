#pragma once
// The side-key page (TabSheet_Key): the side key's short-press list cbKey_1_Short with its label.
// The radio's other three key lists (key 1 long press in gbKey_1, key 2 short and long press in
// gbKey_2) are kept hidden; all four are bound to their field-table entries, filled in the
// language by retranslate (BuildKeyFunctionLists), and follow the exclusion rule: a short press
// that excludes a long press sets the key's long-press list to "Unassigned".

#include "ui/Page.h"

class QGroupBox;

namespace rvnp4::ui {

class FieldBindings;

class KeyPage final : public Page {
    Q_OBJECT
public:
    KeyPage(ConfigDocument& document, QWidget* parent);

    // BuildKeyFunctionLists: the function lists in the language.
    void retranslate(const TAppLang& lang) override;
    void reload() override;
    void commitEdits() override;

private:
    FieldBindings* m_bindings;
    QGroupBox* gbKey_1;
    QGroupBox* gbKey_2;
};

}  // namespace rvnp4::ui
