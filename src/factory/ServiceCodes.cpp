/*
 * Maps a typed service code to the factory tool it opens by exact comparison against a fixed
 * table; unmatched text yields None.
 */
#include "factory/ServiceCodes.h"

#include <array>
#include <utility>

namespace rvnp4 {
namespace {

constexpr std::array<std::pair<std::string_view, ServiceTool>, 3> kServiceCodes{{
    {"qvmr58", ServiceTool::Adjustment},
    {"hlzn48ew", ServiceTool::FactoryPage},
    {"rwplank", ServiceTool::BandLimits},
}};

}  // namespace

ServiceTool ServiceToolForCode(std::string_view code)
{
    for (const auto& [text, tool] : kServiceCodes) {
        if (code == text) return tool;
    }
    return ServiceTool::None;
}

}  // namespace rvnp4
