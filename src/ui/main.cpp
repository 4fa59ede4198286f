// rvnp4: the RVN-P4 programming application, the desktop program.
//
//   rvnp4 [--demo]
//
// --demo plays a virtual radio inside the application on a pseudo-terminal and maps port 1 to
// it, so that reading, editing and writing can be tried without a radio.

#include "dialogs/NoticeDialogs.h"
#include "model/MessageId.h"
#include "ui/DemoRadio.h"
#include "ui/LangUi.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include <iostream>
#include <memory>

namespace {

using namespace rvnp4;
using namespace rvnp4::ui;

// Beside the executable when its folder is writable; otherwise (an installed program) in the
// user's configuration folder, $XDG_CONFIG_HOME/rvnp4.
std::filesystem::path ConfigFilePath()
{
    const QString exeDir = QCoreApplication::applicationDirPath();
    const QFileInfo folder(exeDir);
    const QString name = QString::fromUtf8(kConfigFileName.data(), static_cast<qsizetype>(kConfigFileName.size()));
    if (folder.isDir() && folder.isWritable()) return std::filesystem::path(QDir(exeDir).filePath(name).toStdString());
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return std::filesystem::path(QDir(base).filePath(QStringLiteral("rvnp4/") + name).toStdString());
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("rvnp4"));
    QApplication::setDesktopFileName(QStringLiteral("rvnp4"));

    const QStringList args = QApplication::arguments().mid(1);
    bool demo = false;
    for (const QString& arg : args) {
        if (arg == QLatin1String("--demo")) {
            demo = true;
        } else {
            std::cerr << "Usage: rvnp4 [--demo]\n"
                         "  --demo  play a virtual radio on port 1, for trying the application without a radio\n";
            return arg == QLatin1String("--help") || arg == QLatin1String("-h") ? 0 : 64;
        }
    }

    StartOptions options;
    options.configFile = ConfigFilePath();
    std::unique_ptr<DemoRadio> demoRadio;
    std::string demoError;
    if (demo) {
        demoRadio = std::make_unique<DemoRadio>();
        if (demoRadio->start(demoError)) {
            options.demoDevice = demoRadio->devicePath();
        } else {
            demoRadio.reset();
        }
    }

    TForm1 window(options);
    window.show();
    if (demo && !options.demoDevice) {
        TUserWarnDlg::Show(window.lang(),
                           LangText(window.lang(), Message{MessageId::DemoRadioFailed, {demoError}}), &window);
    }
    return QApplication::exec();
}
