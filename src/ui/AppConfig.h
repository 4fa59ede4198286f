#pragma once
// The desktop application's configuration file _config.ini: the selected port and automatic
// search, the language, the layout of the channel grid and the address-book grid, the six preset
// bands with the chosen one and the band window, and the application-name texts. The main window
// reads it once at start-up (creating it with the built-in values when it is missing) and writes
// it once at exit. Toolkit-free: the file goes through the core's IniFile, which keeps key names
// such as "band Selete" as they are and writes booleans as "1"/"0".
//
// Nothing in the file can stop the application: an unreadable file, a missing key or a value
// out of range gives the key's built-in value.

#include "link/PortDirectory.h"
#include "link/PortSettings.h"
#include "model/IniFile.h"
#include "model/Messages.h"
#include "model/RadioConfig.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rvnp4::ui {

inline constexpr std::string_view kConfigFileName = "_config.ini";

inline constexpr int kChannelGridRows = 100;
inline constexpr int kChannelGridColumns = 9;
inline constexpr int kAddrBookGridRows = 17;
inline constexpr int kAddrBookGridColumns = 3;
inline constexpr int kDefaultRowHeight = 20;
// A row or column larger than this is not a layout anyone made: the key's built-in value is used.
inline constexpr int kMaxGridSize = 2000;

inline constexpr std::array<int, kChannelGridColumns> kChannelColumnWidths{30, 64, 64, 74, 74, 64, 64, 64, 80};
inline constexpr std::array<int, kAddrBookGridColumns> kAddrBookColumnWidths{30, 70, 130};

inline constexpr int kBandPresetCount = 6;
inline constexpr unsigned kDefaultBandPresetIndex = 4;
// The built-in preset bands 1..6 (index 0 is band 1); the table itself never changes.
inline constexpr std::array<BandWindow, kBandPresetCount> kBuiltInBandPresets{{
    {136'000'000, 174'000'000},
    {400'000'000, 490'000'000},
    {245'000'000, 246'000'000},
    {400'000'000, 480'000'000},
    {450'000'000, 520'000'000},
    {470'000'000, 520'000'000},
}};

// The language value: 0 English, 1 Simplified Chinese, 2 Traditional Chinese; any other value
// is kept and means "follow the system language".
inline constexpr int kLanguageEnglish = 0;
inline constexpr int kLanguageSimplified = 1;
inline constexpr int kLanguageTraditional = 2;

// Heights of a grid's rows and widths of its columns, in pixels.
template <std::size_t Rows, std::size_t Columns>
struct GridLayout {
    std::array<int, Rows> rowHeights{};
    std::array<int, Columns> columnWidths{};
    friend bool operator==(const GridLayout&, const GridLayout&) = default;
};
using ChannelGridLayout = GridLayout<kChannelGridRows, kChannelGridColumns>;
using AddrBookGridLayout = GridLayout<kAddrBookGridRows, kAddrBookGridColumns>;

ChannelGridLayout DefaultChannelGridLayout();
AddrBookGridLayout DefaultAddrBookGridLayout();

// The AppName and Company texts of the sections chs, cht and eng: stored, never shown.
struct AppNameTexts {
    std::string AppName = " ";
    std::string Company = " ";
    friend bool operator==(const AppNameTexts&, const AppNameTexts&) = default;
};

struct AppConfig {
    PortSettings ports;  // selectedPort and AutoSeachPort; the port list is never stored
    int language = kLanguageSimplified;
    ChannelGridLayout channelGrid = DefaultChannelGridLayout();
    AddrBookGridLayout addrBookGrid = DefaultAddrBookGridLayout();
    std::array<BandWindow, kBandPresetCount> BandPresets = kBuiltInBandPresets;
    unsigned BandPresetIndex = kDefaultBandPresetIndex;
    BandWindow band = kBuiltInBandPresets[kDefaultBandPresetIndex - 1];
    std::array<AppNameTexts, 3> names{};  // chs, cht, eng
};

enum class ConfigFileState {
    Loaded,      // read from the file
    Created,     // the file was missing and has been written with the built-in values
    NotCreated,  // the file was missing and could not be written (see error)
    Unreadable,  // a file is there but cannot be read: built-in values, the file is left alone
};

struct ConfigLoad {
    AppConfig config;
    PortDirectory directory;  // the section "ports"; the default devices when the file gives none
    ConfigFileState state = ConfigFileState::Loaded;
    Message error{};  // NotCreated, Unreadable: why
};

// Start-up: reads every key with its fallback, or creates the file with the built-in values.
ConfigLoad LoadOrCreateAppConfig(const std::filesystem::path& path);

// The values a loaded file gives (missing keys and nonsense take the built-in values).
AppConfig ReadAppConfig(const IniFile& ini);

// Exit: into an existing file, the port and language keys, the band choice and window and the two
// grid layouts; the preset bands and the name texts only when the file has to be made anew. A
// file that exists but cannot be read is not replaced. Nothing on success, else why not.
std::optional<Message> SaveAppConfigAtExit(const std::filesystem::path& path, const AppConfig& config);

// The whole file as a new one holds it, in the order of its sections and keys.
IniFile NewAppConfigFile(const AppConfig& config);

}  // namespace rvnp4::ui
