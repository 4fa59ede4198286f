#include "model/GbkText.h"

#include <algorithm>

namespace rvnp4 {

std::string FieldText(std::span<const std::uint8_t> field)
{
    const auto end = std::find(field.begin(), field.end(), 0);
    return std::string(field.begin(), end);
}

bool SetFieldText(std::span<std::uint8_t> field, std::string_view gbk, std::size_t maxBytes)
{
    if (gbk.size() > maxBytes || gbk.size() > field.size()) return false;
    // A zero byte would end the stored text early and silently drop the rest.
    if (gbk.find('\0') != std::string_view::npos) return false;
    const auto end = std::transform(gbk.begin(), gbk.end(), field.begin(),
                                    [](char c) { return static_cast<std::uint8_t>(c); });
    std::fill(end, field.end(), std::uint8_t{0});
    return true;
}

}  // namespace rvnp4
