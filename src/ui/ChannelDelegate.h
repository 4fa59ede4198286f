#pragma once
// The channel grid's in-place editors: the frequency editor Edit_ChFreq (RX and TX), the tone
// editor ComboBox1 (an editable list of the 261 tones) and the option lists cbChInfor_Pow,
// cbChInfor_Bandwidth, cbChInfor_SCN and cbChInfor_BusyFit. The delegate makes the editor of a
// column with the core's key filter and text rule, places it exactly over the cell and presets it
// from the cell or the record; committing hands the editor's value to the document, whose rule
// decides what is stored.

#include "model/EditResult.h"
#include "ui/ChannelGridModel.h"

#include <QStyledItemDelegate>

class QStringListModel;

namespace rvnp4::ui {

class ChannelDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ChannelDelegate(ChannelGridModel& model, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

signals:
    // A tone was committed from `editor`; whether the tone the record now holds is nonstandard.
    void toneCommitted(QWidget* editor, bool nonstandard) const;

private:
    ChannelGridModel& m_model;
    QStringListModel* m_tones;  // the tone editor's 261 items, made once and shared by every opening
};

}  // namespace rvnp4::ui
