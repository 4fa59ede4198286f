#pragma once
// The language table as the desktop shows it: a row or a message of the core's table in the
// current language, as a QString. Every text a widget shows comes through here.

#include "model/AppLang.h"
#include "model/MessageId.h"
#include "model/Messages.h"

#include <QFont>
#include <QString>

namespace rvnp4::ui {

// The button captions every dialog shares.
inline constexpr int kRowOk = 153;
inline constexpr int kRowCancel = 154;

inline QString LangText(const TAppLang& lang, int row) { return QString::fromStdString(GetLangTextUtf8(lang, row)); }
inline QString LangText(const TAppLang& lang, MessageId id) { return LangText(lang, static_cast<int>(id)); }
inline QString LangText(const TAppLang& lang, const Message& message)
{
    return QString::fromStdString(MessageText(lang, message));
}

// The window font: 12 pixels high like the form's design, from a family that holds the Chinese
// characters of the language (the design's "新宋体" is not found on Linux; fontconfig falls back
// along the list to whatever CJK family is installed).
QFont WindowFont(const TAppLang& lang);

}  // namespace rvnp4::ui
