#pragma once
// A small streaming JSON writer for the command line's machine-readable output: objects, arrays,
// strings, integers and booleans, indented by two spaces. Strings are escaped; bytes that are not
// valid UTF-8 are written as U+FFFD, so the output is always valid JSON text.

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rvnp4::cli {

class JsonWriter {
public:
    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // The key of the next member of the current object.
    void key(std::string_view name);

    void value(std::string_view text);
    void value(const char* text) { value(std::string_view(text)); }
    void value(bool flag);
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    void value(T number)
    {
        integer(static_cast<std::int64_t>(number));
    }

    // key + value in one call.
    template <typename T>
    void member(std::string_view name, const T& v)
    {
        key(name);
        value(v);
    }

    // The finished text, with a final line end.
    std::string text() const { return m_out + "\n"; }

    static std::string Escape(std::string_view text);

private:
    void integer(std::int64_t number);
    void beforeValue();
    void open(char bracket);
    void close(char bracket);

    std::string m_out;
    std::vector<bool> m_hasMembers;  // one entry per open container
    bool m_afterKey = false;
};

}  // namespace rvnp4::cli
