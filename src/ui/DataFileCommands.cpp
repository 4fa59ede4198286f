/*
 * Wraps the document's open and save in dialogs worded from the language table: a failure shows a
 * headline and the document's reason, and a loaded file whose size differs from kRadioConfigSize
 * gets a short or long note with both sizes. The file prompt is a modal QFileDialog returning the
 * chosen path or an empty string.
 */
#include "ui/DataFileCommands.h"

#include "dialogs/NoticeDialogs.h"
#include "ui/LangUi.h"

#include <QFileDialog>

#include <filesystem>
#include <system_error>

namespace rvnp4::ui {
namespace {

constexpr int kRowOpenTitle = 150;
constexpr int kRowSaveTitle = 151;
constexpr int kRowClearAll = 155;
const QString kFilter = QStringLiteral("Tavon File(*.Tvd)");

std::filesystem::path FsPath(const QString& path) { return std::filesystem::path(path.toStdString()); }

void ShowFailure(QWidget* parent, const TAppLang& lang, MessageId headline, const Message& reason)
{
    TUserWarnDlg::Show(lang, LangText(lang, headline) + QStringLiteral("\n\n") + LangText(lang, reason), parent);
}

}  // namespace

QString AskDataFileName(QWidget* parent, const TAppLang& lang, bool save)
{
    QFileDialog dialog(parent, LangText(lang, save ? kRowSaveTitle : kRowOpenTitle));
    dialog.setNameFilter(kFilter);
    if (save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("Tvd"));
        dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    // Cancelling, or accepting with no file chosen, returns an empty QString.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

bool NewDataFile(QWidget* parent, ConfigDocument& document, const TAppLang& lang)
{
    // Declining leaves the document untouched and returns false.
    if (!TMyWarnDlg_2::Ask(LangText(lang, kRowClearAll), LangText(lang, kRowOk), LangText(lang, kRowCancel), parent)) {
        return false;
    }
    document.newDocument();
    return true;
}

bool OpenDataFile(QWidget* parent, ConfigDocument& document, const TAppLang& lang, const QString& path)
{
    const auto fsPath = FsPath(path);
    std::error_code ec;
    // Measured through an error_code so an unreadable size throws nothing; the size note is then
    // skipped.
    const auto size = std::filesystem::file_size(fsPath, ec);
    const FileResult result = document.open(fsPath);
    if (!result.ok) {
        ShowFailure(parent, lang, MessageId::DataFileNotOpened, result.error);
        return false;
    }
    // Only a successfully opened file with a known size is checked: a file 16 bytes below
    // kRadioConfigSize gets DataFileShort with its size and the expected size as arguments.
    if (!ec && size != kRadioConfigSize) {
        const MessageId id = size < kRadioConfigSize ? MessageId::DataFileShort : MessageId::DataFileLong;
        TUserWarnDlg::Show(lang, LangText(lang, Message{id, {std::to_string(size), std::to_string(kRadioConfigSize)}}),
                           parent);
    }
    return true;
}

bool SaveDataFile(QWidget* parent, ConfigDocument& document, const TAppLang& lang, const QString& path)
{
    const FileResult result = document.save(FsPath(path));
    if (!result.ok) ShowFailure(parent, lang, MessageId::DataFileNotSaved, result.error);
    return result.ok;
}

}  // namespace rvnp4::ui
