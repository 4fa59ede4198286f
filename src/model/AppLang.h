#pragma once
// The user-interface language. TAppLang holds the language type the texts are shown in, how that
// type was chosen (set explicitly, or derived from the system language), the Traditional Chinese
// conversion switch, and the charset and font that go with the type. The application owns one
// for its run; the language value of the configuration (0 English, 1 Simplified, 2 Traditional,
// anything else the system language) reaches it through SyncAppLangType, and GetLangText reads a
// row of LangTexts in its language.
//
// Traditional Chinese texts are stored in GBK and shown as Big5: FromGBK rewrites them through
// GB2BIG5_TAB while the type is Traditional and the conversion switch is on.

#include <cstdint>
#include <string>
#include <string_view>

namespace rvnp4 {

enum class TLangType : int {
    English = 1,      // plain text, charset 0
    Simplified = 2,   // GB2312, charset 134
    Traditional = 3,  // Big5, charset 136
};

enum class TDetectType : int {
    FromSystem = 0,  // derive the type from the system language (any value but Explicit does)
    Explicit = 1,    // the type was set with fSetLangType
};

// Windows-style language identifier: primary language in the low 10 bits, sub-language above.
inline constexpr std::uint16_t kPrimaryLangMask = 0x03FF;
inline constexpr std::uint16_t kLangChinese = 0x04;
inline constexpr std::uint16_t kSubLangChinesePrc = 0x02;
inline constexpr std::uint16_t kSubLangChineseSingapore = 0x04;

// The language identifier of a POSIX locale name ("zh_CN.UTF-8", "zh_TW.Big5", "en_US", "C"):
// Chinese of China and Singapore, of Taiwan, Hong Kong and Macau, Chinese without a territory,
// English, or neutral (0) for any other language.
std::uint16_t LangIdFromLocale(std::string_view locale);

// The locale that decides the language of messages: the first of LC_ALL, LC_MESSAGES and LANG
// that is set and not empty; "C" when none is.
std::string SystemLocaleName();

class TAppLang {
public:
    // The system language is taken once, from `systemLocale`; the language type is derived from it
    // until fSetLangType sets one. The conversion switch starts on.
    explicit TAppLang(std::string_view systemLocale = SystemLocaleName());

    std::uint16_t systemLangId() const { return m_systemLangId; }
    TLangType langType() const { return m_langType; }
    TDetectType detectType() const { return m_detectType; }
    bool cvtBig5() const { return m_cvtBig5; }
    int charset() const { return m_charset; }
    std::string_view fontName() const { return m_fontName; }  // UTF-8
    int fontSize() const { return m_fontSize; }

    // Sets the type and marks the detect type explicit.
    void fSetLangType(TLangType type);
    // Sets the detect type; unless it is explicit, the type follows the system language.
    void fSetDetectType(TDetectType detect);
    void fSetCvtBig5(bool on) { m_cvtBig5 = on; }

    // The text as the user interface shows it: GBK rewritten as Big5 when the type is Traditional
    // and the conversion switch is on, otherwise unchanged. Same length as the input.
    std::string FromGBK(std::string_view gbk) const;

    // The display form of a Traditional text stored in GBK, as UTF-8: the Big5 that FromGBK gives
    // decoded, a character without a Big5 form showing as the full-width space U+3000. With the
    // conversion switch off the GBK text is decoded as it stands.
    std::string TraditionalUtf8(std::string_view gbk) const;

private:
    void deriveFont();

    std::uint16_t m_systemLangId;
    TLangType m_langType = TLangType::English;
    TDetectType m_detectType = TDetectType::FromSystem;
    bool m_cvtBig5 = true;
    int m_charset = 0;
    std::string_view m_fontName;
    int m_fontSize = 8;
};

// Maps the configured language value to the language type: 0 English, 1 Simplified,
// 2 Traditional; any other value follows the system language.
void SyncAppLangType(TAppLang& lang, int language);

// Row `index` of LangTexts in the language's type, as the bytes the user interface takes in that
// language's charset: English as it is, Simplified Chinese in GBK, Traditional Chinese through
// FromGBK (Big5). Empty for an index outside the table.
std::string GetLangText(const TAppLang& lang, int index);

// The same row as UTF-8, the form the desktop shows in every language.
std::string GetLangTextUtf8(const TAppLang& lang, int index);

}  // namespace rvnp4
