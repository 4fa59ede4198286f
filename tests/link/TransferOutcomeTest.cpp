#include "link/TransferKind.h"

#include "support/MessagePrinter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace rvnp4 {
namespace {

// Each outcome but a closed dialog has its end message, in English as the command line ends with
// it and in the desktop's languages.
TEST(TransferOutcome, EachOutcomeButClosedHasItsEndMessage)
{
    const struct {
        TransferOutcome outcome;
        std::optional<Message> message;
        const char* english;
        const char* simplified;
    } cases[] = {
        {TransferOutcome::Success, Message{MessageId::TransferSuccess, {}}, "SUCCESS", "成功"},
        {TransferOutcome::CommunicationFalse, Message{MessageId::CommunicationFalse, {}}, "Communication False",
         "无法连接"},
        {TransferOutcome::PasswordError, Message{MessageId::PasswordError, {}}, "Password Error", "密码验证错误!"},
        {TransferOutcome::OldVersion, Message{MessageId::DeviceOldVersion, {}}, "Device is old version",
         "早期版本机子，不支持"},
        {TransferOutcome::Closed, std::nullopt, "", ""},
    };
    TAppLang simplified("C");
    SyncAppLangType(simplified, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.english);
        const std::optional<Message> message = OutcomeMessage(c.outcome);
        EXPECT_EQ(message, c.message);
        if (!message) continue;
        EXPECT_EQ(EnglishText(*message), c.english);
        EXPECT_EQ(MessageText(simplified, *message), c.simplified);
    }
}

}  // namespace
}  // namespace rvnp4
