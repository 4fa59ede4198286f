/*
 * Loads and saves the adjustment record by passing its raw byte image to the shared record-file
 * reader and writer.
 */
#include "factory/AdjustmentFile.h"

namespace rvnp4 {

FileResult LoadAdjustmentFile(const std::filesystem::path& path, AdjustmentData& adj)
{
    return LoadRecordFile(path, RecordBytes(adj));
}

FileResult SaveAdjustmentFile(const std::filesystem::path& path, const AdjustmentData& adj)
{
    return SaveRecordFile(path, RecordBytes(adj));
}

}  // namespace rvnp4
