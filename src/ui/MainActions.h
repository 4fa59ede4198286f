#pragma once
// The main window's menus and tool bar: every command as a QAction named after its control in
// the design (MenuFile_New, MenuEdit_Read, ...), the tool buttons ToolButton_New .. ToolButton5
// on ToolBar1, and the one place that sets their captions and hints in a language.

#include "model/AppLang.h"

#include <QObject>

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;

namespace rvnp4::ui {

class MainActions final : public QObject {
    Q_OBJECT
public:
    // Builds the menu bar and the tool bar of the window.
    explicit MainActions(QMainWindow* window);

    // Captions, hints and the language check mark (none for a value outside 0..2).
    void retranslate(const TAppLang& lang, int language);

    QMenu* MenuFile;
    QAction* MenuFile_New;
    QAction* MenuFile_Open;
    QAction* MenuFile_Save;
    QAction* MenuFile_Exit;
    QMenu* MenuEdit;
    QAction* MenuEdit_Read;
    QAction* MenuEdit_Write;
    QAction* MenuEdit_Password;
    QAction* MenuEdit_SetRadioNewPD;
    QAction* MenuPort;
    QMenu* MenuLanguage;
    QAction* MenuLanguage_Chs;
    QAction* MenuLanguage_Cht;
    QAction* MenuLanguage_En;
    QAction* MenuAdjustment;
    QMenu* MenuHelp;
    QAction* MenuAbout;

    QToolBar* ToolBar1;
    // The language buttons: the same commands as the menu items, without hints.
    QAction* ToolButton2;
    QAction* ToolButton3;
    QAction* ToolButton5;
};

}  // namespace rvnp4::ui
