#pragma once
// The data file: the 8,930-byte image of RadioConfig, nothing more. It carries the band window it
// was made for in the record's band fields (maximum at offset 8890, minimum at 8894).

#include "model/RadioConfig.h"
#include "model/RecordFile.h"

#include <filesystem>

namespace rvnp4 {

// Open: reads up to 8,930 bytes over the record's leading bytes (a short file replaces only what
// it holds, a longer one is cut), then takes the band window from the record's band fields as
// they stand. On failure the record and the band window are unchanged.
FileResult LoadDataFile(const std::filesystem::path& path, RadioConfig& cfg, BandWindow& band);

// Save: stores the band window into the record's band fields and writes the 8,930 bytes. On
// failure the record, and any existing file at the path, are unchanged.
FileResult SaveDataFile(const std::filesystem::path& path, RadioConfig& cfg, const BandWindow& band);

}  // namespace rvnp4
