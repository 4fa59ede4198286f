#pragma once
// The seed inputs of each fuzz target, built from the virtual radio's memory and from File New:
// the starting points from which the fuzzer mutates, and cases that the replay test runs. Nothing
// here comes from outside the project.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rvnp4::fuzz {

struct Seed {
    std::string name;  // a file name: letters, digits, '-' and '_'
    std::vector<std::uint8_t> bytes;
};

// The fuzz targets by name: tests/fuzz/<Name>Fuzz.cpp, regressions in tests/fuzz/regressions/<Name>/.
const std::vector<std::string>& FuzzTargetNames();

// The seeds of one target; none for a name that is not a target.
std::vector<Seed> MakeSeeds(std::string_view target);

}  // namespace rvnp4::fuzz
