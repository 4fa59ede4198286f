// Writes the seed corpus of every fuzz target (or of the targets named) into
// <folder>/<Target>/<seed>, from the virtual radio and File New. Usage:
//   corpus-gen FOLDER [TARGET...]

#include "FuzzSupport.h"
#include "SeedCorpus.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    using namespace rvnp4::fuzz;
    if (argc < 2) {
        std::cerr << "usage: corpus-gen FOLDER [TARGET...]\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::vector<std::string> targets(argv + 2, argv + argc);
    if (targets.empty()) targets = FuzzTargetNames();

    for (const std::string& target : targets) {
        const auto& names = FuzzTargetNames();
        if (std::find(names.begin(), names.end(), target) == names.end()) {
            std::cerr << "corpus-gen: no fuzz target " << target << "\n";
            return 2;
        }
        const auto seeds = MakeSeeds(target);
        std::error_code ec;
        std::filesystem::create_directories(folder / target, ec);
        if (ec) {
            std::cerr << "corpus-gen: " << (folder / target).string() << ": " << ec.message() << "\n";
            return 1;
        }
        for (const Seed& seed : seeds) WriteWholeFile(folder / target / seed.name, seed.bytes);
        std::cout << target << ": " << seeds.size() << " seeds\n";
    }
    return 0;
}
