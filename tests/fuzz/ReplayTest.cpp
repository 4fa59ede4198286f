// Replays, through each fuzz target's own entry function, every input the target ever failed on
// (tests/fuzz/regressions/<Target>/) and the seeds the corpus generator makes. A broken invariant
// aborts with its message, so each input is a test of its own.

#include "FuzzTargetList.h"
#include "SeedCorpus.h"

#include "FuzzSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

// Each target's LLVMFuzzerTestOneInput, renamed for this program by its build.
#define RVNP4_DECLARE_ENTRY(name) extern "C" int name##FuzzOne(const std::uint8_t* data, std::size_t size);
RVNP4_FUZZ_TARGET_LIST(RVNP4_DECLARE_ENTRY)
#undef RVNP4_DECLARE_ENTRY

namespace rvnp4::fuzz {
namespace {

using Entry = int (*)(const std::uint8_t*, std::size_t);

const std::map<std::string, Entry>& Entries()
{
#define RVNP4_ENTRY(name) {#name, &name##FuzzOne},
    static const std::map<std::string, Entry> entries{RVNP4_FUZZ_TARGET_LIST(RVNP4_ENTRY)};
#undef RVNP4_ENTRY
    return entries;
}

struct ReplayCase {
    std::string target;
    std::string name;  // regression_<file> or seed_<name>
    std::vector<std::uint8_t> bytes;
};

void PrintTo(const ReplayCase& c, std::ostream* out) { *out << c.target << " " << c.name; }

std::string TestName(const ReplayCase& c)
{
    std::string name = c.target + "_" + c.name;
    std::replace_if(name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
    return name;
}

std::vector<ReplayCase> AllCases()
{
    std::vector<ReplayCase> cases;
    for (const std::string& target : FuzzTargetNames()) {
        std::vector<std::filesystem::path> files;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(RVNP4_FUZZ_REGRESSIONS) / target, ec)) {
            if (entry.is_regular_file()) files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            cases.push_back({target, "regression_" + file.filename().string(), ReadWholeFile(file)});
        }
        for (Seed& seed : MakeSeeds(target)) cases.push_back({target, "seed_" + seed.name, std::move(seed.bytes)});
    }
    return cases;
}

class FuzzReplay : public ::testing::TestWithParam<ReplayCase> {};

TEST_P(FuzzReplay, KeepsTheTargetsInvariants)
{
    const ReplayCase& c = GetParam();
    const auto entry = Entries().find(c.target);
    ASSERT_NE(entry, Entries().end()) << "no entry function for " << c.target;
    EXPECT_EQ(entry->second(c.bytes.data(), c.bytes.size()), 0);
}

INSTANTIATE_TEST_SUITE_P(, FuzzReplay, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<ReplayCase>& p) { return TestName(p.param); });

}  // namespace
}  // namespace rvnp4::fuzz
