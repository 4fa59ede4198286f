/*
 * Turns a Message into display text. FillPlaceholders fills a pattern in one left-to-right scan;
 * MessageText and EnglishText fetch the pattern by the message id (in the chosen language, or from
 * LangTexts' English column) and pass it to FillPlaceholders.
 */
#include "model/Messages.h"

#include "model/LangTexts.h"

#include <charconv>

namespace rvnp4 {

std::string FillPlaceholders(std::string_view pattern, std::span<const std::string> args)
{
    std::string out;
    out.reserve(pattern.size());
    std::size_t i = 0;
    while (i < pattern.size()) {
        const std::size_t open = pattern.find('{', i);
        if (open == std::string_view::npos) break;
        out.append(pattern, i, open - i);
        const std::size_t close = pattern.find('}', open + 1);
        std::size_t n = 0;
        const char* first = pattern.data() + open + 1;
        const char* last = close == std::string_view::npos ? first : pattern.data() + close;
        // A placeholder counts only when everything between the braces is decimal digits naming an
        // existing argument, so "{}", "{1a}" and "{0}" fail. "{2}" with one argument also stays as
        // written.
        const auto [end, ec] = std::from_chars(first, last, n);
        if (close != std::string_view::npos && first != last && ec == std::errc{} && end == last && n >= 1 &&
            n <= args.size()) {
            out += args[n - 1];
            i = close + 1;
        } else {
            // Only the '{' is copied, and scanning resumes right after it, so in "{{1}" the inner
            // "{1}" is still replaced by args[0].
            out += '{';
            i = open + 1;
        }
    }
    out.append(pattern, i, std::string_view::npos);
    return out;
}

std::string MessageText(const TAppLang& lang, const Message& message)
{
    return FillPlaceholders(GetLangTextUtf8(lang, static_cast<int>(message.id)), message.args);
}

std::string EnglishText(const Message& message)
{
    const auto index = static_cast<std::size_t>(message.id);
    // An id past the end of LangTexts yields empty text.
    if (index >= LangTexts.size()) return {};
    return FillPlaceholders(LangTexts[index].english, message.args);
}

}  // namespace rvnp4
