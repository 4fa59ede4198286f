#pragma once
// Whole-record files: a data file or an adjustment file is the raw byte image of its record, with
// no header, length or checksum. Loading copies the file's leading bytes over the record's;
// saving replaces the file only once the new content is completely on disk, so a failed save
// never destroys the previous file.

#include "model/Messages.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace rvnp4 {

// The outcome of a file load or save. On failure `error` says what went wrong: one of the File*
// messages, the path its first argument and, where the system gave one, the system's reason
// (in the C library's words) its second.
struct FileResult {
    bool ok = false;
    std::size_t bytes = 0;  // bytes read into the record, or written to the file
    Message error{};
};

// Reads up to record.size() bytes from the start of the file into the record's leading bytes. A
// shorter file replaces only as many bytes as it holds; bytes beyond record.size() are ignored.
// On failure the record is unchanged.
FileResult LoadRecordFile(const std::filesystem::path& path, std::span<std::uint8_t> record);

// Writes the bytes as the whole new content of the file: a temporary file beside the target is
// written and flushed to disk, then renamed over the target. An existing file keeps its
// permissions; a new file gets the usual ones (0666 less the umask). A read-only existing file
// or a directory at the path is refused. On failure the previous file, if any, is unchanged and
// no temporary file is left behind.
FileResult SaveRecordFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// Why a file could not be saved at `path`, found before any work that would be lost with it (a
// radio transfer, a simulator session): the target (through a symbolic link) is a folder, is not
// a regular file (accepted when `acceptStreams`, for /dev/stderr and the like), is read-only, or
// lies in a folder that is missing or where no file can be created. Nothing when a save can be
// tried. The reason (a SaveTarget* message) does not name the path; the caller's message does.
std::optional<Message> CheckSaveTarget(const std::filesystem::path& path, bool acceptStreams = false);

}  // namespace rvnp4
