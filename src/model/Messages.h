#pragma once
// What the core and the command line tell the user (transfer outcomes, file and CSV results, edit
// rejections, the command line's notes and end messages) is a Message: an id, which is the row of
// its text in LangTexts, and the arguments that fill the text's {1}, {2}, ... The text is made
// once, where the message is shown, in the language of that moment; the command line shows the
// English text.

#include "model/AppLang.h"
#include "model/MessageId.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rvnp4 {

struct Message {
    MessageId id;
    std::vector<std::string> args;  // UTF-8, inserted as they are

    bool operator==(const Message&) const = default;
};

// The pattern with {n} replaced by args[n - 1]. Arguments are inserted as they are and never
// read as patterns themselves; a {n} without an argument, and any other brace, stays as written.
std::string FillPlaceholders(std::string_view pattern, std::span<const std::string> args);

// The message's text in the language's type, as UTF-8.
std::string MessageText(const TAppLang& lang, const Message& message);

// The message's English text, what the command line prints.
std::string EnglishText(const Message& message);

// The id of a message about `count` things: `one` for exactly one, `many` otherwise.
constexpr MessageId PluralId(std::size_t count, MessageId one, MessageId many) { return count == 1 ? one : many; }

}  // namespace rvnp4
