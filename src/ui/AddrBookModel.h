#pragma once
// The DTMF address book grid sgD_AddrBook: a model of the 16 entries (name and code columns; the
// entry numbers are the vertical header) over the document, and the delegate of its in-place
// editors, the name editor eD_AddrBook_name and the code editor eD_AddrBook_id, opened by a
// double click where the core allows (any entry's name, the code of an entry in use). Enter or
// leaving commits through the document.

#include "link/ConfigDocument.h"
#include "model/AppLang.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

namespace rvnp4::ui {

class AddrBookModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit AddrBookModel(ConfigDocument& document, QObject* parent = nullptr);

    void setLanguage(const TAppLang* lang);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    static int entryOf(const QModelIndex& index) { return index.row() + 1; }
    ConfigDocument& document() const { return m_document; }

public slots:
    void entriesChanged(int first, int last);
    void refreshAll();

private:
    ConfigDocument& m_document;
    const TAppLang* m_lang = nullptr;
};

class AddrBookDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit AddrBookDelegate(AddrBookModel& model, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    AddrBookModel& m_model;
};

}  // namespace rvnp4::ui
