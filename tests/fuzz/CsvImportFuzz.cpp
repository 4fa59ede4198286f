// A CHIRP CSV file imported into a data file's channel table. The input is a 10-byte header, then
// the file's text: header byte 0 chooses the base record (File New, or File New with the demo
// channels), byte 1 the band window (a table of bands, or the next two 32-bit numbers as the
// base file's band), bytes 2..9 those numbers.
//
// Invariants: an import that fails leaves the record byte-identical; one that succeeds changes
// nothing outside the channel table; every channel it puts in use can be exported and imported
// again, row for row, and that export -> import gives back the same record (parse -> format ->
// parse is stable).

#include "DemoConfig.h"
#include "FuzzSupport.h"

#include "model/ChirpCsv.h"
#include "model/FreqCodec.h"

#include <array>
#include <cstring>
#include <string>

using namespace rvnp4;
using namespace rvnp4::fuzz;

namespace {

constexpr std::array<BandWindow, 5> kBands{{{400'000'000, 480'000'000},
                                            {136'000'000, 174'000'000},
                                            {200'000'000, 260'000'000},
                                            {136'000'000, 520'000'000},
                                            {430'000'000, 440'000'000}}};

int ChannelsInUse(const RadioConfig& cfg)
{
    int n = 0;
    for (int c = 1; c <= kChannelCount; ++c) n += IsChannelUsed(cfg, c) ? 1 : 0;
    return n;
}

// The record without its channel table and use map.
bool SameOutsideChannels(const RadioConfig& a, const RadioConfig& b)
{
    RadioConfig x = a;
    RadioConfig y = b;
    std::memset(&x.channels, 0, sizeof x.channels);
    std::memset(&y.channels, 0, sizeof y.channels);
    x.channelUseMap.fill(0);
    y.channelUseMap.fill(0);
    return SameBytes(x, y);
}

std::string Notes(const CsvImportReport& report)
{
    std::string out;
    for (const CsvNote& note : report.notes) out += "\n  " + FormatCsvNote(note);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in({data, size});
    const std::uint8_t baseChoice = in.byte();
    const std::uint8_t bandChoice = in.byte();
    const std::uint32_t min = in.u32();
    const std::uint32_t max = in.u32();
    const std::string_view text = in.restText();

    RadioConfig base{};
    ProgrammingTime time{};
    ResetConfigToDefaults(base, time);
    if (baseChoice % 2 == 1) AddDemoChannels(base);
    const BandWindow band = bandChoice < kBands.size() ? kBands[bandChoice] : BandWindow{min, max};

    RadioConfig imported = base;
    const CsvImportReport report = ImportChirpCsv(text, band, imported);
    if (!report.ok) {
        FUZZ_CHECK(SameBytes(imported, base), "a failed import changed the record");
        return 0;
    }
    FUZZ_CHECK(SameOutsideChannels(imported, base), "an import changed the record outside the channel table");
    FUZZ_CHECK(report.channelsImported == ChannelsInUse(imported), "the import's count differs from the channels in use");

    const std::string exported = ExportChirpCsv(imported);
    RadioConfig again = imported;
    const CsvImportReport second = ImportChirpCsv(exported, band, again);
    FUZZ_CHECK(second.ok, "the export of an import does not import: " + EnglishText(second.error));
    for (const CsvNote& note : second.notes) {
        FUZZ_CHECK(note.kind != CsvNoteKind::Skipped, "the export of an import skips a row:" + Notes(second));
    }
    FUZZ_CHECK(second.channelsImported == report.channelsImported, "the export of an import loses channels");
    FUZZ_CHECK(SameBytes(again, imported), "export -> import changes the imported channels:" + Notes(second));
    FUZZ_CHECK(ExportChirpCsv(again) == exported, "export -> import -> export changes the text");
    return 0;
}
