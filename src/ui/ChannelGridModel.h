#pragma once
// The channel grid's model: the 99 channels of the document as rows (row r is channel r + 1) and
// the eight columns RX frequency .. busy lock, each cell's text as the core gives it in the
// current language; the channel numbers are the vertical header. Odd channels are painted light
// green, every text centred. It changes nothing itself: the editors commit through the document,
// whose change notifications become dataChanged for exactly the channels it names.

#include "link/ConfigDocument.h"
#include "model/AppLang.h"
#include "model/ChannelEdit.h"

#include <QAbstractTableModel>

namespace rvnp4::ui {

class ChannelGridModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    ChannelGridModel(ConfigDocument& document, QObject* parent = nullptr);

    // The language the cells and headers show; null until the first retranslate (English).
    void setLanguage(const TAppLang* lang);
    const TAppLang& language() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Editable: the cells an in-place editor may open on.
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    static int channelOf(const QModelIndex& index) { return index.row() + 1; }
    static ChannelColumn columnOf(const QModelIndex& index) { return static_cast<ChannelColumn>(index.column() + 1); }
    QModelIndex cellIndex(int channel, ChannelColumn column) const;

    // A cell's text in the current language.
    QString cellText(int channel, ChannelColumn column) const;
    QString langText(const DisplayText& text) const;

    ConfigDocument& document() const { return m_document; }

public slots:
    // Channels first..last (1..99) may show other texts.
    void channelsChanged(int first, int last);
    void refreshAll();

private:
    ConfigDocument& m_document;
    const TAppLang* m_lang = nullptr;
};

}  // namespace rvnp4::ui
