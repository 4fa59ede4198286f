/*
 * Turns a POSIX locale name into a Windows-style language identifier and derives from it the
 * language type, and from the type the charset and font, unless a type was set explicitly. The
 * constructor stores the identifier and runs fSetDetectType, and both setters end in deriveFont,
 * so charset, font name and size follow each change of type. GetLangText returns table rows as
 * bytes in the type's charset and GetLangTextUtf8 returns them as UTF-8, with Traditional rows
 * going from GBK through the Big5 conversion and then through DecodeDoubleByte.
 */
#include "model/AppLang.h"

#include "model/AsciiText.h"
#include "model/Gb2Big5.h"
#include "model/GbkText.h"
#include "model/LangTexts.h"

#include <cstdlib>
#include <optional>

namespace rvnp4 {
namespace {

constexpr std::uint16_t MakeLangId(std::uint16_t primary, std::uint16_t sub)
{
    // Example: primary 0x04 and sub 0x02 give 0x04 | 0x0800 = 0x0804; fSetDetectType splits this
    // again with kPrimaryLangMask and a shift by 10.
    return static_cast<std::uint16_t>(primary | (sub << 10));
}

constexpr std::uint16_t kLangEnglish = 0x09;
constexpr std::uint16_t kSubLangDefault = 0x01;
constexpr std::uint16_t kSubLangChineseTaiwan = 0x01;
constexpr std::uint16_t kSubLangChineseHongKong = 0x03;
constexpr std::uint16_t kSubLangChineseMacau = 0x05;

constexpr int kCharsetAnsi = 0;
constexpr int kCharsetGb2312 = 134;
constexpr int kCharsetBig5 = 136;

// U+FFFD, for a byte that starts no character of the encoding.
constexpr std::string_view kReplacementChar = "\xEF\xBF\xBD";

// Decodes the whole text when it is valid; otherwise character by character, so that one stray
// byte costs one replacement character and not the text. ASCII stands for itself in both
// encodings; a double-byte character is tried as a pair.
std::string DecodeDoubleByte(std::string_view text, std::optional<std::string> (*decode)(std::string_view))
{
    // A valid text costs one decode call; the byte-by-byte walk runs only when the whole text
    // fails.
    if (auto whole = decode(text)) return *whole;
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            out += text[i];
            ++i;
            continue;
        }
        // A high byte in the last position has no second byte, so it falls through to the
        // replacement character.
        if (i + 1 < text.size()) {
            if (auto pair = decode(text.substr(i, 2))) {
                out += *pair;
                i += 2;
                continue;
            }
        }
        // Only one byte is consumed, so the byte after a rejected pair is tried again, as ASCII or
        // as the start of the next pair.
        out += kReplacementChar;
        ++i;
    }
    return out;
}

const LangTextRow* Row(int index)
{
    // The negative check comes first because the cast would turn a negative index into a huge
    // size.
    if (index < 0 || static_cast<std::size_t>(index) >= LangTexts.size()) return nullptr;
    return &LangTexts[static_cast<std::size_t>(index)];
}

}  // namespace

std::uint16_t LangIdFromLocale(std::string_view locale)
{
    // language[_territory][.codeset][@modifier]; a hyphen between language and territory is taken too.
    const std::string_view name = locale.substr(0, locale.find_first_of(".@"));
    if (name == "C" || name == "POSIX") return MakeLangId(kLangEnglish, kSubLangDefault);
    const std::size_t split = name.find_first_of("_-");
    const std::string_view language = name.substr(0, split);
    // Without "_" or "-" the territory is empty and matches no table entry.
    const std::string_view territory = split == std::string_view::npos ? std::string_view() : name.substr(split + 1);

    if (EqualsNoCase(language, "en")) return MakeLangId(kLangEnglish, kSubLangDefault);
    // Any other language, including an empty name, gives 0, whose primary is not Chinese, so
    // fSetDetectType picks English.
    if (!EqualsNoCase(language, "zh")) return 0;
    const struct {
        std::string_view territory;
        std::uint16_t sub;
    } kChinese[] = {
        {"CN", kSubLangChinesePrc},          {"SG", kSubLangChineseSingapore}, {"TW", kSubLangChineseTaiwan},
        {"HK", kSubLangChineseHongKong},     {"MO", kSubLangChineseMacau},
    };
    for (const auto& c : kChinese) {
        if (EqualsNoCase(territory, c.territory)) return MakeLangId(kLangChinese, c.sub);
    }
    // "zh" alone or an unlisted territory gives sub-language 0, which is neither PRC nor
    // Singapore, so fSetDetectType picks Traditional.
    return MakeLangId(kLangChinese, 0);
}

std::string SystemLocaleName()
{
    // LC_ALL wins over LC_MESSAGES, which wins over LANG; a variable set to an empty value counts
    // as unset.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return value;
    }
    return "C";
}

TAppLang::TAppLang(std::string_view systemLocale) : m_systemLangId(LangIdFromLocale(systemLocale))
{
    // Derives type, charset and font at once, so texts can be fetched straight after construction.
    fSetDetectType(TDetectType::FromSystem);
}

void TAppLang::fSetLangType(TLangType type)
{
    m_langType = type;
    m_detectType = TDetectType::Explicit;
    deriveFont();
}

void TAppLang::fSetDetectType(TDetectType detect)
{
    m_detectType = detect;
    // With Explicit the type from fSetLangType is kept; any other value derives it from the system
    // again and replaces an explicit choice.
    if (detect != TDetectType::Explicit) {
        const std::uint16_t primary = m_systemLangId & kPrimaryLangMask;
        const std::uint16_t sub = static_cast<std::uint16_t>(m_systemLangId >> 10);
        if (primary != kLangChinese) {
            m_langType = TLangType::English;
        } else if (sub == kSubLangChinesePrc || sub == kSubLangChineseSingapore) {
            m_langType = TLangType::Simplified;
        } else {
            m_langType = TLangType::Traditional;
        }
    }
    // Runs on both paths, so the charset and font match the type even when only the detect type
    // changed.
    deriveFont();
}

void TAppLang::deriveFont()
{
    switch (m_langType) {
    case TLangType::Simplified:
        m_charset = kCharsetGb2312;
        m_fontName = "宋体";
        m_fontSize = 9;
        return;
    case TLangType::Traditional:
        m_charset = kCharsetBig5;
        m_fontName = "細明體";
        m_fontSize = 9;
        return;
    case TLangType::English:
        break;
    }
    // Reached for English and for any value outside the enum.
    m_charset = kCharsetAnsi;
    m_fontName = "MS Sans Serif";
    m_fontSize = 8;
}

std::string TAppLang::FromGBK(std::string_view gbk) const
{
    // Simplified and English texts, and Traditional texts with the switch off, come back as the
    // stored bytes.
    if (m_langType != TLangType::Traditional || !m_cvtBig5) return std::string(gbk);
    return GbkToBig5(gbk);
}

std::string TAppLang::TraditionalUtf8(std::string_view gbk) const
{
    if (!m_cvtBig5) return DecodeDoubleByte(gbk, GbkToUtf8);
    return DecodeDoubleByte(GbkToBig5(gbk), Big5ToUtf8);
}

void SyncAppLangType(TAppLang& lang, int language)
{
    switch (language) {
    case 0: lang.fSetLangType(TLangType::English); return;
    case 1: lang.fSetLangType(TLangType::Simplified); return;
    case 2: lang.fSetLangType(TLangType::Traditional); return;
    // Negative values and values above 2 drop an explicit type and follow the system language
    // again.
    default: lang.fSetDetectType(TDetectType::FromSystem); return;
    }
}

std::string GetLangText(const TAppLang& lang, int index)
{
    const LangTextRow* row = Row(index);
    if (row == nullptr) return {};
    switch (lang.langType()) {
    case TLangType::Simplified:
        // Every Simplified text of the table has a GBK form; the tests hold it to that.
        return Utf8ToGbk(row->simplified).value_or(std::string());
    // With the conversion switch off this returns the GBK bytes unchanged.
    case TLangType::Traditional: return lang.FromGBK(row->traditionalGbk);
    case TLangType::English: break;
    }
    return std::string(row->english);
}

std::string GetLangTextUtf8(const TAppLang& lang, int index)
{
    const LangTextRow* row = Row(index);
    if (row == nullptr) return {};
    switch (lang.langType()) {
    case TLangType::Simplified: return std::string(row->simplified);
    case TLangType::Traditional: return lang.TraditionalUtf8(row->traditionalGbk);
    case TLangType::English: break;
    }
    return std::string(row->english);
}

}  // namespace rvnp4
