#pragma once
// Why a transfer ended in "Communication False", in words the user can act on, from the cause
// and stage the engine reports: a port that is missing (with where to map its device), refused
// (the Linux 'dialout' group), busy or no serial port; a radio that never answered, answered
// wrongly or stopped answering; a cable pulled during the transfer. For a port that would not
// open, the port is opened once more to learn why.

#include "link/PortDirectory.h"
#include "link/PortSettings.h"
#include "link/TransferHost.h"
#include "model/AppLang.h"
#include "model/Messages.h"

#include <string>

namespace rvnp4 {

// How messages name port n: "port 3 (/dev/ttyUSB2)".
std::string PortLabel(const TAppLang& lang, const PortDirectory& directory, unsigned port);

// The link state's name in the language ("handshake", "data", ...).
std::string StageName(const TAppLang& lang, LinkState stage);

// The explanation of a failed transfer with `ports` as the engine left them (the list of its last
// scan) and the port map in force; `configFile` is where the port map can be changed. Stage names
// and port labels are filled in the language given.
Message ExplainCommunicationFalse(const TAppLang& lang, const TransferEnd& end, const PortSettings& ports,
                                  const PortDirectory& directory, const std::string& configFile);

}  // namespace rvnp4
