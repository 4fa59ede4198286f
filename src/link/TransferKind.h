#pragma once
// What a transfer does and how it ended. The caller chooses the kind and direction; the engine
// reports exactly one outcome.

#include "model/Messages.h"

#include <cstdint>
#include <optional>

namespace rvnp4 {

enum class TransferKind : int {
    Config = 0,          // read / write the configuration
    Adjustment = 1,      // read / write the factory adjustment data
    SerialNumber = 4,    // read / write the serial number
    Password = 5,        // store a new radio password (write)
    Status = 7,          // read the transceiver status (read)
    CustomerRead = 8,    // read the password area with the customer block (read)
    CustomerWrite = 11,  // store the customer text (write)
    AllWrite = 14,       // write adjustment data and configuration together (write)
};

enum class TransferOutcome {
    Success,             // "SUCCESS"
    CommunicationFalse,  // "Communication False"
    PasswordError,       // "Password Error"
    OldVersion,          // "Device is old version"
    Closed,              // the user closed the dialog: no message
};

// Why a transfer ended in "Communication False", so that a host can explain the failure.
enum class FailureCause : std::uint8_t {
    None,            // not a communication failure
    PortMissing,     // the port does not exist, or automatic search found no port at all
    PortPermission,  // no access rights to the port
    PortBusy,        // another program holds the port
    PortUnusable,    // the device is no serial port or refused the line settings
    NoAnswer,        // no acceptable answer within the time-out
    WrongAnswer,     // an answer that this radio never gives (a wrong handshake, header or byte)
    CableUnplugged,  // the port failed in the middle of the transfer
};

// The end message a host shows for the outcome, in the language of the moment it is shown; none
// when the user closed the dialog.
inline std::optional<Message> OutcomeMessage(TransferOutcome o)
{
    switch (o) {
    case TransferOutcome::Success: return Message{MessageId::TransferSuccess, {}};
    case TransferOutcome::CommunicationFalse: return Message{MessageId::CommunicationFalse, {}};
    case TransferOutcome::PasswordError: return Message{MessageId::PasswordError, {}};
    case TransferOutcome::OldVersion: return Message{MessageId::DeviceOldVersion, {}};
    case TransferOutcome::Closed: break;
    }
    return std::nullopt;
}

}  // namespace rvnp4
