/*
 * Builds the Qt dialog that shows and edits the document's adjustment record: one widget per name
 * from ShowAdjustmentOrder, either a numeric edit or a check box, list, up-down or status label,
 * each kept as a Binding and found by name through m_byName. The layout places bound widgets in
 * groups; any binding left unplaced is hidden but still loaded and stored. Values flow from the
 * document into the widgets through ShowAdjustmentData, which also runs on every adjustmentUpdated
 * signal, and flow back through commitAdjustmentEdit and changeAdjustment. Captions are recorded
 * with their message ids so retranslate can set every text. File commands ask through m_prompt,
 * and radio commands run a transfer and then redisplay the record.
 */
#include "dialogs/AdjustmentDialog.h"

#include "dialogs/NoticeDialogs.h"
#include "dialogs/UpDown.h"
#include "dialogs/WriteSnDialog.h"
#include "factory/AdjustmentControls.h"
#include "factory/AdjustmentFields.h"
#include "factory/SqOffsetColumns.h"
#include "ui/DocumentSignals.h"
#include "ui/FilteredLineEdit.h"
#include "ui/LangUi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QStringListModel>
#include <QVBoxLayout>

#include <filesystem>
#include <string>
#include <system_error>

namespace rvnp4::ui {
namespace {

// Passed to LangText by number: the open and save dialog titles and the question bNewClick asks.
constexpr int kRowOpenTitle = 150;
constexpr int kRowSaveTitle = 151;
constexpr int kRowClearAll = 155;
constexpr int kCharWidth = 9;      // pixels per digit in an edit, with its frame
constexpr int kEditFrame = 12;
constexpr int kRowHeight = 20;
constexpr int kUpDownWidth = 40;
constexpr int kListWidth = 56;
constexpr int kCrystalListWidth = 72;
constexpr int kStatusWidth = 34;
// The name filter for both opening and saving; AskAdjustmentFileName adds the .tvda suffix when
// saving.
const QString kFilter = QStringLiteral("Tavon File(*.tvda)");

using M = MessageId;

// Goes through the UTF-8 bytes of toStdString and the narrow-string path constructor.
std::filesystem::path FsPath(const QString& path) { return std::filesystem::path(path.toStdString()); }

// Shows the translated headline, a blank line, then the translated reason in a single warning.
void ShowFileFailure(QWidget* parent, const TAppLang& lang, MessageId headline, const Message& reason)
{
    TUserWarnDlg::Show(lang, LangText(lang, headline) + QStringLiteral("\n\n") + LangText(lang, reason), parent);
}

// Item n is the text of n, so a list's current index equals the value it shows; showBinding and
// the List hook both rely on this.
QStringList NumberItems()
{
    QStringList items;
    for (int value = 0; value <= 255; ++value) items << QString::number(value);
    return items;
}

}  // namespace

// One row of formGroup: an optional caption in column 0, up to two named controls in columns 1 and
// 2, and an optional hint after them. A row with only `first` set is laid out as a full-width
// check box.
struct TAdjustmentDlg::FormRow {
    std::optional<MessageId> caption = std::nullopt;
    const char* first = nullptr;
    const char* second = nullptr;
    std::optional<MessageId> hint = std::nullopt;
};

// Returns an empty string when the dialog is cancelled or nothing is selected, and callers then do
// nothing. Opening accepts only existing files; saving adds the suffix when it is missing.
QString AskAdjustmentFileName(QWidget* parent, const TAppLang& lang, bool save)
{
    QFileDialog dialog(parent, LangText(lang, save ? kRowSaveTitle : kRowOpenTitle));
    dialog.setNameFilter(kFilter);
    if (save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("tvda"));
        // False keeps the overwrite question, so saving over an existing file asks first.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

// The file chooser is held in m_prompt, and the file commands always call it through that member.
TAdjustmentDlg::TAdjustmentDlg(const FactoryTools& tools, QWidget* parent)
    : QDialog(parent), m_tools(tools), m_lang(tools.link.lang), m_prompt(AskAdjustmentFileName)
{
    SetUpDialog(this, "AdjustmentDlg");

    // The controls must exist before layOutControls looks them up by name, and retranslate needs
    // the captions that both steps record.
    createControls();
    layOutControls();
    setFixedSize(kClientWidth, kClientHeight);
    retranslate(m_lang);

    // Connected before the first display, so any later change of the document's adjustment
    // refreshes every widget.
    m_signals = std::make_unique<DocumentSignals>(m_tools.link.document);
    connect(m_signals.get(), &DocumentSignals::adjustmentUpdated, this, &TAdjustmentDlg::ShowAdjustmentData);
    ShowAdjustmentData();
}

// Paired with the WhenFocusLeaves hooks installed in createControls.
TAdjustmentDlg::~TAdjustmentDlg() { ReleaseFocusHooks(this); }

// ---- Controls ------------------------------------------------------------------------------------

void TAdjustmentDlg::createControls()
{
    // The lists of 256 numbers share one model: ten lists of their own items would take longer to
    // build than the rest of the dialog.
    auto* numbers = new QStringListModel(NumberItems(), this);
    // A name that is neither a numeric edit nor an adjustment control gets no widget and is
    // skipped below.
    for (const std::string& name : ShowAdjustmentOrder()) {
        Binding binding;
        const QString objectName = QString::fromStdString(name);
        // When a name is found as a numeric edit, FindAdjustmentControl is never consulted for it.
        if (const NumericEdit* edit = FindNumericEdit(name)) {
            binding.edit = edit;
            auto* line = new FilteredLineEdit(NumericKeyFilter(), FilteredLineEdit::MaxChars(edit->maxChars), this);
            // Width grows with the allowed digits: maxChars 3 gives 3 * 9 + 12 = 39 by 20 pixels.
            line->setFixedSize(edit->maxChars * kCharWidth + kEditFrame, kRowHeight);
            binding.widget = line;
        } else if (const AdjustmentControl* control = FindAdjustmentControl(name)) {
            binding.control = control;
            switch (control->kind) {
            case AdjustmentControlKind::CheckBox: binding.widget = new QCheckBox(this); break;
            case AdjustmentControlKind::List: {
                auto* list = new QComboBox(this);
                // The crystal's two items are captions; every other list counts 0..255.
                if (control->max == 1) {
                    // Two empty items; retranslate fills in the crystal captions, and index 0 or 1
                    // is the stored value.
                    list->addItems({QString(), QString()});
                    list->setFixedSize(kCrystalListWidth, kRowHeight);
                } else {
                    list->setModel(numbers);
                    list->setFixedSize(kListWidth, kRowHeight);
                }
                binding.widget = list;
                break;
            }
            case AdjustmentControlKind::UpDown: {
                auto* upDown = new TUpDown(Qt::Horizontal, this);
                // The up-down covers exactly the control's min..max range.
                upDown->setRange(control->min, control->max);
                upDown->setFixedSize(kUpDownWidth, kRowHeight - 2);
                binding.widget = upDown;
                break;
            }
            case AdjustmentControlKind::Status: {
                auto* label = new QLabel(this);
                label->setFrameShape(QFrame::Panel);
                label->setFrameShadow(QFrame::Sunken);
                label->setAlignment(Qt::AlignCenter);
                label->setFixedSize(kStatusWidth, kRowHeight - 2);
                binding.widget = label;
                break;
            }
            }
        }
        if (binding.widget == nullptr) continue;
        binding.widget->setObjectName(objectName);
        m_bindings.push_back(binding);
        // control() looks names up here; if a name occurred twice, emplace would keep the first
        // widget.
        m_byName.emplace(name, binding.widget);
    }

    // The hooks are attached in a second pass, once no more bindings are appended: each lambda
    // keeps a reference to an element of m_bindings.
    for (const Binding& binding : m_bindings) {
        QWidget* widget = binding.widget;
        if (binding.edit != nullptr) {
            // Edits are committed only when focus leaves them, not on each keystroke.
            WhenFocusLeaves(widget, [this, &binding] { editLeft(binding); });
            continue;
        }
        switch (binding.control->kind) {
        case AdjustmentControlKind::CheckBox:
            connect(static_cast<QCheckBox*>(widget), &QCheckBox::clicked, this,
                    [this, &binding](bool checked) { storeControl(binding, checked ? 1 : 0); });
            break;
        case AdjustmentControlKind::List:
            // Lists also store only on focus loss, with the current index as the value.
            WhenFocusLeaves(widget, [this, &binding] {
                storeControl(binding, static_cast<QComboBox*>(binding.widget)->currentIndex());
            });
            break;
        case AdjustmentControlKind::UpDown:
            connect(static_cast<TUpDown*>(widget), &TUpDown::stepped, this,
                    [this, &binding] { storeControl(binding, static_cast<TUpDown*>(binding.widget)->position()); });
            break;
        // Status labels only display values; nothing writes them back.
        case AdjustmentControlKind::Status: break;
        }
    }
    // Starts disabled; showBinding changes its state only if a check box names it in `enables`.
    if (QWidget* moduThreshold = control("eModu_th")) moduThreshold->setEnabled(false);

    bNew = button("bNew", M::AdjNew);
    bOpen = button("bOpen", M::AdjOpen);
    bSave = button("bSave", M::AdjSave);
    bRead = button("bRead", M::FactoryRead);
    bWrite = button("bWrite", M::FactoryWrite);
    bAllWrite = button("bAllWrite", M::AdjAllWrite);
    Read1846Status = button("Read1846Status", M::AdjReadStatus);
    bWriteSn = button("bWriteSn", M::AdjWriteSn);
    bWriteSn->hide();  // the serial-number dialog is opened by no visible control
    // The design keeps this button outside the client area, out of sight.
    Button1 = button("Button1", M::AdjWriteConfig);
    // x = kClientWidth + 8 lies past the right edge of the fixed-size dialog.
    Button1->setGeometry(kClientWidth + 8, 8, 30, kRowHeight);

    connect(bNew, &QPushButton::clicked, this, &TAdjustmentDlg::bNewClick);
    connect(bOpen, &QPushButton::clicked, this, &TAdjustmentDlg::bOpenClick);
    connect(bSave, &QPushButton::clicked, this, &TAdjustmentDlg::bSaveClick);
    connect(bRead, &QPushButton::clicked, this, &TAdjustmentDlg::bReadClick);
    connect(bWrite, &QPushButton::clicked, this, &TAdjustmentDlg::bWriteClick);
    connect(bAllWrite, &QPushButton::clicked, this, &TAdjustmentDlg::bAllWriteClick);
    connect(Read1846Status, &QPushButton::clicked, this, &TAdjustmentDlg::Read1846StatusClick);
    connect(bWriteSn, &QPushButton::clicked, this, &TAdjustmentDlg::bWriteSnClick);
    connect(Button1, &QPushButton::clicked, this, &TAdjustmentDlg::Button1Click);
}

// Returns nullptr for a name with no bound widget.
QWidget* TAdjustmentDlg::control(std::string_view name) const
{
    const auto it = m_byName.find(std::string(name));
    return it == m_byName.end() ? nullptr : it->second;
}

// The label starts empty; retranslate sets its text from `id`.
QLabel* TAdjustmentDlg::caption(MessageId id)
{
    auto* label = new QLabel(this);
    m_captions.push_back({label, id});
    return label;
}

QPushButton* TAdjustmentDlg::button(const char* name, MessageId id)
{
    auto* push = new QPushButton(this);
    push->setObjectName(name);
    // Keeps Enter from pressing one of these buttons.
    push->setAutoDefault(false);
    m_captions.push_back({push, id});
    return push;
}

QGroupBox* TAdjustmentDlg::group(std::optional<MessageId> title)
{
    auto* box = new QGroupBox(this);
    // An untitled group gets no caption entry and keeps no title.
    if (title) m_captions.push_back({box, *title});
    return box;
}

QGroupBox* TAdjustmentDlg::formGroup(std::optional<MessageId> title, std::initializer_list<FormRow> rows)
{
    QGroupBox* box = group(title);
    auto* grid = new QGridLayout(box);
    grid->setVerticalSpacing(2);
    grid->setHorizontalSpacing(6);
    grid->setContentsMargins(6, 4, 6, 4);
    int row = 0;
    for (const FormRow& r : rows) {
        // Only a bare `first` counts as a check box row; any caption, second control or hint
        // selects the column layout below.
        if (!r.caption && r.first != nullptr && r.second == nullptr && !r.hint) {
            // A check box carries its own caption: it takes the whole row.
            QWidget* widget = control(r.first);
            grid->addWidget(widget, row++, 0, 1, -1);
            m_placed.push_back(widget);
            continue;
        }
        // Column 0 is kept for the caption even when a row has none, so controls line up in
        // columns 1 and 2 across rows.
        int column = 0;
        if (r.caption) grid->addWidget(caption(*r.caption), row, column);
        ++column;
        // For {AdjNoiseThreshold, "eNoise_th", "eNoise_th_nar"}: the caption lands in column 0,
        // the wide edit in 1 and the narrow one in 2; a hint would follow in 3.
        for (const char* name : {r.first, r.second}) {
            if (name == nullptr) continue;
            QWidget* widget = control(name);
            grid->addWidget(widget, row, column++);
            m_placed.push_back(widget);
        }
        if (r.hint) grid->addWidget(caption(*r.hint), row, column);
        ++row;
    }
    // Column 4 takes the spare width, keeping the columns before it packed to the left.
    grid->setColumnStretch(4, 1);
    return box;
}

void TAdjustmentDlg::layOutControls()
{
    // The calibration points: frequency, high and low power of each; medium power, tune and RSSI
    // are kept but not shown.
    QGroupBox* points = group(M::AdjPointsGroup);
    auto* pointGrid = new QGridLayout(points);
    pointGrid->setVerticalSpacing(2);
    pointGrid->setContentsMargins(6, 4, 6, 4);
    pointGrid->addWidget(caption(M::AdjPointFreq), 0, 1);
    pointGrid->addWidget(caption(M::AdjPointHigh), 0, 2);
    pointGrid->addWidget(caption(M::AdjPointLow), 0, 3);
    // Point p takes row p + 1 under the column captions, with its edits eFreq_<p>, eFreq_<p>_H and
    // eFreq_<p>_L; the medium power, tune and RSSI fields stay unplaced and are hidden at the end.
    for (int p = 0; p < kCalibrationPointCount; ++p) {
        pointGrid->addWidget(new QLabel(QString::number(p + 1), points), p + 1, 0);
        const std::string prefix = "eFreq_" + std::to_string(p);
        int column = 1;
        for (const std::string& name : {prefix, prefix + "_H", prefix + "_L"}) {
            QWidget* widget = control(name);
            pointGrid->addWidget(widget, p + 1, column++);
            m_placed.push_back(widget);
        }
    }
    QLabel* powerHint = caption(M::AdjPowerHint);
    powerHint->setWordWrap(true);
    // Spans five columns on the row after the last point.
    pointGrid->addWidget(powerHint, kCalibrationPointCount + 1, 0, 1, 5);
    pointGrid->setColumnStretch(4, 1);

    QGroupBox* gains = formGroup(std::nullopt, {
                                                   {M::AdjMicGain, "eMicGain", nullptr, M::AdjRangeMicGain},
                                                   {M::AdjPga, "ePga", nullptr, M::AdjRangePga},
                                                   {M::AdjCrystal, "cb1846Xtal", nullptr, std::nullopt},
                                                   {M::AdjLcdContrast, "cbLcdContrast", nullptr, std::nullopt},
                                               });

    QGroupBox* deviations =
        formGroup(std::nullopt, {
                                    {M::AdjDeviation, "ePinPian_W", nullptr, M::AdjRangeDeviation},
                                    {M::AdjSpecialDeviation1, "ePinPian_W_Spe_1", nullptr, M::AdjRangeDeviation},
                                    {M::AdjSpecialDeviation2, "ePinPian_W_Spe_2", nullptr, M::AdjRangeDeviation},
                                    {M::AdjCtcDeviation, "eCtcPinPian_W", nullptr, M::AdjRangeToneDeviation},
                                    {M::AdjDcsDeviation, "eDcsPinPian_W", nullptr, M::AdjRangeToneDeviation},
                                });
    QLabel* deviationHint = caption(M::AdjDeviationHint);
    deviationHint->setWordWrap(true);
    // Row 5 is the first free row after the five deviation rows 0..4.
    static_cast<QGridLayout*>(deviations->layout())->addWidget(deviationHint, 5, 0, 1, 5);

    // Volume step 0 is always 0: a fixed caption stands in front of the lists of steps 1..8.
    QGroupBox* volume = group(M::AdjVolume);
    auto* volumeGrid = new QGridLayout(volume);
    volumeGrid->setVerticalSpacing(2);
    volumeGrid->setContentsMargins(6, 4, 6, 4);
    auto* step0 = new QLabel(QStringLiteral("0"), volume);
    step0->setObjectName("StaticText106");
    step0->setAlignment(Qt::AlignCenter);
    volumeGrid->addWidget(step0, 0, 0);
    for (int n = 1; n <= 8; ++n) {
        QWidget* list = control("cb1846Vol_" + std::to_string(n));
        // Three lists per row after the fixed caption in cell (0,0): step 1 goes to (0,1), step 3
        // to (1,0), step 8 to (2,2).
        volumeGrid->addWidget(list, n / 3, n % 3);
        m_placed.push_back(list);
    }

    QGroupBox* squelch = formGroup(std::nullopt, {
                                                     {M::AdjSquelch1, "eSQL_L1"},
                                                     {M::AdjSquelch5, "eSQL_L4"},
                                                     {M::AdjSquelch9, "eSQL_L9"},
                                                     {M::AdjVox1, "eVOX_L1"},
                                                     {M::AdjVox9, "eVOX_L9"},
                                                 });
    QGroupBox* battery = formGroup(std::nullopt, {
                                                     {M::AdjBattStandbyLow, "eBatt_L0_Wait"},
                                                     {M::AdjBattLevel1, "eBatt_L1_Wait"},
                                                     {M::AdjBattLevel2, "eBatt_L2_Wait"},
                                                     {M::AdjBattLevel3, "eBatt_L3_Wait"},
                                                     {M::AdjBattTxLow, "eBatt_L0_Tx"},
                                                 });

    // The range hint is the group's title; row 0 takes the column captions.
    QGroupBox* thresholds = formGroup(M::AdjThresholdHint, {
                                                               {},
                                                               {M::AdjNoiseThreshold, "eNoise_th", "eNoise_th_nar"},
                                                               {M::AdjModuThreshold, "eModu_th"},
                                                               {M::AdjPkdetWide, "ePkdet_th"},
                                                               {M::AdjPkdetNarrow, "ePkdet_th_nar"},
                                                               {M::AdjRssi3, "eRssi3_th"},
                                                               {M::AdjNoise2, "eNoise2_th"},
                                                               {std::nullopt, "cModu_dten"},
                                                               {std::nullopt, "cPkdet_dten"},
                                                           });
    // The empty first row left row 0 blank, so the wide and narrow captions sit above columns 1
    // and 2. The two rows with only a name become full-width check boxes.
    auto* thresholdGrid = static_cast<QGridLayout*>(thresholds->layout());
    thresholdGrid->addWidget(caption(M::AdjWide), 0, 1);
    thresholdGrid->addWidget(caption(M::AdjNarrow), 0, 2);

    QGroupBox* status = formGroup(std::nullopt, {
                                                    {M::AdjCurBatt, "sCurBatt"},
                                                    {M::AdjRssiDb, "sRssi_db", "sRssi_cmp1"},
                                                    {M::AdjNoiseDb, "sNoise_db", "sNoise_cmp1"},
                                                    {M::AdjModuSignal, "sModu_db", "sModu_cmp"},
                                                    {M::AdjPkdetCmp, "sPkdet_cmp"},
                                                    {M::AdjRssi3, "sRssi_cmp3"},
                                                    {M::AdjNoise2, "sNoise_cmp2"},
                                                    {M::AdjOffset, "sOffset"},
                                                    {M::AdjPkdetRx, "sPkdet_Rx"},
                                                });
    // The status read button sits on row 9, under the nine status rows 0..8.
    static_cast<QGridLayout*>(status->layout())->addWidget(Read1846Status, 9, 0, 1, 4);

    // The squelch offsets: a frequency caption, then the wide and the narrow value with their
    // up-downs, one column per frequency the band reaches.
    QGroupBox* offsets = group(std::nullopt);
    auto* offsetGrid = new QGridLayout(offsets);
    offsetGrid->setVerticalSpacing(2);
    offsetGrid->setHorizontalSpacing(2);
    offsetGrid->setContentsMargins(6, 4, 6, 4);
    createSqOffsetColumns(offsetGrid);

    // Each column stacks its groups and pushes them to the top with a stretch.
    auto column = [](std::initializer_list<QWidget*> widgets) {
        auto* layout = new QVBoxLayout;
        for (QWidget* widget : widgets) layout->addWidget(widget);
        layout->addStretch();
        return layout;
    };
    auto* top = new QHBoxLayout;
    top->addLayout(column({points, gains}));
    top->addLayout(column({deviations, volume}));
    top->addLayout(column({squelch, battery}));
    top->addLayout(column({thresholds}));
    top->addLayout(column({status}));

    auto* buttons = new QHBoxLayout;
    for (QPushButton* push : {bNew, bOpen, bSave}) buttons->addWidget(push);
    buttons->addSpacing(24);
    for (QPushButton* push : {bRead, bWrite, bAllWrite}) buttons->addWidget(push);
    buttons->addSpacing(24);
    buttons->addWidget(caption(M::AdjRangeHint));
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    layout->addLayout(top);
    layout->addWidget(offsets);
    layout->addStretch();
    layout->addLayout(buttons);

    // The check box's caption; the other hidden fields are kept without one.
    if (auto* powerOff = qobject_cast<QCheckBox*>(control("cBattLowPowerOff"))) {
        m_captions.push_back({powerOff, M::AdjBattLowPowerOff});
    }
    // Recorded before the constructor calls retranslate, which is what gives these two check boxes
    // their text.
    m_captions.push_back({control("cModu_dten"), M::AdjModuSignal});
    m_captions.push_back({control("cPkdet_dten"), M::AdjWeakSignal});
    // Bindings never placed are hidden but still take part in ShowAdjustmentData and keep their
    // values in the record.
    for (const Binding& binding : m_bindings) {
        if (std::find(m_placed.begin(), m_placed.end(), binding.widget) == m_placed.end()) binding.widget->hide();
    }
}

void TAdjustmentDlg::createSqOffsetColumns(QGridLayout* grid)
{
    grid->addWidget(caption(M::AdjPointFreq), 0, 0);
    grid->addWidget(caption(M::AdjWide), 1, 0);
    grid->addWidget(caption(M::AdjNarrow), 2, 0);
    // Only as many columns as the band has labels are shown, up to kSqOffsetColumns; the rest are
    // built but hidden.
    const std::vector<unsigned> labels = SqOffsetColumnLabels(m_tools.link.document.band());
    for (int n = 0; n < kSqOffsetColumns; ++n) {
        const auto index = static_cast<std::size_t>(n);
        // A reference into eSQ_offset, so the new label is stored in the array.
        QLabel*& frequency = eSQ_offset[index];
        frequency = new QLabel(this);
        frequency->setObjectName(QStringLiteral("eSQ_offset_%1").arg(n));
        frequency->setAlignment(Qt::AlignCenter);
        // Column pair n covers columns 1 + 2n and 2 + 2n: n = 0 uses 1 and 2, n = 1 uses 3 and 4.
        grid->addWidget(frequency, 0, 1 + 2 * n, 1, 2);
        const bool shown = index < labels.size();
        if (shown) frequency->setText(QString::number(labels[index]));
        frequency->setVisible(shown);
        int row = 1;
        // Row 1 holds the wide offset, row 2 the narrow one.
        for (const QString& prefix : {QStringLiteral("udSQ_offset_"), QStringLiteral("udSQ_offset_nar_")}) {
            auto* upDown = static_cast<TUpDown*>(control((prefix + QString::number(n)).toStdString()));
            auto* value = new QLabel(this);
            // "ud" becomes "s": udSQ_offset_3 gives sSQ_offset_3, and udSQ_offset_nar_3 gives
            // sSQ_offset_nar_3.
            value->setObjectName(QString(prefix).replace(0, 2, QStringLiteral("s")) + QString::number(n));
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            value->setFixedWidth(24);
            upDown->setBuddy(value);
            grid->addWidget(value, row, 1 + 2 * n);
            grid->addWidget(upDown, row, 2 + 2 * n);
            value->setVisible(shown);
            // Only the up-downs of shown columns count as placed; layOutControls hides the rest.
            if (shown) m_placed.push_back(upDown);
            ++row;
        }
    }
    // The column after the last pair takes the spare width.
    grid->setColumnStretch(1 + 2 * kSqOffsetColumns, 1);
}

void TAdjustmentDlg::retranslate(const TAppLang& lang)
{
    setWindowTitle(LangText(lang, M::AdjTitle));
    // Labels are tried first, then group boxes, then buttons; check boxes are QAbstractButtons, so
    // they take the last branch.
    for (const Caption& c : m_captions) {
        const QString text = LangText(lang, c.id);
        if (auto* label = qobject_cast<QLabel*>(c.widget)) {
            label->setText(text);
        } else if (auto* box = qobject_cast<QGroupBox*>(c.widget)) {
            box->setTitle(text);
        } else if (auto* push = qobject_cast<QAbstractButton*>(c.widget)) {
            push->setText(text);
        }
    }
    // Item 0 and item 1 match the stored values 0 and 1.
    if (auto* crystal = qobject_cast<QComboBox*>(control("cb1846Xtal"))) {
        crystal->setItemText(0, LangText(lang, M::AdjCrystal26));
        crystal->setItemText(1, LangText(lang, M::AdjCrystal13));
    }
}

// ---- Loading and storing ---------------------------------------------------------------------------

void TAdjustmentDlg::ShowAdjustmentData()
{
    for (const Binding& binding : m_bindings) showBinding(binding);
}

void TAdjustmentDlg::showBinding(const Binding& binding)
{
    // The record is read fresh each time, so the widget shows whatever the document holds now.
    const AdjustmentData& adj = m_tools.link.document.adjustment();
    if (binding.edit != nullptr) {
        static_cast<QLineEdit*>(binding.widget)->setText(QString::number(ReadEditValue(adj, *binding.edit)));
        return;
    }
    const int value = ReadControlValue(adj, *binding.control);
    switch (binding.control->kind) {
    case AdjustmentControlKind::CheckBox:
        static_cast<QCheckBox*>(binding.widget)->setChecked(value != 0);
        // A checked box enables the widget named in `enables` and a cleared one disables it; a
        // name without a widget changes nothing.
        if (QWidget* enabled = control(binding.control->enables)) enabled->setEnabled(value != 0);
        break;
    // The index is the value, since list items count from 0.
    case AdjustmentControlKind::List: static_cast<QComboBox*>(binding.widget)->setCurrentIndex(value); break;
    case AdjustmentControlKind::UpDown: static_cast<TUpDown*>(binding.widget)->setPosition(value); break;
    case AdjustmentControlKind::Status: static_cast<QLabel*>(binding.widget)->setText(QString::number(value)); break;
    }
}

// The document decides whether the text is accepted; its shownText replaces the edit's contents in
// every case.
void TAdjustmentDlg::editLeft(const Binding& binding)
{
    auto* line = static_cast<QLineEdit*>(binding.widget);
    const std::string text = line->text().toStdString();
    const EditExitResult result = m_tools.link.document.commitAdjustmentEdit(*binding.edit, text);
    line->setText(QString::fromStdString(result.shownText));
    if (result.outcome == EditExitOutcome::Rejected) {
        // The warning quotes the text as typed, before it was replaced.
        TUserWarnDlg::Show(m_lang, LangText(m_lang, Message{M::AdjNotANumber, {text}}), this);
    }
}

void TAdjustmentDlg::storeControl(const Binding& binding, int value)
{
    // The new value goes into the record through the document, and showBinding then shows what was
    // actually stored.
    m_tools.link.document.changeAdjustment(
        [&](AdjustmentData& adj) { StoreControlValue(adj, *binding.control, value); });
    showBinding(binding);
}

// ---- Commands --------------------------------------------------------------------------------------

void TAdjustmentDlg::bNewClick()
{
    // The record is cleared only when the user confirms.
    if (TMyWarnDlg_2::Ask(LangText(m_lang, kRowClearAll), LangText(m_lang, M::UserWarnOk),
                          LangText(m_lang, M::ProgramCancelButton), this)) {
        m_tools.link.document.newAdjustment();
        ShowAdjustmentData();
    }
}

void TAdjustmentDlg::bOpenClick()
{
    const QString path = m_prompt(this, m_lang, false);
    if (path.isEmpty()) return;
    const auto fsPath = FsPath(path);
    std::error_code ec;
    // The size is taken before opening and with an error code, so a failed query throws nothing
    // and just skips the size warning.
    const auto size = std::filesystem::file_size(fsPath, ec);
    const FileResult result = m_tools.link.document.openAdjustment(fsPath);
    // The widgets are refreshed even when opening fails.
    ShowAdjustmentData();
    if (!result.ok) {
        ShowFileFailure(this, m_lang, M::DataFileNotOpened, result.error);
    } else if (!ec && size != kAdjustmentDataSize) {
        const MessageId id = size < kAdjustmentDataSize ? M::AdjFileShort : M::AdjFileLong;
        TUserWarnDlg::Show(
            m_lang, LangText(m_lang, Message{id, {std::to_string(size), std::to_string(kAdjustmentDataSize)}}), this);
    }
}

void TAdjustmentDlg::bSaveClick()
{
    const QString path = m_prompt(this, m_lang, true);
    if (path.isEmpty()) return;
    const FileResult result = m_tools.link.document.saveAdjustment(FsPath(path));
    if (!result.ok) ShowFileFailure(this, m_lang, M::DataFileNotSaved, result.error);
}

void TAdjustmentDlg::runTransfer(TransferKind kind, bool read)
{
    // The widgets are redisplayed after every transfer, whatever its result.
    RunTransfer(m_tools.link, kind, read, this);
    ShowAdjustmentData();
}

void TAdjustmentDlg::bReadClick() { runTransfer(TransferKind::Adjustment, true); }
void TAdjustmentDlg::bWriteClick() { runTransfer(TransferKind::Adjustment, false); }
void TAdjustmentDlg::bAllWriteClick() { runTransfer(TransferKind::AllWrite, false); }
void TAdjustmentDlg::Read1846StatusClick() { runTransfer(TransferKind::Status, true); }

void TAdjustmentDlg::bWriteSnClick()
{
    TWriteSnDlg dialog(m_tools.link, this);
    dialog.exec();
}

void TAdjustmentDlg::Button1Click()
{
    // Nothing happens when no writeToRadio callback was given.
    if (m_tools.writeToRadio) m_tools.writeToRadio();
}

}  // namespace rvnp4::ui
