#include "model/Gb2Big5.h"

namespace rvnp4 {
namespace {

// lead × 191 + trail of the first table entry (81 40) and of the last (FE FE).
constexpr int kFirstCode = 0x81 * 191 + 0x40;
constexpr int kLastCode = 0xFE * 191 + 0xFE;

}  // namespace

std::string GbkToBig5(std::string_view gbk)
{
    std::string out(gbk);
    std::size_t i = 0;
    while (i < out.size()) {
        const auto lead = static_cast<unsigned char>(out[i]);
        if (lead <= 0x80 || lead == 0xFF) {
            ++i;
            continue;
        }
        // The end of the text counts as a byte below 0x40, as a terminating zero would.
        const unsigned trail = i + 1 < out.size() ? static_cast<unsigned char>(out[i + 1]) : 0U;
        if (trail < 0x40 || trail == 0xFF) {
            ++i;
            continue;
        }
        const int code = static_cast<int>(lead) * 191 + static_cast<int>(trail);
        const std::size_t index = code < kFirstCode || code > kLastCode ? 0 : static_cast<std::size_t>(code - kFirstCode);
        const std::uint16_t entry = GB2BIG5_TAB[index];
        out[i] = static_cast<char>(static_cast<unsigned char>((entry & 0xFFU) + 0x80U));
        out[i + 1] = static_cast<char>(static_cast<unsigned char>(entry >> 8));
        i += 2;
    }
    return out;
}

}  // namespace rvnp4
