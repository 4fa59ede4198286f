#include "model/RecordFile.h"

#include "model/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <memory>
#include <random>
#include <system_error>
#include <vector>

namespace rvnp4 {
namespace {

namespace fs = std::filesystem;

std::string PathText(const fs::path& path)
{
    const auto utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
}

// A failed load or save: the message with the path as its argument, and the system's reason as
// its second where the message gives one.
FileResult Failure(MessageId id, const fs::path& path)
{
    FileResult result;
    result.error = {id, {PathText(path)}};
    return result;
}

FileResult Failure(MessageId id, const fs::path& path, std::string reason)
{
    FileResult result = Failure(id, path);
    result.error.args.push_back(std::move(reason));
    return result;
}

// The C library's words for an error number; the system's texts are English, and so is this one
// for the rare failure that leaves no number.
std::string ErrnoText(int err)
{
    return err != 0 ? std::generic_category().message(err) : EnglishText({MessageId::UnknownError, {}});
}

// The file a save to `path` replaces: the one a symbolic link names, not the link itself.
fs::path SaveTarget(const fs::path& path)
{
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(path, ec))) {
        const fs::path real = fs::weakly_canonical(path, ec);
        if (!ec) return real;
    }
    return path;
}

bool IsReadOnly(const fs::path& target, const fs::file_status& status)
{
    return (status.permissions() & fs::perms::owner_write) == fs::perms::none || !MayWriteFile(target);
}

// A name beside the target that no other file has: "<name>.XXXXXX" with six random characters.
fs::path TemporaryName(const fs::path& target, std::random_device& source)
{
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kChars - 2);
    fs::path name = target.filename();
    name += ".";
    for (int i = 0; i < 6; ++i) name += kChars[pick(source)];
    return target.parent_path() / name;
}

}  // namespace

FileResult LoadRecordFile(const fs::path& path, std::span<std::uint8_t> record)
{
    std::error_code ec;
    if (fs::is_directory(path, ec)) return Failure(MessageId::FileIsDirectory, path);

    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) return Failure(MessageId::FileCannotOpen, path, ErrnoText(errno));

    // Read into a scratch buffer first so that a read error leaves the record untouched.
    std::vector<char> buffer(record.size());
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    if (in.bad()) return Failure(MessageId::FileReadError, path);

    FileResult result;
    result.ok = true;
    result.bytes = static_cast<std::size_t>(in.gcount());
    std::transform(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(result.bytes), record.begin(),
                   [](char c) { return static_cast<std::uint8_t>(c); });
    return result;
}

FileResult SaveRecordFile(const fs::path& path, std::span<const std::uint8_t> bytes)
{
    std::error_code ec;
    const fs::path target = SaveTarget(path);
    const fs::file_status status = fs::status(target, ec);
    const bool exists = fs::exists(status);
    if (fs::is_directory(status)) return Failure(MessageId::FileIsDirectory, path);
    if (exists && !fs::is_regular_file(status)) return Failure(MessageId::FileNotRegular, path);
    if (exists && IsReadOnly(target, status)) return Failure(MessageId::FileReadOnly, path);

    std::random_device source;
    fs::path temporary = TemporaryName(target, source);
    auto file = std::make_unique<NewFile>(temporary);
    for (int attempt = 1; attempt < 100 && file->status() == NewFile::Status::AlreadyExists; ++attempt) {
        temporary = TemporaryName(target, source);
        file = std::make_unique<NewFile>(temporary);
    }
    if (file->status() != NewFile::Status::Created) {
        return Failure(MessageId::FileCannotCreateTemporary, path, file->error());
    }

    auto abandon = [&](MessageId id, std::string reason) {
        file.reset();
        fs::remove(temporary, ec);
        return Failure(id, path, std::move(reason));
    };

    if (!file->write(bytes)) return abandon(MessageId::FileWriteError, file->error());
    if (!file->flushToDisk()) return abandon(MessageId::FileCannotFlush, file->error());
    if (!file->close()) return abandon(MessageId::FileCloseError, file->error());

    // The replacement keeps the permissions of the file it replaces; failing to copy them is not
    // worth losing the save over.
    if (exists) fs::permissions(temporary, status.permissions(), ec);

    fs::rename(temporary, target, ec);
    if (ec) return abandon(MessageId::FileCannotReplace, ec.message());

    FileResult result;
    result.ok = true;
    result.bytes = bytes.size();
    return result;
}

std::optional<Message> CheckSaveTarget(const fs::path& path, bool acceptStreams)
{
    std::error_code ec;
    const fs::path target = SaveTarget(path);
    const fs::file_status status = fs::status(target, ec);
    if (fs::is_directory(status)) return Message{MessageId::SaveTargetIsFolder, {}};
    if (fs::exists(status)) {
        if (!fs::is_regular_file(status)) {
            if (acceptStreams) return std::nullopt;
            return Message{MessageId::SaveTargetNotRegular, {}};
        }
        if (IsReadOnly(target, status)) return Message{MessageId::SaveTargetReadOnly, {}};
    }
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec)) return Message{MessageId::SaveTargetNoFolder, {PathText(folder)}};

    // Whether a file can be created there is only known by creating one.
    std::random_device source;
    const fs::path probe = TemporaryName(folder / ".rvnp4", source);
    {
        NewFile file(probe);
        if (file.status() != NewFile::Status::Created) {
            return Message{MessageId::SaveTargetCannotCreate, {PathText(folder), file.error()}};
        }
    }
    fs::remove(probe, ec);
    return std::nullopt;
}

}  // namespace rvnp4
