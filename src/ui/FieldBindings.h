#pragma once
// The settings pages' controls bound to their field-table entries, all in one loop: a drop-down
// list or a check box per SettingField (named after its control, with its label), the DTMF code
// edits per DtmfCodeField. retranslate() fills the lists and captions in the language (a list whose
// items read the same in every language is left as it is), reload() selects and checks from the
// records, and a control stores its value through the document when the focus leaves it, or when
// commitAll() runs before a command. A list showing no selection (a stored value outside its
// items) stores nothing. A check box that enables another control does so at once; a key's
// short-press list that excludes a long press sets the key's long-press list to its first item at
// once. The bindings follow the document: a changed field is shown again.

#include "link/ConfigDocument.h"
#include "model/AppLang.h"

#include <QObject>

#include <memory>
#include <string_view>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace rvnp4::ui {

class DocumentSignals;

class FieldBindings final : public QObject {
    Q_OBJECT
public:
    FieldBindings(ConfigDocument& document, QObject* parent);
    ~FieldBindings() override;

    // Makes the control of a field (a QComboBox or a QCheckBox, named as the field) and, for a
    // list, its label (named "s" and the rest of the name: cbSQL, sSQL).
    QWidget* addField(const SettingField& field, QWidget* parent);
    QLabel* labelOf(const SettingField& field) const;
    // Makes the edit of a DTMF code and its label.
    QLineEdit* addCode(const DtmfCodeField& field, QWidget* parent);
    QLabel* labelOf(const DtmfCodeField& field) const;

    void retranslate(const TAppLang& lang);
    void reload();
    void commitAll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Binding {
        const SettingField* field = nullptr;
        const DtmfCodeField* code = nullptr;
        QWidget* control = nullptr;
        QLabel* label = nullptr;
    };
    const Binding* find(std::string_view name) const;
    void reload(const Binding& binding);
    void commit(const Binding& binding);
    void followCheckBox(const SettingField& field, bool checked);
    void applyExclusion(const SettingField& field);
    QString text(const DisplayText& text) const;

    ConfigDocument& m_document;
    std::unique_ptr<DocumentSignals> m_signals;
    const TAppLang* m_lang = nullptr;
    std::vector<Binding> m_bindings;
};

}  // namespace rvnp4::ui
