#pragma once
// The customer text a dealer keeps in the radio, as the factory page shows it after a
// customer-information read: the read brings the radio's password block and customer block into
// AppState::dealerData; the customer block decodes to the text.

#include "link/AppState.h"

#include <cstddef>
#include <span>
#include <string>

namespace rvnp4 {

// Where the customer block lies in the dealer data: after the password block.
inline constexpr std::size_t kDealerCustomerBlock = 16;

// The decoded customer block as UTF-8; empty for an empty or invalid block and for bytes that are
// not GBK text.
std::string CustomerTextUtf8(std::span<const std::uint8_t, kDealerDataSize> dealerData);

}  // namespace rvnp4
