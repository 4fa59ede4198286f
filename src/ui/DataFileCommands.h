#pragma once
// The File menu's data-file commands for the main window: File New behind its confirmation, and
// opening and saving a data file with a report of what went wrong. A file that cannot be read or
// written is named with the reason, and a file that is not a data file's size is loaded as far as
// it goes with a note saying so: the user never believes a save happened that did not.

#include "link/ConfigDocument.h"
#include "model/AppLang.h"

#include <QString>

#include <functional>

class QWidget;

namespace rvnp4::ui {

// Asks for the file to open or to save: the name, or empty when the user cancelled.
using DataFilePrompt = std::function<QString(QWidget* parent, const TAppLang& lang, bool save)>;

// The file dialogs: filter "Tavon File(*.Tvd)", the save dialog adding the extension Tvd and
// asking before it overwrites a file.
QString AskDataFileName(QWidget* parent, const TAppLang& lang, bool save);

// "Clear all data ?"; on OK the File New defaults. True when the data was cleared.
bool NewDataFile(QWidget* parent, ConfigDocument& document, const TAppLang& lang);
// Opens `path`; any failure or size note is shown. True when the file was loaded.
bool OpenDataFile(QWidget* parent, ConfigDocument& document, const TAppLang& lang, const QString& path);
// Saves to `path`; a failure is shown. True when the file was written.
bool SaveDataFile(QWidget* parent, ConfigDocument& document, const TAppLang& lang, const QString& path);

}  // namespace rvnp4::ui
