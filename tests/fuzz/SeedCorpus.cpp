/*
 * Builds the named seed inputs for each fuzz target, each in the byte form that target takes
 * apart. MakeSeeds picks a target's builder by its name. The seeds come from File New, the demo
 * channels and the virtual radio's memory, both factory-fresh and programmed. Radio seeds pass
 * through the same FetchedAreas and ReadOfAreas path as the ImageUnpack target, so they hold what
 * a real read would give. FuzzTargetNames expands the same target list that the replay test uses
 * to look up entry functions.
 */
#include "SeedCorpus.h"

#include "DemoConfig.h"
#include "EngineScript.h"
#include "FuzzSupport.h"
#include "FuzzTargetList.h"
#include "RadioRoundTrip.h"

#include "factory/AdjustmentBlock.h"
#include "factory/AdjustmentData.h"
#include "link/PortConfig.h"
#include "model/ChirpCsv.h"
#include "model/FreqCodec.h"
#include "model/IniFile.h"
#include "model/ToneCodec.h"
#include "sim/VirtualRadio.h"

#include <array>
#include <span>

namespace rvnp4::fuzz {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Text(std::string_view text)
{
    const auto bytes = AsBytes(text);
    return {bytes.begin(), bytes.end()};
}

template <typename Record>
Bytes RecordImage(const Record& r)
{
    // Takes the record's sizeof bytes as they lie in memory, padding included, so the seed has the
    // same layout as the record a program saves.
    const auto* p = reinterpret_cast<const std::uint8_t*>(&r);
    return {p, p + sizeof(Record)};
}

ConfigState DemoState()
{
    ConfigState s = FileNewState();
    AddDemoChannels(s.config);
    return s;
}

RadioVariant VariantOf(Layout layout)
{
    switch (layout) {
    case Layout::S: return RadioVariant::S;
    case Layout::Y: return RadioVariant::Y;
    case Layout::Old: return RadioVariant::Old;
    }
    // Reached only for a value outside the three enumerators.
    return RadioVariant::S;
}

// What a configuration read of the programmed virtual radio gives.
ConfigState ReadFromRadio(Layout layout)
{
    // Same path as the ImageUnpack target: fetch the areas from programmed memory, then read them
    // over File New.
    return ReadOfAreas(FetchedAreas(ProgrammedRadioMemory(VariantOf(layout)), layout), layout);
}

// The data file's bytes: the record with its band fields set, as a save writes them.
Bytes DataFileBytes(ConfigState s)
{
    // The band is set into the record before the bytes are taken, so the saved file carries the
    // state's band.
    s.config.bandMin.set(s.band.BandMin);
    s.config.bandMax.set(s.band.BandMax);
    return RecordImage(s.config);
}

std::vector<Seed> CsvImportSeeds()
{
    // Header layout: a base byte, a band byte, then BandMin and BandMax at four bytes each, least
    // significant first (10 bytes in all), followed by the CSV text. The seed names pair base 0
    // with File New and base 1 with the demo.
    const auto withHeader = [](std::uint8_t base, std::uint8_t band, const BandWindow& raw, const std::string& text) {
        Bytes out{base, band};
        for (const std::uint32_t v : {raw.BandMin, raw.BandMax}) {
            for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
        const auto t = AsBytes(text);
        out.insert(out.end(), t.begin(), t.end());
        return out;
    };
    // Exported once and reused by the four demo seeds.
    const std::string demo = ExportChirpCsv(DemoState().config);
    return {
        {"demo-on-file-new", withHeader(0, 0, {}, demo)},
        {"demo-on-demo", withHeader(1, 0, {}, demo)},
        {"demo-vhf-band", withHeader(0, 1, {}, demo)},
        {"demo-own-band", withHeader(1, 9, {144'000'000, 148'000'000}, demo)},
        {"radio-s-read", withHeader(0, 3, {}, ExportChirpCsv(ReadFromRadio(Layout::S).config))},
        {"radio-old-read", withHeader(1, 4, {}, ExportChirpCsv(ReadFromRadio(Layout::Old).config))},
        {"file-new", withHeader(0, 0, {}, ExportChirpCsv(FileNewState().config))},
        // A band minimum on the 5 kHz raster only: rounding down onto 6.25 kHz would leave the band.
        {"five-khz-band-minimum", withHeader(0, 9, {400'005'000, 480'000'000}, "Location,Name,Frequency\r\n1,,400.006\r\n")},
    };
}

std::vector<Seed> DataFileSeeds()
{
    // Kept so that short-file can take the first 1400 bytes of it; the record must be at least
    // that long.
    const Bytes fileNew = DataFileBytes(FileNewState());
    return {
        {"file-new", fileNew},
        {"demo", DataFileBytes(DemoState())},
        {"radio-s-read", DataFileBytes(ReadFromRadio(Layout::S))},
        {"radio-y-read", DataFileBytes(ReadFromRadio(Layout::Y))},
        {"radio-old-read", DataFileBytes(ReadFromRadio(Layout::Old))},
        {"short-file", Bytes(fileNew.begin(), fileNew.begin() + 1400)},
    };
}

std::vector<Seed> AdjustmentFileSeeds()
{
    std::vector<Seed> seeds;
    // Default adjustments for two band windows, each saved as a raw record.
    for (const auto& [name, band] : {std::pair{"defaults-uhf", kDefaultBand}, std::pair{"defaults-vhf", BandWindow{136'000'000, 174'000'000}}}) {
        AdjustmentData adj{};
        LoadAdjustmentDefaults(adj, band);
        seeds.push_back({name, RecordImage(adj)});
    }
    for (const auto& [name, variant] : {std::pair{"radio-s-read", RadioVariant::S}, std::pair{"radio-y-read", RadioVariant::Y}}) {
        const auto memory = MakeFactoryMemory(variant);
        AdjustmentData adj{};
        LoadAdjustmentDefaults(adj, kDefaultBand);
        // Reads the factory adjustment area over the defaults, with the 125 Hz flag set only for
        // the Y variant.
        SetAdjustmentData(std::span<const std::uint8_t, kRadioAdjustmentSize>(memory.data() + kRadioAdjustmentAddress,
                                                                               kRadioAdjustmentSize),
                          variant == RadioVariant::Y, adj);
        seeds.push_back({name, RecordImage(adj)});
    }
    return seeds;
}

std::vector<Seed> IniFileSeeds()
{
    IniFile ini;
    PortSettings ports;
    ports.selectedPort = 3;
    ports.AutoSeachPort = false;
    // Writes the file the way the application does, with a selected port, a device path and a band
    // entry.
    WritePortSettings(ini, ports);
    ini.setString("ports", "COM1", "/dev/ttyACM0");
    ini.setString("Band", "band Selete", "1");
    const std::string written = ini.text();
    Bytes withSet = Text(written);
    // Appends section, key and value, each after a NUL, so the IniFile target splits four parts
    // and takes its setString path; the blanks around 7 are part of the value.
    for (const std::string_view part : {std::string_view("config"), std::string_view("Port"), std::string_view(" 7 ")}) {
        withSet.push_back(0);
        const auto b = AsBytes(part);
        withSet.insert(withSet.end(), b.begin(), b.end());
    }
    return {
        {"application-written", Text(written)},
        {"application-written-then-set", withSet},
        {"comments-crlf-bom", Text("\xEF\xBB\xBF; settings\r\n[config]\r\nPort = 2\r\nAutoSeachPort=\"0\"\r\n# end\r\n")},
        {"sections-twice", Text("[ports]\nCOM2=/dev/ttyUSB5\n[config]\nPort=0x3\n[PORTS]\nCOM2=/dev/other\nCOM9 = \n")},
    };
}

std::vector<Seed> ToneFreqTextSeeds()
{
    std::vector<Seed> seeds;
    for (const std::size_t i : {0U, 12U, 49U}) {
        seeds.push_back({"ctcss-" + std::to_string(i), Text(FormatToneText(kCtcssTones[i], kToneCtcss))});
    }
    for (const std::size_t i : {0U, 104U}) {
        // A DCS code is stored as kDcsBase plus the table entry, in both normal and inverted form.
        seeds.push_back({"dcs-n-" + std::to_string(i), Text(FormatToneText(static_cast<std::uint16_t>(kDcsBase + kDcsCodes[i]), kToneDcsNormal))});
        seeds.push_back({"dcs-i-" + std::to_string(i), Text(FormatToneText(static_cast<std::uint16_t>(kDcsBase + kDcsCodes[i]), kToneDcsInverted))});
    }
    seeds.push_back({"off", Text("Off")});
    // The leading-zero tone form that the ToneFreqText target accepts on input but never produces.
    seeds.push_back({"leading-zero", Text("050")});
    // The last value is the largest 32-bit number.
    for (const std::uint32_t hz : {438'500'000U, 145'006'250U, 4'294'967'295U}) {
        seeds.push_back({"freq-" + std::to_string(hz), Text(FormatFreqText(hz))});
    }
    return seeds;
}

std::vector<Seed> ImageUnpackSeeds()
{
    std::vector<Seed> seeds;
    for (const Layout layout : kLayouts) {
        // The enum value is the layout's index in kLayouts (S 0, Y 1, Old 2), so the target's
        // first byte modulo 3 picks this same layout.
        const auto index = static_cast<std::uint8_t>(layout);
        for (const bool programmed : {false, true}) {
            const auto variant = VariantOf(layout);
            // Each layout gets two seeds: one from factory memory and one from programmed memory.
            const auto memory = programmed ? ProgrammedRadioMemory(variant) : MakeFactoryMemory(variant);
            Bytes input{index};
            const auto areas = FetchedAreas(memory, layout);
            input.insert(input.end(), areas.begin(), areas.end());
            seeds.push_back({std::string(programmed ? "programmed-" : "factory-") + "layout-" + std::to_string(index), input});
        }
    }
    return seeds;
}

// Every transfer case on a clean line, then a few scripts and call backs on the first cases.
std::vector<Seed> EngineSeeds(EngineDirection direction)
{
    std::vector<Seed> seeds;
    const auto add = [&](const std::string& name, std::uint8_t c, std::uint8_t host, std::uint8_t call,
                         std::vector<ScriptStep> steps) {
        // The fourth argument is always 0 for these seeds.
        seeds.push_back({name, EncodeEngineInput(c, host, call, 0, steps)});
    };
    for (std::size_t c = 0; c < EngineCaseCount(direction); ++c) {
        // One clean seed per transfer case, with no host action and no line fault.
        add("case-" + std::to_string(c) + "-clean", static_cast<std::uint8_t>(c), 0, 0, {});
    }
    // Only fault and cleanBefore are required; position, bytes and delay default to zero or empty.
    const auto step = [](LineFault fault, std::uint8_t cleanBefore, std::uint8_t position = 0, Bytes bytes = {},
                         std::uint8_t delay = 0) {
        ScriptStep s;
        s.cleanBefore = cleanBefore;
        s.fault = fault;
        s.position = position;
        s.bytes = std::move(bytes);
        s.delay = delay;
        return s;
    };
    add("noise-and-delays", 0, 0, 0,
        {step(LineFault::InsertNoise, 0, 0, {0x55}), step(LineFault::Delayed, 1, 0, {}, 200),
         step(LineFault::CutShort, 0, 7), step(LineFault::LateNoise, 2, 0, {0xAA, 0x06}, 10),
         step(LineFault::AllAtOnce, 0), step(LineFault::EchoOnly, 3), step(LineFault::Nothing, 0)});
    add("byte-replaced", 2, 0, 0, {step(LineFault::ReplaceByte, 4, 3, {0xFF})});
    add("silent-radio", 0, 0, 0,
        {step(LineFault::Nothing, 1), step(LineFault::Nothing, 0), step(LineFault::Nothing, 0),
         step(LineFault::Nothing, 0), step(LineFault::Nothing, 0), step(LineFault::Nothing, 0)});
    add("watching-noise", 0, kHostWatchesPort, 0,
        {step(LineFault::InsertNoise, 2, 20, {0x57}), step(LineFault::AllAtOnce, 0), step(LineFault::LateNoise, 0, 0, {0x06}, 1)});
    // Host actions and the moment they happen are combined as bit flags.
    add("close-from-progress", 0, kHostClose | kFromProgress, 3, {});
    add("start-from-end", 3, kHostStart | kFromEnd, 0, {});
    add("start-then-close-from-finish", 1, kHostStartThenClose | kFromFinish, 0, {});
    return seeds;
}

}  // namespace

const std::vector<std::string>& FuzzTargetNames()
{
// Turns each target in the list into its name string; the vector is built once.
#define RVNP4_FUZZ_TARGET_NAME(name) #name,
    static const std::vector<std::string> names{RVNP4_FUZZ_TARGET_LIST(RVNP4_FUZZ_TARGET_NAME)};
#undef RVNP4_FUZZ_TARGET_NAME
    return names;
}

std::vector<Seed> MakeSeeds(std::string_view target)
{
    if (target == "CsvImport") return CsvImportSeeds();
    if (target == "DataFile") return DataFileSeeds();
    if (target == "AdjustmentFile") return AdjustmentFileSeeds();
    if (target == "IniFile") return IniFileSeeds();
    if (target == "ToneFreqText") return ToneFreqTextSeeds();
    if (target == "ImageUnpack") return ImageUnpackSeeds();
    if (target == "EngineRead") return EngineSeeds(EngineDirection::Read);
    if (target == "EngineWrite") return EngineSeeds(EngineDirection::Write);
    // Any other name, including an empty one, gets no seeds.
    return {};
}

}  // namespace rvnp4::fuzz
