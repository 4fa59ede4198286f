/*
 * Builds the main window's menu bar and tool bar out of named QActions whose captions stay empty
 * until retranslate fills them. The tool bar's file and transfer buttons reuse the menu items'
 * actions, so a button and its menu item run one command and show the same hint. The three
 * language buttons are separate actions that trigger the language menu items, so the window
 * connects only to the menu actions. retranslate sets every caption and hint from language-table
 * rows and marks the current language.
 */
#include "ui/MainActions.h"

#include "ui/LangUi.h"
#include "ui/ToolIcons.h"

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace rvnp4::ui {
namespace {

// The action is parented to the given object, which owns and deletes it.
QAction* NamedAction(const char* name, QObject* parent)
{
    auto* action = new QAction(parent);
    action->setObjectName(name);
    return action;
}

// Both the menu and its menu-bar action carry the name, so a lookup by object name finds either;
// the empty title is replaced by retranslate.
QMenu* NamedMenu(const char* name, QMenuBar* bar)
{
    auto* menu = bar->addMenu(QString());
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    return menu;
}

// The button widget the tool bar creates gets its own name, while the action keeps the menu item's
// name.
void AddToolButton(QToolBar* bar, QAction* action, const char* name)
{
    bar->addAction(action);
    bar->widgetForAction(action)->setObjectName(name);
}

}  // namespace

MainActions::MainActions(QMainWindow* window) : QObject(window)
{
    QMenuBar* bar = window->menuBar();
    MenuFile = NamedMenu("MenuFile", bar);
    MenuFile_New = MenuFile->addAction(MakeToolIcon(ToolIcon::New), QString());
    MenuFile_New->setObjectName("MenuFile_New");
    MenuFile_Open = MenuFile->addAction(MakeToolIcon(ToolIcon::Open), QString());
    MenuFile_Open->setObjectName("MenuFile_Open");
    MenuFile_Save = MenuFile->addAction(MakeToolIcon(ToolIcon::Save), QString());
    MenuFile_Save->setObjectName("MenuFile_Save");
    MenuFile->addSeparator();
    MenuFile_Exit = MenuFile->addAction(QString());
    MenuFile_Exit->setObjectName("MenuFile_Exit");

    MenuEdit = NamedMenu("MenuEdit", bar);
    MenuEdit_Read = MenuEdit->addAction(MakeToolIcon(ToolIcon::Read), QString());
    MenuEdit_Read->setObjectName("MenuEdit_Read");
    // The shortcuts belong to the actions, so Ctrl+R and Ctrl+W work through the menu bar whether
    // or not the menu is open.
    MenuEdit_Read->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    MenuEdit_Write = MenuEdit->addAction(MakeToolIcon(ToolIcon::Write), QString());
    MenuEdit_Write->setObjectName("MenuEdit_Write");
    MenuEdit_Write->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    MenuEdit->addSeparator();
    MenuEdit_Password = MenuEdit->addAction(QString());
    MenuEdit_Password->setObjectName("MenuEdit_Password");
    MenuEdit_SetRadioNewPD = MenuEdit->addAction(QString());
    MenuEdit_SetRadioNewPD->setObjectName("MenuEdit_SetRadioNewPD");

    // Port settings is a command placed straight on the menu bar, with no drop-down;
    // MenuAdjustment below is one too.
    MenuPort = bar->addAction(QString());
    MenuPort->setObjectName("MenuPort");

    MenuLanguage = NamedMenu("MenuLanguage", bar);
    auto* languages = new QActionGroup(this);
    languages->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);  // none is checked for a foreign value
    MenuLanguage_Chs = MenuLanguage->addAction(QString());
    MenuLanguage_Chs->setObjectName("MenuLanguage_Chs");
    MenuLanguage_Cht = MenuLanguage->addAction(QString());
    MenuLanguage_Cht->setObjectName("MenuLanguage_Cht");
    MenuLanguage_En = MenuLanguage->addAction(QString());
    MenuLanguage_En->setObjectName("MenuLanguage_En");
    // The items are checkable only so that retranslate can mark the current language; with no
    // exclusion, that marking is always set explicitly.
    for (QAction* a : {MenuLanguage_Chs, MenuLanguage_Cht, MenuLanguage_En}) {
        a->setCheckable(true);
        languages->addAction(a);
    }

    MenuAdjustment = bar->addAction(QString());
    MenuAdjustment->setObjectName("MenuAdjustment");

    MenuHelp = NamedMenu("MenuHelp", bar);
    MenuAbout = MenuHelp->addAction(QString());
    MenuAbout->setObjectName("MenuAbout");

    ToolBar1 = window->addToolBar(QString());
    ToolBar1->setObjectName("ToolBar1");
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setIconSize(QSize(24, 24));
    // With the toggle action disabled and no context menu on the window, the user cannot hide the
    // tool bar.
    ToolBar1->toggleViewAction()->setEnabled(false);
    window->setContextMenuPolicy(Qt::NoContextMenu);
    AddToolButton(ToolBar1, MenuFile_New, "ToolButton_New");
    AddToolButton(ToolBar1, MenuFile_Open, "ToolButton_Open");
    AddToolButton(ToolBar1, MenuFile_Save, "ToolButton_Save");
    ToolBar1->addSeparator();
    AddToolButton(ToolBar1, MenuEdit_Read, "ToolButton_Read");
    AddToolButton(ToolBar1, MenuEdit_Write, "ToolButton_Write");
    ToolBar1->addSeparator();
    // These actions get icons only; retranslate never gives them captions or hints.
    ToolButton2 = NamedAction("ToolButton2", this);
    ToolButton2->setIcon(MakeToolIcon(ToolIcon::Simplified));
    ToolButton3 = NamedAction("ToolButton3", this);
    ToolButton3->setIcon(MakeToolIcon(ToolIcon::Traditional));
    ToolButton5 = NamedAction("ToolButton5", this);
    ToolButton5->setIcon(MakeToolIcon(ToolIcon::English));
    AddToolButton(ToolBar1, ToolButton2, "ToolButton2");
    AddToolButton(ToolBar1, ToolButton3, "ToolButton3");
    AddToolButton(ToolBar1, ToolButton5, "ToolButton5");
    // Every button widget is made 32 by 32 around the 24-pixel icons; separators keep their own
    // size.
    for (QAction* action : ToolBar1->actions()) {
        if (QWidget* button = ToolBar1->widgetForAction(action); button != nullptr && !action->isSeparator()) {
            button->setFixedSize(32, 32);
        }
    }
    // trigger() emits the menu item's triggered signal, which runs the window's language handler.
    // It also flips the item's check mark, which retranslate then sets again.
    connect(ToolButton2, &QAction::triggered, MenuLanguage_Chs, &QAction::trigger);
    connect(ToolButton3, &QAction::triggered, MenuLanguage_Cht, &QAction::trigger);
    connect(ToolButton5, &QAction::triggered, MenuLanguage_En, &QAction::trigger);
}

// Language 0 checks English, 1 Simplified and 2 Traditional; any other value leaves all three
// unchecked.
void MainActions::retranslate(const TAppLang& lang, int language)
{
    MenuLanguage_En->setChecked(language == 0);
    MenuLanguage_Chs->setChecked(language == 1);
    MenuLanguage_Cht->setChecked(language == 2);

    // Each entry gives an action, the language row of its caption and the row of its hint.
    struct Caption {
        QAction* action;
        int row;
        int hint;  // -1: no hint
    };
    const Caption captions[] = {
        {MenuFile->menuAction(), 1, -1},   {MenuFile_New, 2, 244},     {MenuFile_Open, 3, 245},
        {MenuFile_Save, 4, 246},           {MenuFile_Exit, 5, -1},     {MenuEdit->menuAction(), 6, -1},
        {MenuEdit_Read, 7, 247},           {MenuEdit_Write, 8, 248},   {MenuEdit_Password, 231, -1},
        {MenuEdit_SetRadioNewPD, 257, -1}, {MenuPort, 9, -1},          {MenuLanguage->menuAction(), 10, -1},
        {MenuLanguage_Chs, 11, -1},        {MenuLanguage_Cht, 12, -1}, {MenuLanguage_En, 13, -1},
        {MenuAdjustment, 167, -1},         {MenuHelp->menuAction(), 14, -1}, {MenuAbout, 166, -1},
    };
    // Only entries with a hint row set a tooltip, which the shared tool buttons show too.
    for (const Caption& c : captions) {
        c.action->setText(LangText(lang, c.row));
        if (c.hint >= 0) c.action->setToolTip(LangText(lang, c.hint));
    }
}

}  // namespace rvnp4::ui
