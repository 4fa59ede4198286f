#include "model/DataFile.h"

namespace rvnp4 {

FileResult LoadDataFile(const std::filesystem::path& path, RadioConfig& cfg, BandWindow& band)
{
    FileResult result = LoadRecordFile(path, RecordBytes(cfg));
    if (!result.ok) return result;
    band.BandMax = cfg.bandMax.get();
    band.BandMin = cfg.bandMin.get();
    return result;
}

FileResult SaveDataFile(const std::filesystem::path& path, RadioConfig& cfg, const BandWindow& band)
{
    // The band goes into a copy first, so that a save that fails leaves the record as it was.
    RadioConfig image = cfg;
    image.bandMax.set(band.BandMax);
    image.bandMin.set(band.BandMin);
    FileResult result = SaveRecordFile(path, RecordBytes(image));
    if (result.ok) {
        cfg.bandMax = image.bandMax;
        cfg.bandMin = image.bandMin;
    }
    return result;
}

}  // namespace rvnp4
