#pragma once
// How a failing expectation shows a Message: its id and its English text, instead of the bytes
// of the struct. Include it in every test that compares messages.

#include "model/Messages.h"

#include <ostream>

namespace rvnp4 {

inline void PrintTo(const Message& message, std::ostream* out)
{
    *out << "Message{" << static_cast<int>(message.id) << ", \"" << EnglishText(message) << "\"}";
}

}  // namespace rvnp4
