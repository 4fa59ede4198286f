// The configuration file: any text parses, is written, and parses again. The input is the file's
// text, optionally followed by NUL-separated section, key and value for one setString.
//
// Invariants: the written text is a fixed point after one round (parse -> text -> parse -> text
// gives the same text), through memory and through a saved file; the port settings and the port
// directory read the same from the written text; a value that setString accepts reads back as
// set (line breaks as blanks), before and after a write.

#include "FuzzSupport.h"

#include "link/PortConfig.h"
#include "model/IniFile.h"

#include <string>
#include <vector>

using namespace rvnp4;
using namespace rvnp4::fuzz;

namespace {

std::vector<std::string_view> SplitAtNul(std::string_view input, std::size_t maxParts)
{
    std::vector<std::string_view> parts;
    while (parts.size() + 1 < maxParts) {
        const auto nul = input.find('\0');
        if (nul == std::string_view::npos) break;
        parts.push_back(input.substr(0, nul));
        input.remove_prefix(nul + 1);
    }
    parts.push_back(input);
    return parts;
}

void CheckSameLookups(const IniFile& a, const IniFile& b)
{
    PortSettings pa;
    PortSettings pb;
    ReadPortSettings(a, pa);
    ReadPortSettings(b, pb);
    FUZZ_CHECK(pa.selectedPort == pb.selectedPort && pa.AutoSeachPort == pb.AutoSeachPort,
               "the port settings read differently from the written text");
    const PortDirectory da = LoadPortDirectory(a);
    const PortDirectory db = LoadPortDirectory(b);
    for (unsigned n = 1; n <= 9; ++n) {
        FUZZ_CHECK(da.devicePath(n) == db.devicePath(n), "port " + std::to_string(n) + " maps differently");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto parts = SplitAtNul({reinterpret_cast<const char*>(data), size}, 4);
    IniFile ini = IniFile::parse(parts[0]);
    const std::string written = ini.text();
    const IniFile reread = IniFile::parse(written);
    FUZZ_CHECK(reread.text() == written, "the written text changes when parsed and written again");
    CheckSameLookups(ini, reread);

    const auto path = ScratchFolder() / "_config.ini";
    FUZZ_CHECK(reread.save(path).ok, "the configuration file cannot be saved");
    const IniLoadResult loaded = IniFile::load(path);
    FUZZ_CHECK(loaded.status == IniLoadStatus::Loaded && loaded.ini.text() == written,
               "the saved configuration file loads differently");

    // The application's own write: the port settings as read go back into the file.
    PortSettings ports;
    ReadPortSettings(ini, ports);
    IniFile updated = ini;
    WritePortSettings(updated, ports);
    CheckSameLookups(ini, IniFile::parse(updated.text()));

    if (parts.size() == 4) {
        const std::string_view section = parts[1];
        const std::string_view key = parts[2];
        const std::string_view value = parts[3];
        if (ini.setString(section, key, value)) {
            std::string expected(value);
            for (char& c : expected) {
                if (c == '\r' || c == '\n') c = ' ';
            }
            FUZZ_CHECK(ini.value(section, key) == expected, "a value set does not read back");
            const IniFile after = IniFile::parse(ini.text());
            FUZZ_CHECK(after.value(section, key) == expected, "a value set does not read back from the written text");
            FUZZ_CHECK(IniFile::parse(after.text()).text() == after.text(), "the text after a set is not stable");
        }
    }
    return 0;
}
