/*
 * Turns the cause and stage of a failed transfer into a message the user can act on. For a port
 * that would not open, a separate system port is opened once more to learn why: the selected port,
 * or with automatic search each mapped port in turn. Failures past the handshake name the stage
 * reached. Failures at the handshake name the selected port, or list the ports of the last search.
 * Port labels and stage names are filled in the given language.
 */
#include "link/TransferExplanation.h"

#include "link/SerialPort.h"

namespace rvnp4 {
namespace {

std::string Text(const TAppLang& lang, MessageId id) { return GetLangTextUtf8(lang, static_cast<int>(id)); }

std::string PortList(const std::vector<std::uint8_t>& ports)
{
    std::string text;
    // Joins the numbers with ", ": {3, 5} gives "3, 5", and an empty list gives an empty string.
    for (const std::uint8_t p : ports) text += (text.empty() ? "" : ", ") + std::to_string(p);
    return text;
}

PortOpenError OpenOnce(const std::string& device, std::string& detail)
{
    // A fresh probe, not the engine's port; its error text is read after closing and only reaches
    // the user through the generic open-failure message.
    const auto probe = MakeSystemSerialPort();
    const PortOpenError error = probe->open(device);
    probe->close();
    detail = probe->lastError();
    return error;
}

Message PortOpenMessage(const TAppLang& lang, const PortDirectory& directory, unsigned port, PortOpenError error,
                        const std::string& detail, const std::string& configFile)
{
    const std::string label = PortLabel(lang, directory, port);
    switch (error) {
    // NotFound also carries the configuration file and port number, so the user learns where the
    // device can be mapped.
    case PortOpenError::NotFound:
        return {MessageId::ExplainPortNotFound, {label, configFile, std::to_string(port)}};
    case PortOpenError::PermissionDenied: return {MessageId::CliPortPermissionDenied, {label}};
    case PortOpenError::Busy: return {MessageId::CliPortBusy, {label}};
    case PortOpenError::NotASerialPort: return {MessageId::CliPortNotSerial, {label}};
    // None and Other have no specific wording and fall through to the generic message that quotes
    // the system's detail text.
    case PortOpenError::None:
    case PortOpenError::Other: break;
    }
    return {MessageId::CliPortOpenFailed, {label, detail}};
}

// Automatic search found no port: a device that is there but refused (no rights, held by another
// program) is the usual reason on Linux and the one the user can fix, so it is named.
Message NoPortToSearch(const TAppLang& lang, const PortDirectory& directory, const std::string& configFile)
{
    // Ports with no device path are skipped. The first port refused for rights or because it is
    // busy decides the message; other errors keep the scan going.
    for (unsigned n = 1; n <= kMaxPortNumber; ++n) {
        const std::string device = directory.devicePath(n);
        if (device.empty()) continue;
        std::string detail;
        const PortOpenError error = OpenOnce(device, detail);
        if (error == PortOpenError::PermissionDenied || error == PortOpenError::Busy) {
            const Message why = PortOpenMessage(lang, directory, n, error, detail, configFile);
            // The refusal is rendered to text in the language and embedded as the argument of the
            // search message.
            return {MessageId::CliAutoSearchNoPortRefused, {MessageText(lang, why)}};
        }
    }
    return {MessageId::ExplainNoPortAtAll, {configFile}};
}

}  // namespace

std::string PortLabel(const TAppLang& lang, const PortDirectory& directory, unsigned port)
{
    return FillPlaceholders(Text(lang, MessageId::CliPortLabel),
                            std::vector<std::string>{std::to_string(port), directory.devicePath(port)});
}

std::string StageName(const TAppLang& lang, LinkState stage)
{
    switch (stage) {
    case LinkState::Handshake: return Text(lang, MessageId::StageHandshake);
    case LinkState::Identify: return Text(lang, MessageId::StageIdentify);
    case LinkState::Confirm: return Text(lang, MessageId::StageConfirm);
    case LinkState::PasswordArea: return Text(lang, MessageId::StagePasswordArea);
    case LinkState::Data: return Text(lang, MessageId::StageData);
    case LinkState::BlockAck: return Text(lang, MessageId::StageBlockAck);
    }
    // Reached only for a value outside the enumeration, giving an empty name.
    return {};
}

Message ExplainCommunicationFalse(const TAppLang& lang, const TransferEnd& end, const PortSettings& ports,
                                  const PortDirectory& directory, const std::string& configFile)
{
    const bool search = ports.AutoSeachPort;
    const unsigned fixed = ports.selectedPort;
    // Any stage past Handshake means the radio answered as a radio at least once.
    const bool answered = end.stage != LinkState::Handshake;
    switch (end.cause) {
    case FailureCause::PortMissing:
    case FailureCause::PortPermission:
    case FailureCause::PortBusy:
    case FailureCause::PortUnusable: {
        // With search there is no single port to probe, so every mapped port is tried.
        if (search) return NoPortToSearch(lang, directory, configFile);
        std::string detail;
        const PortOpenError error = OpenOnce(directory.devicePath(fixed), detail);
        return PortOpenMessage(lang, directory, fixed, error, detail, configFile);
    }
    case FailureCause::NoAnswer:
        if (answered) return {MessageId::CliStoppedAnswering, {StageName(lang, end.stage)}};
        if (search) return {MessageId::CliAutoSearchNoAnswer, {PortList(ports.AvailablePorts)}};
        return {MessageId::CliNoAnswer, {PortLabel(lang, directory, fixed)}};
    case FailureCause::WrongAnswer:
        if (answered) return {MessageId::ExplainGarbled, {StageName(lang, end.stage)}};
        if (search) return {MessageId::ExplainNoRadioFound, {PortList(ports.AvailablePorts)}};
        return {MessageId::ExplainWrongDevice, {PortLabel(lang, directory, fixed)}};
    case FailureCause::CableUnplugged:
        return {MessageId::ExplainConnectionLost, {StageName(lang, end.stage)}};
    case FailureCause::None: break;
    }
    // FailureCause::None, or a value outside the enumeration, falls back to the generic failure
    // message with no arguments.
    return {MessageId::CliTransferFailed, {}};
}

}  // namespace rvnp4
