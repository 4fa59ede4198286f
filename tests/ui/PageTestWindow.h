#pragma once
// The page tests' window: the main window on a fresh configuration file in a temporary folder,
// switched to English, shown and active (so that focus moves as it does for a user).

#include "ui/MainWindow.h"

#include <QAction>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <memory>

namespace rvnp4::test {

class PageTestWindow {
public:
    PageTestWindow()
    {
        ui::StartOptions options;
        options.configFile = path("_config.ini");
        options.systemLocale = std::string("C");
        m_window = std::make_unique<ui::TForm1>(options);
        m_window->findChild<QAction*>("MenuLanguage_En")->trigger();
        m_window->show();
        m_window->activateWindow();
    }

    bool active() { return QTest::qWaitForWindowActive(m_window.get()); }
    std::filesystem::path path(const char* name) const { return std::filesystem::path(m_dir.path().toStdString()) / name; }
    ui::TForm1& window() { return *m_window; }
    const RadioConfig& config() { return m_window->document().config(); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<ui::TForm1> m_window;
};

}  // namespace rvnp4::test
