#include "model/GbkText.h"

#include <cerrno>

#include <iconv.h>

namespace rvnp4 {
namespace {

// One conversion descriptor, closed on every path out of the conversion.
class IconvHandle {
public:
    IconvHandle(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~IconvHandle()
    {
        if (valid()) iconv_close(m_cd);
    }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;

    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return m_cd; }

private:
    iconv_t m_cd;
};

constexpr std::size_t kConversionFailed = static_cast<std::size_t>(-1);

// Converts the whole input or nothing: an unrepresentable character (EILSEQ), a sequence cut at
// the end (EINVAL) or a missing converter gives nullopt.
std::optional<std::string> Convert(const char* to, const char* from, std::string_view input)
{
    IconvHandle handle(to, from);
    if (!handle.valid()) return std::nullopt;

    // GBK or Big5 <-> UTF-8 grows at most 3 bytes to 2 or 2 to 3; twice the input plus a margin is
    // always enough, and E2BIG still grows the buffer should a converter surprise us.
    std::string out(input.size() * 2 + 16, '\0');
    char* in = const_cast<char*>(input.data());  // iconv's signature; it never writes the input
    std::size_t inLeft = input.size();
    std::size_t produced = 0;

    auto step = [&](char** inPtr, std::size_t* inLeftPtr) -> bool {
        while (true) {
            char* outPtr = out.data() + produced;
            std::size_t outLeft = out.size() - produced;
            const std::size_t rc = iconv(handle.get(), inPtr, inLeftPtr, &outPtr, &outLeft);
            produced = out.size() - outLeft;
            if (rc != kConversionFailed) return true;
            if (errno != E2BIG) return false;  // EILSEQ or EINVAL
            out.resize(out.size() * 2);
        }
    };

    if (!step(&in, &inLeft)) return std::nullopt;
    if (!step(nullptr, nullptr)) return std::nullopt;  // flush any shift state
    out.resize(produced);
    return out;
}

}  // namespace

std::optional<std::string> Utf8ToGbk(std::string_view utf8) { return Convert("GBK", "UTF-8", utf8); }

std::optional<std::string> GbkToUtf8(std::string_view gbk) { return Convert("UTF-8", "GBK", gbk); }

std::optional<std::string> Big5ToUtf8(std::string_view big5) { return Convert("UTF-8", "BIG5", big5); }

}  // namespace rvnp4
