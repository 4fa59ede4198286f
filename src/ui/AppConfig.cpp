/*
 * Reads, creates and updates the application's INI file through IniFile. ReadAppConfig reads each
 * key with its fallback and range check, and NewAppConfigFile writes every section for a fresh
 * file; LoadOrCreateAppConfig (start-up) and SaveAppConfigAtExit build on these two. Writing is
 * split into helpers so that an existing file gets only the settings, grid layouts and band
 * choice, while a new file also gets the preset bands and name texts. Errors from creating the
 * folder are ignored; only the result of the save is reported.
 */
#include "ui/AppConfig.h"

#include "link/PortConfig.h"
#include "model/FreqCodec.h"

#include <system_error>

namespace rvnp4::ui {
namespace {

constexpr std::string_view kControlSection = "control";
constexpr std::string_view kBandSection = "Band";
constexpr std::string_view kLanguageKey = "Language";
constexpr std::string_view kBandSeleteKey = "band Selete";
constexpr std::string_view kBandMinKey = "band min";
constexpr std::string_view kBandMaxKey = "band max";
constexpr std::array<std::string_view, 3> kNameSections{"chs", "cht", "eng"};

// One key per row or column: IndexedKey("ChSG_Row", 3) gives "ChSG_Row3".
std::string IndexedKey(std::string_view prefix, std::size_t index) { return std::string(prefix) + std::to_string(index); }

std::string PresetKey(std::size_t preset, std::string_view limit)
{
    // Presets are zero-based in the array but one-based in the file: PresetKey(0, "min") gives
    // "band-1 min".
    return "band-" + std::to_string(preset + 1) + " " + std::string(limit);
}

// A grid size from the file; nonsense (negative, absurdly large) gives the key's fallback.
template <std::size_t N>
void ReadSizes(const IniFile& ini, std::string_view prefix, std::array<int, N>& sizes, int fallback)
{
    for (std::size_t i = 0; i < N; ++i) {
        const int value = ini.getInt(kControlSection, IndexedKey(prefix, i), fallback);
        // A stored 2500 is above kMaxGridSize (2000) and -5 is negative, so both become the
        // fallback; a stored 0 is kept.
        sizes[i] = (value >= 0 && value <= kMaxGridSize) ? value : fallback;
    }
}

template <std::size_t N>
void WriteSizes(IniFile& ini, std::string_view prefix, const std::array<int, N>& sizes)
{
    for (std::size_t i = 0; i < N; ++i) ini.setInt(kControlSection, IndexedKey(prefix, i), sizes[i]);
}

// A band a radio can cover, lower limit first; anything else is not taken.
bool UsableBand(const BandWindow& band)
{
    // A band is taken only when ValidateRadioBand returns it unchanged; if that function would
    // adjust the pair, the stored pair is rejected rather than corrected.
    return band.BandMin < band.BandMax && ValidateRadioBand(band.BandMin, band.BandMax) == band;
}

BandWindow ReadBand(const IniFile& ini, std::string_view minKey, std::string_view maxKey, const BandWindow& fallback)
{
    const BandWindow band{ini.getUInt32(kBandSection, minKey, fallback.BandMin),
                          ini.getUInt32(kBandSection, maxKey, fallback.BandMax)};
    // Both limits are replaced together: a good min with a bad max still yields the whole fallback
    // pair.
    return UsableBand(band) ? band : fallback;
}

void WriteBandChoice(IniFile& ini, const AppConfig& config)
{
    ini.setInt(kBandSection, kBandSeleteKey, config.BandPresetIndex);
    ini.setInt(kBandSection, kBandMinKey, config.band.BandMin);
    ini.setInt(kBandSection, kBandMaxKey, config.band.BandMax);
}

// Shared by the new-file path and the exit path, so these keys are written the same way in both.
void WriteSettingsAndLayout(IniFile& ini, const AppConfig& config)
{
    ini.setInt(kConfigSection, kPortKey, config.ports.selectedPort);
    ini.setInt(kConfigSection, kLanguageKey, config.language);
    ini.setBool(kConfigSection, kAutoSeachPortKey, config.ports.AutoSeachPort);
    WriteSizes(ini, "ChSG_Row", config.channelGrid.rowHeights);
    WriteSizes(ini, "ChSG_Col", config.channelGrid.columnWidths);
    WriteSizes(ini, "DtmfAbSG_Row", config.addrBookGrid.rowHeights);
    WriteSizes(ini, "DtmfAbSG_Col", config.addrBookGrid.columnWidths);
}

bool Exists(const std::filesystem::path& path)
{
    std::error_code ec;
    // symlink_status counts a dangling link as present, and the error_code overload does not
    // throw; if the check fails, the path counts as missing.
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

}  // namespace

ChannelGridLayout DefaultChannelGridLayout()
{
    ChannelGridLayout layout;
    // Every row starts at the default height; the columns take the fixed width table.
    layout.rowHeights.fill(kDefaultRowHeight);
    layout.columnWidths = kChannelColumnWidths;
    return layout;
}

AddrBookGridLayout DefaultAddrBookGridLayout()
{
    AddrBookGridLayout layout;
    layout.rowHeights.fill(kDefaultRowHeight);
    layout.columnWidths = kAddrBookColumnWidths;
    return layout;
}

AppConfig ReadAppConfig(const IniFile& ini)
{
    AppConfig config;
    ReadPortSettings(ini, config.ports);
    // No range check here: a value other than 0, 1 or 2 is kept as it is.
    config.language = ini.getInt(kConfigSection, kLanguageKey, kLanguageSimplified);
    // A missing row key is a 20-pixel row; a missing column key a hidden column (width 0).
    ReadSizes(ini, "ChSG_Row", config.channelGrid.rowHeights, kDefaultRowHeight);
    ReadSizes(ini, "ChSG_Col", config.channelGrid.columnWidths, 0);
    ReadSizes(ini, "DtmfAbSG_Row", config.addrBookGrid.rowHeights, kDefaultRowHeight);
    ReadSizes(ini, "DtmfAbSG_Col", config.addrBookGrid.columnWidths, 0);
    for (std::size_t i = 0; i < config.BandPresets.size(); ++i) {
        // Each preset falls back to its own built-in entry, not to a shared default.
        config.BandPresets[i] = ReadBand(ini, PresetKey(i, "min"), PresetKey(i, "max"), kBuiltInBandPresets[i]);
    }
    const std::uint32_t index = ini.getUInt32(kBandSection, kBandSeleteKey, kDefaultBandPresetIndex);
    // A stored index of 6 or above is replaced by kDefaultBandPresetIndex (4).
    config.BandPresetIndex = index < static_cast<std::uint32_t>(kBandPresetCount) ? index : kDefaultBandPresetIndex;
    // The window's fallback is table entry kDefaultBandPresetIndex - 1 (entry 3,
    // 400,000,000..480,000,000), whatever preset index was read above.
    config.band = ReadBand(ini, kBandMinKey, kBandMaxKey, kBuiltInBandPresets[kDefaultBandPresetIndex - 1]);
    for (std::size_t i = 0; i < kNameSections.size(); ++i) {
        // A missing text reads back as a single space, the same as the AppNameTexts default.
        config.names[i].AppName = ini.getString(kNameSections[i], "AppName", " ");
        config.names[i].Company = ini.getString(kNameSections[i], "Company", " ");
    }
    return config;
}

IniFile NewAppConfigFile(const AppConfig& config)
{
    IniFile ini;
    WriteSettingsAndLayout(ini, config);
    for (std::size_t i = 0; i < config.BandPresets.size(); ++i) {
        // The presets are set before WriteBandChoice, so they come first in the Band section.
        ini.setInt(kBandSection, PresetKey(i, "min"), config.BandPresets[i].BandMin);
        ini.setInt(kBandSection, PresetKey(i, "max"), config.BandPresets[i].BandMax);
    }
    WriteBandChoice(ini, config);
    for (std::size_t i = 0; i < kNameSections.size(); ++i) {
        ini.setString(kNameSections[i], "AppName", config.names[i].AppName);
        ini.setString(kNameSections[i], "Company", config.names[i].Company);
    }
    return ini;
}

ConfigLoad LoadOrCreateAppConfig(const std::filesystem::path& path)
{
    ConfigLoad result;
    IniLoadResult loaded = IniFile::load(path);
    switch (loaded.status) {
    case IniLoadStatus::Loaded:
        // Only a loaded file gives a port directory; in the other cases it stays
        // default-constructed.
        result.config = ReadAppConfig(loaded.ini);
        result.directory = LoadPortDirectory(loaded.ini);
        result.state = ConfigFileState::Loaded;
        break;
    case IniLoadStatus::Unreadable:
        // Nothing is written, so an unreadable file is not overwritten, and the config keeps its
        // built-in values.
        result.state = ConfigFileState::Unreadable;
        result.error = loaded.error;
        break;
    case IniLoadStatus::Missing: {
        std::error_code ec;
        // A failure here is not reported on its own; the save below then fails and its error is
        // returned.
        std::filesystem::create_directories(path.parent_path(), ec);
        // result.config is still default-constructed, so the new file holds the built-in values
        // and the returned config matches what was written.
        const FileResult saved = NewAppConfigFile(result.config).save(path);
        result.state = saved.ok ? ConfigFileState::Created : ConfigFileState::NotCreated;
        result.error = saved.error;
        break;
    }
    }
    return result;
}

std::optional<Message> SaveAppConfigAtExit(const std::filesystem::path& path, const AppConfig& config)
{
    // A missing file is written whole from the current config, so it gets presets and name texts
    // too.
    if (!Exists(path)) {
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        const FileResult saved = NewAppConfigFile(config).save(path);
        if (saved.ok) return std::nullopt;
        return saved.error;
    }
    IniLoadResult loaded = IniFile::load(path);
    // An existing file that cannot be read is left untouched, and its load error is returned.
    if (loaded.status != IniLoadStatus::Loaded) return loaded.error;
    // The keys are set in place, so the user's own lines (the ports section, comments) stay.
    WriteSettingsAndLayout(loaded.ini, config);
    // The presets and name texts are not written back here, so the file keeps its own values for
    // them.
    WriteBandChoice(loaded.ini, config);
    const FileResult saved = loaded.ini.save(path);
    if (saved.ok) return std::nullopt;
    return saved.error;
}

}  // namespace rvnp4::ui
