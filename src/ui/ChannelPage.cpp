#include "ui/ChannelPage.h"

#include "model/FreqCodec.h"

#include <QLabel>
#include <QVBoxLayout>

namespace rvnp4::ui {

ChannelPage::ChannelPage(ConfigDocument& document, QWidget* parent) : Page(document, parent)
{
    setObjectName("TabSheet_ChInfo");
    sFreqBand = new QLabel(this);
    sFreqBand->setObjectName("sFreqBand");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sFreqBand, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addStretch();
}

void ChannelPage::retranslate(const TAppLang& /*lang*/) {}

void ChannelPage::reload()
{
    const BandWindow& band = document().band();
    sFreqBand->setText(QString::fromStdString(FormatFreqText(band.BandMin) + "-" + FormatFreqText(band.BandMax)));
}

}  // namespace rvnp4::ui
