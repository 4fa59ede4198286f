/*
 * Implements the port dialog over live port settings and two copies of the device directory:
 * m_directory, edited and used for scans, and m_original, kept for comparison. The constructor
 * builds a radio button and device edit per port, scans, validates the selection and only then
 * checks the selected radio. Leaving a device edit updates the working directory, records the
 * change in m_changed relative to the original, and rescans. StorePortDevices later writes those
 * changes into a directory and the configuration file.
 */
#include "dialogs/CommunicationPortDialog.h"

#include "dialogs/DialogSupport.h"
#include "link/PortConfig.h"
#include "link/PortScan.h"
#include "link/SerialPort.h"
#include "model/IniFile.h"
#include "ui/LangUi.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace rvnp4::ui {
namespace {

constexpr int kPortRows = 3;
constexpr int kDeviceEditWidth = 150;

// Linear search of the ports found by the last scan.
bool IsAvailable(const PortSettings& settings, unsigned port)
{
    return std::find(settings.AvailablePorts.begin(), settings.AvailablePorts.end(), port) !=
           settings.AvailablePorts.end();
}

}  // namespace

TCommunicationPort::TCommunicationPort(PortSettings& settings, const PortDirectory& directory, const TAppLang& lang,
                                       QWidget* parent)
    : QDialog(parent), m_settings(settings), m_directory(directory), m_original(directory)
{
    SetUpDialog(this, "CommunicationPort");

    gbCOM = new QGroupBox(this);
    gbCOM->setObjectName("gbCOM");
    auto* grid = new QGridLayout(gbCOM);
    grid->setHorizontalSpacing(6);
    sDevice = new QLabel(gbCOM);
    sDevice->setObjectName("sDevice");
    grid->addWidget(sDevice, 0, 0, 1, 2 * kPortRows);
    for (unsigned n = 1; n <= kMaxPortNumber; ++n) {
        // Three ports per column pair, row 0 being the caption: port 5 gives column 2, row 2; port
        // 7 gives column 4, row 1.
        const int column = static_cast<int>((n - 1) / kPortRows) * 2;
        const int row = static_cast<int>((n - 1) % kPortRows) + 1;
        QRadioButton*& radio = rbCOM[n - 1];
        radio = new QRadioButton(QStringLiteral("COM%1").arg(n), gbCOM);
        radio->setObjectName(QStringLiteral("rbCOM%1").arg(n));
        // Every button starts disabled; enablePorts decides after the scan which ones may be
        // chosen.
        radio->setEnabled(false);
        QLineEdit*& device = eDevice[n - 1];
        // The edit shows the device the directory currently maps to this port; the placeholder
        // shows the system default when the edit is empty.
        device = new QLineEdit(QString::fromStdString(m_directory.devicePath(n)), gbCOM);
        device->setObjectName(QStringLiteral("eDevice%1").arg(n));
        device->setPlaceholderText(QString::fromStdString(DefaultDevicePath(n)));
        device->setFixedWidth(kDeviceEditWidth);
        grid->addWidget(radio, row, column);
        grid->addWidget(device, row, column + 1);
        // Widens the gap in front of the second and later column pairs.
        if (column > 0) grid->setColumnMinimumWidth(column, 70);
        WhenFocusLeaves(device, [this, n] { deviceLeft(n); });
    }

    cAutoSeachPort = new QCheckBox(this);
    cAutoSeachPort->setObjectName("cAutoSeachPort");
    OKBtn = NamedButton("OKBtn", this);
    OKBtn->setDefault(true);
    CancelBtn = NamedButton("CancelBtn", this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gbCOM);
    layout->addWidget(cAutoSeachPort);
    QHBoxLayout* buttons = CentredRow({OKBtn, CancelBtn});
    buttons->setSpacing(16);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cAutoSeachPort, &QCheckBox::clicked, this, &TCommunicationPort::cAutoSeachPortClick);
    connect(OKBtn, &QPushButton::clicked, this, &TCommunicationPort::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    retranslate(lang);
    cAutoSeachPort->setChecked(m_settings.AutoSeachPort);
    ScanComPorts();
    // Validation runs before the selected port indexes rbCOM below, as that index is selectedPort
    // - 1.
    ValidateSelectedPort(m_settings);
    // false suffices here, as every button is still disabled from construction.
    enablePorts(false);
    rbCOM[m_settings.selectedPort - 1]->setChecked(true);
    OKBtn->setFocus();
}

void TCommunicationPort::retranslate(const TAppLang& lang)
{
    setWindowTitle(LangText(lang, MessageId::PortDialogCaption));
    sDevice->setText(LangText(lang, MessageId::PortDeviceColumn));
    cAutoSeachPort->setText(LangText(lang, MessageId::PortAutoSearch));
    OKBtn->setText(LangText(lang, MessageId::UserWarnOk));
    CancelBtn->setText(LangText(lang, MessageId::ProgramCancelButton));
    for (unsigned n = 1; n <= kMaxPortNumber; ++n) {
        eDevice[n - 1]->setToolTip(LangText(
            lang, Message{MessageId::PortDeviceTip, {std::to_string(n), DefaultDevicePath(n)}}));
    }
}

void TCommunicationPort::ScanComPorts()
{
    const auto port = MakeSystemSerialPort();
    rvnp4::ScanComPorts(*port, m_directory, m_settings);
}

void TCommunicationPort::enablePorts(bool disableAbsent)
{
    for (unsigned n = 1; n <= kMaxPortNumber; ++n) {
        QRadioButton* radio = rbCOM[n - 1];
        // Automatic search disables every button; otherwise found ports are enabled, and absent
        // ones are disabled only when disableAbsent is set.
        if (m_settings.AutoSeachPort) {
            radio->setEnabled(false);
        } else if (IsAvailable(m_settings, n)) {
            radio->setEnabled(true);
        } else if (disableAbsent) {
            radio->setEnabled(false);
        }
    }
}

void TCommunicationPort::cAutoSeachPortClick()
{
    // Written to the shared settings at once, so Cancel leaves the new value in place.
    m_settings.AutoSeachPort = cAutoSeachPort->isChecked();
    ScanComPorts();
    enablePorts(false);
}

void TCommunicationPort::deviceLeft(unsigned port)
{
    const std::string typed = eDevice[port - 1]->text().trimmed().toStdString();
    // A blank or whitespace-only edit means the port's default device path.
    const std::string path = typed.empty() ? DefaultDevicePath(port) : typed;
    // An unchanged device causes neither a record nor a rescan.
    if (path == m_directory.devicePath(port)) return;
    m_directory.setDevice(port, path);
    // m_changed holds only ports whose device now differs from the original; changing back removes
    // the entry.
    if (path == m_original.devicePath(port)) {
        m_changed.erase(port);
    } else {
        // The typed text is stored, not the resolved path, so an empty entry means "system
        // default" to StorePortDevices.
        m_changed[port] = typed;
    }
    eDevice[port - 1]->setText(QString::fromStdString(path));
    // The port list follows the device: a port whose new device is missing can no longer be chosen.
    ScanComPorts();
    enablePorts(true);
}

void TCommunicationPort::OKBtnClick()
{
    for (unsigned n = 1; n <= kMaxPortNumber; ++n) {
        // Radio buttons sharing the group box are mutually exclusive; with none checked,
        // selectedPort stays as it was.
        if (rbCOM[n - 1]->isChecked()) m_settings.selectedPort = n;
    }
    accept();
}

std::optional<Message> StorePortDevices(const PortDevices& devices, PortDirectory& directory,
                                        const std::filesystem::path& configFile)
{
    // No changes: the file is neither read nor written.
    if (devices.empty()) return std::nullopt;
    IniLoadResult loaded = IniFile::load(configFile);
    // Only an unreadable file stops here, before the directory is touched; any other load status
    // goes on with loaded.ini.
    if (loaded.status == IniLoadStatus::Unreadable) return loaded.error;
    for (const auto& [port, path] : devices) {
        // The directory gets the resolved path, while the file keeps the entry as given, possibly
        // empty.
        directory.setDevice(port, path.empty() ? DefaultDevicePath(port) : path);
        WritePortDevice(loaded.ini, port, path);
    }
    const FileResult saved = loaded.ini.save(configFile);
    // On a failed save the directory already holds the new devices.
    if (!saved.ok) return saved.error;
    return std::nullopt;
}

}  // namespace rvnp4::ui
