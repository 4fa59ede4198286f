/*
 * Decodes the customer block, which lies after the password block in the dealer data, into UTF-8
 * text; any decoding failure yields an empty string.
 */
#include "link/CustomerText.h"

#include "link/PasswordBlock.h"
#include "model/GbkText.h"

namespace rvnp4 {

std::string CustomerTextUtf8(std::span<const std::uint8_t, kDealerDataSize> dealerData)
{
    const DecodedPasswordBlock decoded =
        DecodePasswordBlock(dealerData.subspan<kDealerCustomerBlock, kPasswordBlockSize>());
    if (decoded.status != PasswordBlockStatus::Decoded) return {};
    return GbkToUtf8(decoded.text).value_or(std::string());
}

}  // namespace rvnp4
