/*
 * Keeps a vector of bindings, each pairing a field-table entry with the control made for it and an
 * optional label, and finds entries by name with a linear search. addField and addCode create the
 * controls, connect their user-facing signals and install this object as event filter so that
 * losing focus commits. Lists and check boxes are loaded in reload under a signal blocker, so
 * loading never reaches followCheckBox. A document field notification reloads just the binding
 * whose name matches.
 */
#include "ui/FieldBindings.h"

#include "model/DtmfFields.h"
#include "model/SettingsFields.h"
#include "ui/DocumentSignals.h"
#include "ui/FilteredLineEdit.h"
#include "ui/LangUi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>

namespace rvnp4::ui {
namespace {

QString Name(std::string_view name) { return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())); }

// The label of a control: its name with "s" for the kind prefix (cbSQL: sSQL, eANI: sANI); the PTT
// ID edit's label is named sPtt_Id.
QString LabelName(std::string_view control)
{
    // Example: cbSQL drops two characters to give sSQL, and eANI drops one to give sANI; ePTT_ID
    // is the one exception.
    if (control == "ePTT_ID") return "sPtt_Id";
    const std::size_t prefix = control.starts_with("cb") ? 2 : 1;
    return "s" + Name(control.substr(prefix));
}

QLabel* MakeLabel(std::string_view control, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(LabelName(control));
    return label;
}

}  // namespace

FieldBindings::FieldBindings(ConfigDocument& document, QObject* parent)
    : QObject(parent), m_document(document), m_signals(std::make_unique<DocumentSignals>(document))
{
    connect(m_signals.get(), &DocumentSignals::fieldValueChanged, this, [this](const QString& name) {
        if (const Binding* binding = find(name.toStdString()); binding != nullptr) reload(*binding);
    });
}

FieldBindings::~FieldBindings() = default;

QWidget* FieldBindings::addField(const SettingField& field, QWidget* parent)
{
    // A setting binding leaves `code` null and a code binding leaves `field` null, which is how
    // every other method tells them apart.
    Binding binding{&field, nullptr, nullptr, nullptr};
    if (field.kind == ControlKind::CheckBox) {
        auto* box = new QCheckBox(parent);
        // Captured by reference: the field-table entry must outlive the binding.
        connect(box, &QCheckBox::toggled, this, [this, &field](bool checked) { followCheckBox(field, checked); });
        binding.control = box;
    } else {
        auto* list = new QComboBox(parent);
        list->setMaxVisibleItems(16);
        // Only a change by the user applies the exclusion; loading selects what the records hold.
        connect(list, &QComboBox::activated, this, [this, &field] { applyExclusion(field); });
        binding.control = list;
        // Only lists get a separate label; a check box carries its caption as its own text.
        binding.label = MakeLabel(field.name, parent);
    }
    binding.control->setObjectName(Name(field.name));
    // The filter lets eventFilter commit this control when it loses focus.
    binding.control->installEventFilter(this);
    m_bindings.push_back(binding);
    return binding.control;
}

QLineEdit* FieldBindings::addCode(const DtmfCodeField& field, QWidget* parent)
{
    // Input is filtered by DtmfEditKey and capped at kDtmfCodeMaxChars characters.
    auto* edit = new FilteredLineEdit(DtmfEditKey, FilteredLineEdit::MaxChars(kDtmfCodeMaxChars), parent);
    edit->setObjectName(Name(field.name));
    edit->installEventFilter(this);
    m_bindings.push_back(Binding{nullptr, &field, edit, MakeLabel(field.name, parent)});
    // Enter also commits; the binding was pushed just above, so find returns it.
    connect(edit, &QLineEdit::returnPressed, this, [this, &field] { commit(*find(field.name)); });
    return edit;
}

QLabel* FieldBindings::labelOf(const SettingField& field) const
{
    const Binding* binding = find(field.name);
    return binding != nullptr ? binding->label : nullptr;
}

QLabel* FieldBindings::labelOf(const DtmfCodeField& field) const
{
    const Binding* binding = find(field.name);
    return binding != nullptr ? binding->label : nullptr;
}

const FieldBindings::Binding* FieldBindings::find(std::string_view name) const
{
    for (const Binding& binding : m_bindings) {
        // A binding's name comes from whichever of its two pointers is set; the first binding with
        // that name wins.
        const std::string_view own = binding.field != nullptr ? binding.field->name : binding.code->name;
        if (own == name) return &binding;
    }
    return nullptr;
}

QString FieldBindings::text(const DisplayText& shown) const
{
    // A literal item is shown as it is; a language-row item stays empty until retranslate has set
    // a language.
    if (!shown.isLangRow()) return QString::fromStdString(shown.literal);
    return m_lang != nullptr ? LangText(*m_lang, shown.langRow) : QString();
}

void FieldBindings::retranslate(const TAppLang& lang)
{
    m_lang = &lang;
    for (const Binding& binding : m_bindings) {
        // Check boxes take the label row as their own text; lists set their separate label and
        // then their items.
        const int labelRow = binding.field != nullptr ? binding.field->labelRow : binding.code->labelRow;
        if (binding.label != nullptr) binding.label->setText(LangText(lang, labelRow));
        if (auto* box = qobject_cast<QCheckBox*>(binding.control); box != nullptr) box->setText(LangText(lang, labelRow));
        auto* list = qobject_cast<QComboBox*>(binding.control);
        if (list == nullptr) continue;
        QStringList items;
        for (const DisplayText& item : FieldItems(*binding.field)) items << text(item);
        // Most lists are numbers, the same in every language: rebuilding them would only cost time.
        bool same = list->count() == items.size();
        for (int i = 0; same && i < items.size(); ++i) same = list->itemText(i) == items.at(i);
        if (same) continue;
        // Signals stay blocked while the list is cleared and refilled, so no handler sees the
        // passing index changes.
        const QSignalBlocker quiet(list);
        list->clear();
        list->addItems(items);
    }
}

void FieldBindings::reload()
{
    for (const Binding& binding : m_bindings) reload(binding);
}

void FieldBindings::reload(const Binding& binding)
{
    const RadioConfig& cfg = m_document.config();
    if (binding.code != nullptr) {
        static_cast<QLineEdit*>(binding.control)->setText(QString::fromStdString(DtmfFieldText(cfg, *binding.code)));
        return;
    }
    const SettingField& field = *binding.field;
    // Blocking stops toggled from reaching followCheckBox; the enabled state comes from
    // FieldEnabled below instead.
    const QSignalBlocker quiet(binding.control);
    if (auto* box = qobject_cast<QCheckBox*>(binding.control); box != nullptr) {
        box->setChecked(FieldChecked(cfg, field));
    } else {
        static_cast<QComboBox*>(binding.control)->setCurrentIndex(FieldSelection(cfg, field).value_or(-1));
    }
    binding.control->setEnabled(FieldEnabled(cfg, field));
}

void FieldBindings::commit(const Binding& binding)
{
    if (binding.code != nullptr) {
        m_document.commitDtmfCode(*binding.code, static_cast<QLineEdit*>(binding.control)->text().toStdString());
        reload(binding);  // a text the rule refused shows the stored code again
    } else if (auto* box = qobject_cast<QCheckBox*>(binding.control); box != nullptr) {
        m_document.commitFieldChecked(*binding.field, box->isChecked());
    } else {
        const int index = static_cast<QComboBox*>(binding.control)->currentIndex();
        // An index of -1 is passed as std::nullopt, so the document receives no index.
        m_document.commitFieldIndex(*binding.field, index >= 0 ? std::optional<int>(index) : std::nullopt);
    }
}

void FieldBindings::commitAll()
{
    for (const Binding& binding : m_bindings) commit(binding);
}

bool FieldBindings::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving a control stores it; a list's own drop-down taking the focus is no leaving.
    if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        for (const Binding& binding : m_bindings) {
            // Every binding that owns the watched control is committed; the event then continues
            // on to the control.
            if (binding.control == watched) commit(binding);
        }
    }
    return QObject::eventFilter(watched, event);
}

void FieldBindings::followCheckBox(const SettingField& field, bool checked)
{
    for (const Binding& binding : m_bindings) {
        // Enables or disables each setting whose enabledBy names the toggled box, at once and
        // without committing anything.
        if (binding.field != nullptr && binding.field->enabledBy == field.name) binding.control->setEnabled(checked);
    }
}

void FieldBindings::applyExclusion(const SettingField& field)
{
    const SettingField* shortField = KeyShortPressField(field);
    const SettingField* longField = KeyLongPressField(field);
    // Fields without both a short-press and a long-press partner, or whose partners are not bound
    // here, are left alone.
    if (shortField == nullptr || longField == nullptr) return;
    const Binding* shortList = find(shortField->name);
    const Binding* longList = find(longField->name);
    if (shortList == nullptr || longList == nullptr) return;
    const int index = static_cast<QComboBox*>(shortList->control)->currentIndex();
    // A short-press list with no selection excludes nothing.
    if (index < 0) return;
    const DisplayText item = FieldItemText(*shortField, static_cast<std::size_t>(index));
    if (item.isLangRow() && ShortPressExcludesLongPress(item.langRow)) {
        // Setting the index from code does not emit activated, so this does not recurse; the new
        // long-press choice is stored when commitAll runs or when that list loses focus.
        static_cast<QComboBox*>(longList->control)->setCurrentIndex(0);
    }
}

}  // namespace rvnp4::ui
