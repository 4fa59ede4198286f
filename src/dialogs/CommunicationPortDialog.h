#pragma once
// TCommunicationPort: the port dialog. Nine radio buttons COM1..COM9 in three columns, each with
// the device its number opens on this system beside it; a port can be chosen when the last scan
// found it and automatic search is off. The check box switches automatic search at once (Cancel
// does not undo it); OK makes the checked port the selected one. A device typed beside a port is
// used for the scan at once and handed back on OK, for the caller to keep in the configuration
// file. Created for one showing.

#include "dialogs/DialogSupport.h"
#include "link/PortDirectory.h"
#include "link/PortSettings.h"
#include "model/AppLang.h"
#include "model/Messages.h"

#include <QDialog>

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace rvnp4::ui {

// The devices the user changed in the dialog: port number to path (empty: the system's default).
using PortDevices = std::map<unsigned, std::string>;

class TCommunicationPort final : public QDialog {
    Q_OBJECT
public:
    // Scans the ports and validates the selected one (both change `settings` at once).
    TCommunicationPort(PortSettings& settings, const PortDirectory& directory, const TAppLang& lang,
                       QWidget* parent = nullptr);
    ~TCommunicationPort() override { ReleaseFocusHooks(this); }

    void retranslate(const TAppLang& lang);
    // After OK: the devices changed in the dialog.
    const PortDevices& portDevices() const { return m_changed; }

public slots:
    void OKBtnClick();
    void cAutoSeachPortClick();

private:
    void ScanComPorts();
    // Enables the buttons of the ports found when automatic search is off (and disables them all
    // when it is on); buttons of absent ports keep their state unless `all`.
    void enablePorts(bool disableAbsent);
    void deviceLeft(unsigned port);

    PortSettings& m_settings;
    PortDirectory m_directory;
    const PortDirectory m_original;
    PortDevices m_changed;

    QGroupBox* gbCOM;
    std::array<QRadioButton*, 9> rbCOM{};
    std::array<QLineEdit*, 9> eDevice{};
    QLabel* sDevice;
    QCheckBox* cAutoSeachPort;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
};

// Keeps the changed devices: in the directory, and in section "ports" of the configuration file.
// Nothing on success, else why the file could not be written.
std::optional<Message> StorePortDevices(const PortDevices& devices, PortDirectory& directory,
                                        const std::filesystem::path& configFile);

}  // namespace rvnp4::ui
