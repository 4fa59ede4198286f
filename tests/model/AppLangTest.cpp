/*
 * Checks the language layer: that the compiled text table matches its tab-separated source, that
 * each row comes out per language both as legacy bytes and as UTF-8, and how a language value or
 * the system locale sets the type, charset and font. LangOf builds every object the same way:
 * construct it from a locale, then apply a language value through SyncAppLangType. Later tests
 * cover the GBK-to-Big5 rewrite of the Traditional type, where a character with no Big5 form, or a
 * stray byte, costs one substitute character instead of the rest of the text. No test shares state
 * with another.
 */
#include "model/AppLang.h"

#include "model/GbkText.h"
#include "model/LangTexts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace rvnp4 {
namespace {

// The language values passed to SyncAppLangType; the tests below show that only 0, 1 and 2 choose
// a language, while -1, 3 and 99 fall back to the locale.
constexpr int kEnglish = 0;
constexpr int kSimplified = 1;
constexpr int kTraditional = 2;

// The default locale is English, so a test that passes a Chinese or German locale is showing that
// an explicit value overrides it.
TAppLang LangOf(int language, std::string_view systemLocale = "en_US.UTF-8")
{
    TAppLang lang(systemLocale);
    SyncAppLangType(lang, language);
    return lang;
}

// The readable source of the table, one vector of five fields per row.
std::vector<std::vector<std::string>> ReadSourceRows()
{
    // The path is found from this source file through __FILE__, so the source is read from the
    // checkout; if it is missing, the stream fails, rows stays empty and the size assertion below
    // reports it.
    const auto path = std::filesystem::path(__FILE__).parent_path() / "../../src/model/LangTexts.tsv";
    // Binary mode leaves the line bytes untranslated on every platform, so each UTF-8 field
    // compares byte for byte with the compiled strings.
    std::ifstream in(path, std::ios::binary);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        // Blank lines and lines that start with '#' are not rows, so entry i of the result lines
        // up with table index i.
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::istringstream fieldStream(line);
        std::string field;
        while (std::getline(fieldStream, field, '\t')) fields.push_back(field);
        // getline with a delimiter drops an empty last field ("a\tb\t" gives two fields, not
        // three), so it is appended here to keep five fields on a row whose last column is empty.
        if (!line.empty() && line.back() == '\t') fields.emplace_back();
        rows.push_back(std::move(fields));
    }
    return rows;
}

TEST(LangTexts, CompiledTableIsTheGeneratedFormOfItsSource)
{
    const auto rows = ReadSourceRows();
    // The assertion stops the test on a count mismatch, because the loop below indexes both tables
    // with the same i.
    ASSERT_EQ(rows.size(), LangTexts.size()) << "run scripts/gen-lang-texts.py after editing LangTexts.tsv";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        // Fields are the index, a column this test skips, then English, Simplified and
        // Traditional.
        ASSERT_EQ(rows[i].size(), 5U);
        // The first field must equal the row's position, so a row added or removed without
        // renumbering fails here.
        EXPECT_EQ(rows[i][0], std::to_string(i));
        EXPECT_EQ(LangTexts[i].english, rows[i][2]);
        EXPECT_EQ(LangTexts[i].simplified, rows[i][3]);
        // The Traditional text is compiled as GBK bytes, so it is decoded back to UTF-8 before
        // comparing; a failed decode gives nullopt and fails the check.
        EXPECT_EQ(GbkToUtf8(LangTexts[i].traditionalGbk), std::optional<std::string>(rows[i][4]));
    }
}

// Every text has its legacy form, and every Traditional character has a Big5 code of its own, so
// that the Traditional texts show exactly as written.
TEST(LangTexts, EveryTextShowsAsWrittenInEachLanguage)
{
    const TAppLang simplified = LangOf(kSimplified);
    const TAppLang traditional = LangOf(kTraditional);
    for (std::size_t i = 0; i < LangTexts.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        const int index = static_cast<int>(i);
        // The Simplified lookup returns GBK; decoding it must give back exactly the compiled
        // UTF-8, so no character is lost in the legacy form.
        EXPECT_EQ(GbkToUtf8(GetLangText(simplified, index)), std::optional<std::string>(LangTexts[i].simplified));
        EXPECT_EQ(GetLangTextUtf8(traditional, index), GbkToUtf8(LangTexts[i].traditionalGbk));
        // A Big5 result as long as its GBK source means each double-byte character came out as one
        // double-byte code.
        EXPECT_EQ(GetLangText(traditional, index).size(), LangTexts[i].traditionalGbk.size());
        // Rows 255, 256 and 259..267 are shown by no window; every other row speaks all three languages.
        const bool unused = i == 255 || i == 256 || (i >= 259 && i <= 267);
        // An unused row must be empty in all three languages and a used row in none, so emptying
        // or filling one language alone fails.
        EXPECT_EQ(LangTexts[i].english.empty(), unused);
        EXPECT_EQ(LangTexts[i].simplified.empty(), unused);
        EXPECT_EQ(LangTexts[i].traditionalGbk.empty(), unused);
    }
}

TEST(LangTexts, RowsInEachLanguage)
{
    // The message ids are cast to int because end messages are looked up by index in the same
    // table as window texts.
    const struct {
        int index;
        const char* english;
        const char* simplified;
        const char* traditional;
    } cases[] = {
        {0, "RVN-P4", "RVN-P4", "RVN-P4"},
        {1, "&File", "文件(&F)", "文件(&F)"},
        {11, "Chinese(&Simplified)", "中文(简体)(&S)", "中文(簡體)(&S)"},
        {15, "NO.", "信道", "信道"},
        {66, "Clcok", "时钟", "時鐘"},
        {154, "Cannel", "取消", "取消"},
        {155, "Clear all data ?", "清除所有数据？", "清除所有數據？"},
        {197, "Do you want to save data ?", "关闭应用程序前保存数据 ？", "關閉應用程序前保存數據 ？"},
        {212, "Last Program Date", "最后编程日期", "最後編程時間"},
        {239, "Call Selete", "呼叫选择", "呼叫選擇"},
        {257, "Set radio new password", "设置对讲机新密码", "設置對講機新密碼"},
        {270, "Distance Alarm", "远程报警", "遠程報警"},
        {static_cast<int>(MessageId::TransferSuccess), "SUCCESS", "成功", "成功"},
        {static_cast<int>(MessageId::CommunicationFalse), "Communication False", "无法连接", "無法連接"},
        {static_cast<int>(MessageId::PasswordError), "Password Error", "密码验证错误!", "密碼驗證錯誤!"},
        {static_cast<int>(MessageId::DeviceOldVersion), "Device is old version", "早期版本机子，不支持",
         "早期版本機子，不支持"},
        {static_cast<int>(MessageId::PasswordNotMatch), "Password not match", "两次输入不同", "兩次輸入不同"},
        {static_cast<int>(MessageId::NonstandardValue), "Nonstandard value", "非标准值", "非標準值"},
    };
    const TAppLang english = LangOf(kEnglish);
    const TAppLang simplified = LangOf(kSimplified);
    const TAppLang traditional = LangOf(kTraditional);
    for (const auto& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.index));
        EXPECT_EQ(GetLangTextUtf8(english, c.index), c.english);
        EXPECT_EQ(GetLangTextUtf8(simplified, c.index), c.simplified);
        EXPECT_EQ(GetLangTextUtf8(traditional, c.index), c.traditional);
        // The English texts here are plain ASCII, so the legacy and UTF-8 lookups give the same
        // bytes.
        EXPECT_EQ(GetLangText(english, c.index), c.english);
    }
}

TEST(LangTexts, LegacyBytesAreAsciiGbkAndBig5)
{
    // Row 1 holds the same characters in Simplified and Traditional, so any difference in bytes
    // comes only from each type's encoding; "(&F)" passes through unchanged.
    EXPECT_EQ(GetLangText(LangOf(kEnglish), 1), "&File");
    EXPECT_EQ(GetLangText(LangOf(kSimplified), 1), "\xCE\xC4\xBC\xFE(&F)");
    EXPECT_EQ(GetLangText(LangOf(kTraditional), 1), "\xA4\xE5\xA5\xF3(&F)");
    // 頻段: GBK 頻 is ee6c, Big5 c057.
    EXPECT_EQ(GetLangText(LangOf(kTraditional), 238), "\xC0\x57\xAC\x71");
}

TEST(LangTexts, IndexOutsideTheTableGivesNoText)
{
    for (const int language : {kEnglish, kSimplified, kTraditional}) {
        SCOPED_TRACE(language);
        const TAppLang lang = LangOf(language);
        // kLangTextCount is one past the last row; this index, a negative one and a far one each
        // give an empty string in both forms.
        for (const int index : {-1, static_cast<int>(kLangTextCount), 100000}) {
            EXPECT_EQ(GetLangText(lang, index), "");
            EXPECT_EQ(GetLangTextUtf8(lang, index), "");
        }
    }
}

TEST(AppLang, LanguageValueSetsTypeCharsetAndFont)
{
    const struct {
        int language;
        TLangType type;
        int charset;
        int fontSize;
    } cases[] = {
        {0, TLangType::English, 0, 8},
        {1, TLangType::Simplified, 134, 9},
        {2, TLangType::Traditional, 136, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // The system language does not matter once a language is chosen.
        for (const char* system : {"zh_TW.UTF-8", "zh_CN.UTF-8", "de_DE.UTF-8"}) {
            const TAppLang lang = LangOf(c.language, system);
            EXPECT_EQ(lang.langType(), c.type);
            // Explicit records that the type came from the language value and not from the locale.
            EXPECT_EQ(lang.detectType(), TDetectType::Explicit);
            EXPECT_EQ(lang.charset(), c.charset);
            EXPECT_EQ(lang.fontSize(), c.fontSize);
        }
    }
    EXPECT_EQ(LangOf(kEnglish).fontName(), "MS Sans Serif");
}

TEST(AppLang, OtherLanguageValuesFollowTheSystemLocale)
{
    // From these cases, the language part must be exactly "zh" ("zhx_CN" is English), case and '-'
    // or '_' do not matter ("zh-cn"), anything after '@' is ignored, and "zh" with no region
    // counts as Traditional.
    const struct {
        const char* locale;
        TLangType type;
    } cases[] = {
        {"zh_CN.UTF-8", TLangType::Simplified},
        {"zh_CN", TLangType::Simplified},
        {"zh_SG.GBK", TLangType::Simplified},
        {"zh-cn", TLangType::Simplified},
        {"zh_TW.Big5", TLangType::Traditional},
        {"zh_HK.UTF-8", TLangType::Traditional},
        {"zh_MO", TLangType::Traditional},
        {"zh", TLangType::Traditional},
        {"zh_CN@pinyin", TLangType::Simplified},
        {"en_US.UTF-8", TLangType::English},
        {"de_DE@euro", TLangType::English},
        {"C", TLangType::English},
        {"POSIX", TLangType::English},
        {"", TLangType::English},
        {"zhx_CN", TLangType::English},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        // A fresh object follows the system; so does any language value outside 0..2, also after
        // an explicit choice.
        EXPECT_EQ(TAppLang(c.locale).langType(), c.type);
        for (const int language : {-1, 3, 99}) {
            TAppLang lang(c.locale);
            // Setting Traditional first shows that a later out-of-range value drops that explicit
            // choice and goes back to the locale.
            SyncAppLangType(lang, kTraditional);
            SyncAppLangType(lang, language);
            EXPECT_EQ(lang.langType(), c.type);
            EXPECT_EQ(lang.detectType(), TDetectType::FromSystem);
        }
    }
}

TEST(AppLang, SystemLanguageIdentifierOfTheLocale)
{
    EXPECT_EQ(LangIdFromLocale("zh_CN.UTF-8"), 0x0804);
    EXPECT_EQ(LangIdFromLocale("zh_SG"), 0x1004);
    EXPECT_EQ(LangIdFromLocale("zh_TW.Big5"), 0x0404);
    EXPECT_EQ(LangIdFromLocale("en_GB.UTF-8"), 0x0409);
    // A locale with no known identifier gives 0; systemLangId reports the identifier of the locale
    // the object was built from.
    EXPECT_EQ(LangIdFromLocale("fr_FR"), 0);
    EXPECT_EQ(TAppLang("zh_HK.UTF-8").systemLangId(), 0x0C04);
}

// Only the Traditional type with the conversion switch on rewrites GBK as Big5.
TEST(AppLang, FromGbkConvertsOnlyTraditionalWithTheSwitchOn)
{
    const std::string gbk = "\xB9\xFA (A)";  // 国 (A)
    const std::string big5 = "\xB0\xEA (A)";  // 國 (A)
    const struct {
        int language;
        bool cvtBig5;
        std::string expected;
        const char* display;
    } cases[] = {
        {kEnglish, true, gbk, ""},
        {kSimplified, true, gbk, ""},
        {kTraditional, true, big5, "國 (A)"},
        {kTraditional, false, gbk, "国 (A)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.language) + (c.cvtBig5 ? " on" : " off"));
        TAppLang lang = LangOf(c.language);
        EXPECT_TRUE(lang.cvtBig5());  // on from creation
        // Each case sets the switch after creation, so the off case differs from the on case only
        // in this call.
        lang.fSetCvtBig5(c.cvtBig5);
        // English and Simplified return the GBK bytes unchanged even with the switch on.
        EXPECT_EQ(lang.FromGBK(gbk), c.expected);
        if (c.language == kTraditional) {
            // With the switch off, TraditionalUtf8 reads the bytes as GBK and shows the simplified
            // character.
            EXPECT_EQ(lang.TraditionalUtf8(gbk), c.display);
        }
    }
}

TEST(AppLang, TraditionalCharacterWithoutBig5FormShowsAsFullWidthSpace)
{
    const TAppLang lang = LangOf(kTraditional);
    // 癅 (GBK B0 40) has no Big5 code; 頻 and 國 keep theirs.
    EXPECT_EQ(lang.FromGBK("\xEE\x6C\xB0\x40\x87\xF8"), "\xC0\x57\xA1\x40\xB0\xEA");
    // The character with no Big5 code shows as U+3000, the full-width space.
    EXPECT_EQ(lang.TraditionalUtf8("\xEE\x6C\xB0\x40\x87\xF8"), "頻\u3000國");
    // A byte that starts no character costs one replacement character, not the text.
    EXPECT_EQ(lang.TraditionalUtf8("A\xFF\xEE\x6C"), "A\uFFFD頻");
    // A lead byte at the very end, with no second byte, also becomes one replacement character.
    EXPECT_EQ(lang.TraditionalUtf8("\xEE\x6C\xEE"), "頻\uFFFD");
}

}  // namespace
}  // namespace rvnp4
