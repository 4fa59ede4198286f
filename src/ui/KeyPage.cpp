/*
 * Builds the side-key page from the Keys entries of the field table, in table order, with
 * FieldBindings creating each list and its label. Shown fields go in the page's own grid; hidden
 * ones go in one of the two group boxes, which stay hidden. Retranslating, reloading and
 * committing are all passed to the same FieldBindings, with only the group titles set here.
 */
#include "ui/KeyPage.h"

#include "model/SettingsFields.h"
#include "ui/FieldBindings.h"
#include "ui/LangUi.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace rvnp4::ui {
namespace {

constexpr int kRowKey = 175;
constexpr int kListWidth = 160;

}  // namespace

KeyPage::KeyPage(ConfigDocument& document, QWidget* parent)
    : Page(document, parent), m_bindings(new FieldBindings(document, this))
{
    setObjectName("TabSheet_Key");
    gbKey_1 = new QGroupBox(this);
    gbKey_1->setObjectName("gbKey_1");
    gbKey_2 = new QGroupBox(this);
    gbKey_2->setObjectName("gbKey_2");
    auto* key1 = new QGridLayout(gbKey_1);
    auto* key2 = new QGridLayout(gbKey_2);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    for (const SettingField& field : SettingFields()) {
        if (field.page != SettingsPage::Keys) continue;
        // The shown list sits on the page; the hidden ones in their key's group.
        QGroupBox* group = field.shown ? nullptr : (field.name.starts_with("cbKey_1") ? gbKey_1 : gbKey_2);
        QWidget* owner = group != nullptr ? static_cast<QWidget*>(group) : this;
        QWidget* list = m_bindings->addField(field, owner);
        list->setMinimumWidth(kListWidth);
        QGridLayout* grid = group == gbKey_1 ? key1 : group == gbKey_2 ? key2 : layout;
        // Each field takes the next free row of its grid, label in column 0 and list in column 1.
        const int row = grid->rowCount();
        grid->addWidget(m_bindings->labelOf(field), row, 0);
        grid->addWidget(list, row, 1);
    }
    // The groups follow all the shown fields and span both the label and the list column.
    layout->addWidget(gbKey_1, layout->rowCount(), 0, 1, 2);
    layout->addWidget(gbKey_2, layout->rowCount(), 0, 1, 2);
    // The empty column 2 and the row after the last take the spare space, keeping the lists at the
    // top left.
    layout->setColumnStretch(2, 1);
    layout->setRowStretch(layout->rowCount(), 1);
    gbKey_1->hide();
    gbKey_2->hide();
}

void KeyPage::retranslate(const TAppLang& lang)
{
    m_bindings->retranslate(lang);
    // The same language row titles both groups, with the key number appended.
    gbKey_1->setTitle(LangText(lang, kRowKey) + " 1");
    gbKey_2->setTitle(LangText(lang, kRowKey) + " 2");
}

void KeyPage::reload() { m_bindings->reload(); }

void KeyPage::commitEdits() { m_bindings->commitAll(); }

}  // namespace rvnp4::ui
