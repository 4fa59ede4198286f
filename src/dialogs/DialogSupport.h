#pragma once
// What the dialogs share: the link to the radio a dialog runs its transfers through (the document,
// the port map, the language, the configuration file the failure advice names), the one way a
// dialog starts a transfer, and the hook on which a control stores its value when the focus
// leaves it.

#include "link/ConfigDocument.h"
#include "link/PortDirectory.h"
#include "link/TransferKind.h"
#include "model/AppLang.h"
#include "ui/FilteredLineEdit.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>

class QDialog;
class QHBoxLayout;
class QPushButton;
class QString;
class QWidget;

namespace rvnp4::ui {

struct RadioLink {
    ConfigDocument& document;
    const PortDirectory& directory;
    const TAppLang& lang;
    std::string configFile;
};

// What the service-code dialog hands to the factory tools it opens: the link to the radio, and
// two of the main window's commands.
struct FactoryTools {
    RadioLink link;
    // Writes the configuration file as at exit (after the band has changed).
    std::function<void()> saveConfigFile;
    // The main window's write to the radio.
    std::function<void()> writeToRadio;
};

// A dialog created for one showing: its object name, modal, no help button in its title.
void SetUpDialog(QDialog* dialog, const char* name);
// A push button named after its control, at least as wide as the dialogs' usual buttons.
QPushButton* NamedButton(const char* name, QWidget* parent);
// The same, with its caption.
QPushButton* NamedButton(const char* name, const QString& text, QWidget* parent);
// The buttons in a row, centred.
QHBoxLayout* CentredRow(std::initializer_list<QPushButton*> buttons);

// Runs one transfer in the programming dialog, captioned "Read from radio" for a read and "Write
// to radio" for a write; the user presses Start. True when the transfer ended in success.
// `customerText` (GBK) is what a customer write stores.
bool RunTransfer(const RadioLink& link, TransferKind kind, bool read, QWidget* parent,
                 std::span<const std::uint8_t> customerText = {});

// Calls `left` whenever `control` loses the keyboard focus: the moment a control stores what it
// holds, before a button clicked meanwhile handles the click.
void WhenFocusLeaves(QWidget* control, std::function<void()> left);
// Drops the hooks of every control inside `window`. A dialog calls it first in its destructor: the
// focus leaves a control once more while Qt deletes the children, after the dialog's own members
// are gone.
void ReleaseFocusHooks(QWidget* window);

// The key filter of the numeric edits of the factory tools: digits and control keys pass, every
// other printable character is discarded.
KeyFilter NumericKeyFilter();

// The rule of an edit whose text the radio keeps as at most `maxBytes` GBK bytes.
TextRule GbkBytesRule(std::size_t maxBytes);

}  // namespace rvnp4::ui
