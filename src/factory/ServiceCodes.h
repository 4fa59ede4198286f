#pragma once
// The factory tools are on no menu: the main window's Adjustment item opens a gate in which a
// fixed service code is typed, and each code opens one tool. The codes compare exactly, case
// included; any other text opens nothing and says nothing.

#include <string_view>

namespace rvnp4 {

enum class ServiceTool {
    None,
    Adjustment,   // the factory adjustment dialog
    FactoryPage,  // the factory page with the customer text
    BandLimits,   // the band limits dialog
};

ServiceTool ServiceToolForCode(std::string_view code);

}  // namespace rvnp4
