#pragma once
// The adjustment file: the 159-byte image of AdjustmentData, with no header, length or checksum.

#include "factory/AdjustmentData.h"
#include "model/RecordFile.h"

#include <filesystem>

namespace rvnp4 {

// Reads up to 159 bytes over the record's leading bytes; a shorter file replaces only the bytes
// it holds, a longer one is cut. On failure the record is unchanged.
FileResult LoadAdjustmentFile(const std::filesystem::path& path, AdjustmentData& adj);

// Writes the 159 bytes. On failure any existing file at the path is unchanged.
FileResult SaveAdjustmentFile(const std::filesystem::path& path, const AdjustmentData& adj);

}  // namespace rvnp4
