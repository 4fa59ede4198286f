// A data file as the application opens it: any bytes load over a File New record, the record is
// saved, and it goes to a radio of each layout and back. The input is the file.
//
// Invariants: any file loads, replacing exactly the record's leading bytes it holds; save -> load
// -> save is a fixed point after one round; the trip through a radio of each layout settles
// after one round (two for the 62.5 Hz unit).

#include "FuzzSupport.h"
#include "RadioRoundTrip.h"

#include "model/DataFile.h"

#include <algorithm>
#include <cstring>

using namespace rvnp4;
using namespace rvnp4::fuzz;

namespace {

// Loads the file over File New.
ConfigState Load(const std::filesystem::path& path)
{
    ConfigState s = FileNewState();
    const FileResult result = LoadDataFile(path, s.config, s.band);
    FUZZ_CHECK(result.ok, "a data file does not load: " + EnglishText(result.error));
    return s;
}

std::vector<std::uint8_t> Save(const std::filesystem::path& path, ConfigState s)
{
    const FileResult result = SaveDataFile(path, s.config, s.band);
    FUZZ_CHECK(result.ok && result.bytes == kRadioConfigSize,
               "a data file cannot be saved: " + EnglishText(result.error));
    return ReadWholeFile(path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto& folder = ScratchFolder();
    const auto in = folder / "in.Tvd";
    WriteWholeFile(in, {data, size});

    const ConfigState loaded = Load(in);
    const std::size_t held = std::min(size, kRadioConfigSize);
    const ConfigState fresh = FileNewState();
    const auto* record = reinterpret_cast<const std::uint8_t*>(&loaded.config);
    FUZZ_CHECK(held == 0 || std::memcmp(record, data, held) == 0, "the record does not hold the file's bytes");
    FUZZ_CHECK(std::memcmp(record + held, reinterpret_cast<const std::uint8_t*>(&fresh.config) + held,
                           kRadioConfigSize - held) == 0,
               "a short file changed record bytes beyond its own");

    const auto saved = Save(folder / "a.Tvd", loaded);
    FUZZ_CHECK(Save(folder / "b.Tvd", Load(folder / "a.Tvd")) == saved, "save -> load -> save is not a fixed point");

    for (const Layout layout : kLayouts) {
        CheckRoundTripSettles(loaded, layout, false, FactoryCalibration(), "data file");
    }
    return 0;
}
