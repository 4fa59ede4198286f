#pragma once
// The radio commands of the command line: read, write, password-write, customer-read,
// customer-write, adjust-read, adjust-write, all-write, status, serial-read, serial-write. Each
// takes --port PORT and --trace FILE and runs one transfer (RadioSession.h).

#include "cli/CliCommon.h"

#include <span>

namespace rvnp4::cli {

std::span<const Command> RadioCommands();

}  // namespace rvnp4::cli
