#pragma once
// Whole-record files: a data file or an adjustment file is the raw byte image of its record, with
// no header, length or checksum. Loading copies the file's leading bytes over the record's;
// saving replaces the file only once the new content is completely on disk, so a failed save
// never destroys the previous file.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace rvnp4 {

// The outcome of a file load or save. On failure `error` says what went wrong, with the path.
struct FileResult {
    bool ok = false;
    std::size_t bytes = 0;  // bytes read into the record, or written to the file
    std::string error;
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

}  // namespace rvnp4
