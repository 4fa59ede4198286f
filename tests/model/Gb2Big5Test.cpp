/*
 * Checks GbkToBig5 and its table GB2BIG5_TAB, both against hand-picked byte strings and against
 * the C library's iconv. The fixed cases, run through ExpectConversions, pin single characters and
 * the rules for bytes that start no character. The table test walks every two-byte GBK code and
 * rebuilds the expected output from the raw table entry. It then sorts each code into one of three
 * groups by what iconv makes of it.
 */
#include "model/Gb2Big5.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <optional>
#include <span>
#include <string>

namespace rvnp4 {
namespace {

// A reusable iconv converter for the reference conversions of the tests.
class Converter {
public:
    // iconv_open returns (iconv_t)-1 on failure; the constructor keeps that value so valid() can
    // report it and the destructor can skip closing it.
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (m_cd != reinterpret_cast<iconv_t>(-1)) iconv_close(m_cd);
    }
    // Copying is deleted so that only one object ever closes a given descriptor.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // The whole input converted, or nullopt.
    std::optional<std::string> operator()(const std::string& in)
    {
        // Resets the descriptor's shift state so that nothing left from one call can affect the
        // next input.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        // Sixteen bytes hold the result for the two-byte inputs used here; a longer result makes
        // iconv fail with E2BIG, which gives nullopt.
        std::string out(16, '\0');
        char* inPtr = const_cast<char*>(in.data());
        std::size_t inLeft = in.size();
        char* outPtr = out.data();
        std::size_t outLeft = out.size();
        // A code iconv cannot convert makes it return -1; input left unconverted is treated the
        // same way.
        if (iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0) {
            return std::nullopt;
        }
        // outLeft counts the unused bytes, so the size drops to what was written.
        out.resize(out.size() - outLeft);
        return out;
    }

private:
    iconv_t m_cd;
};

std::string Pair(unsigned lead, unsigned trail)
{
    return {static_cast<char>(lead), static_cast<char>(trail)};
}

struct ConversionCase {
    const char* name;
    std::string gbk;
    std::string big5;
};

void ExpectConversions(std::span<const ConversionCase> cases)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = GbkToBig5(c.gbk);
        EXPECT_EQ(out, c.big5);
        // The conversion must keep the length: each converted pair gives one pair and each copied
        // byte gives one byte.
        EXPECT_EQ(out.size(), c.gbk.size());
    }
}

TEST(GbkToBig5, SimplifiedCharactersTakeTheirTraditionalBig5Codes)
{
    const ConversionCase cases[] = {
        {"中 keeps its character", "\xD6\xD0", "\xA4\xA4"},
        {"国 becomes 國", "\xB9\xFA", "\xB0\xEA"},
        {"频 becomes 頻", "\xC6\xB5", "\xC0\x57"},
        {"发 becomes 發", "\xB7\xA2", "\xB5\x6F"},
        {"读 becomes 讀", "\xB6\xC1", "\xC5\xAA"},
        {"关 becomes 關", "\xB9\xD8", "\xC3\xF6"},
        {"ASCII around characters is copied", "A\xD6\xD0(&F)", "A\xA4\xA4(&F)"},
    };
    ExpectConversions(cases);
}

TEST(GbkToBig5, BytesThatStartNoCharacterAreCopiedOneByOne)
{
    const ConversionCase cases[] = {
        {"0x80 and 0xFF stand alone", "\x80\xFF\xD6\xD0", "\x80\xFF\xA4\xA4"},
        {"a lead before a byte below 0x40 is copied, the next byte too", "\xD6\x31\xD6\xD0", "\xD6\x31\xA4\xA4"},
        {"a lead before 0xFF is copied; 0xFF then stands alone", "\xD6\xFF\xD6\xD0", "\xD6\xFF\xA4\xA4"},
        {"a lead at the end of the text is copied", "\xD6\xD0\xD6", "\xA4\xA4\xD6"},
        {"a lead may follow a copied lead", "\xB9\x20\xB9\xFA", "\xB9\x20\xB0\xEA"},
        {"an unassigned GBK code becomes the full-width space", "\xA2\xA0\xD6\x7F", "\xA1\x40\xA1\x40"},
        {"the zero byte is copied", std::string("\xD6\x00\xD6\xD0", 4), std::string("\xD6\x00\xA4\xA4", 4)},
    };
    ExpectConversions(cases);
}

// Every GBK code that the C library converts straight to Big5 keeps that code, every code GBK
// leaves unassigned is the full-width space, and every other entry is a real Big5 character.
TEST(GbkToBig5, TableAgreesWithIconv)
{
    Converter gbkToBig5("BIG5", "GBK");
    Converter gbkToUtf8("UTF-8", "GBK");
    Converter big5ToUtf8("UTF-8", "BIG5");
    ASSERT_TRUE(gbkToBig5.valid() && gbkToUtf8.valid() && big5ToUtf8.valid());

    int same = 0;
    int folded = 0;
    int unassigned = 0;
    // Leads 0x81..0xFE and trails 0x40..0xFE span the table: 126 rows of 191 entries.
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            const std::string gbk = Pair(lead, trail);
            const std::string big5 = GbkToBig5(gbk);
            // The index is row-major: lead 0x82 with trail 0x41 gives 1 * 191 + 1 = 192.
            const std::uint16_t entry = GB2BIG5_TAB[(lead - 0x81) * 191 + (trail - 0x40)];
            // An entry keeps the Big5 lead minus 0x80 in its low byte and the trail in its high
            // byte, so the converter's output must equal that unpacking.
            ASSERT_EQ(big5, Pair((entry & 0xFFU) + 0x80U, entry >> 8U)) << std::hex << lead << ' ' << trail;
            if (const auto direct = gbkToBig5(gbk)) {
                ASSERT_EQ(big5, *direct) << std::hex << lead << ' ' << trail;
                ++same;
            } else if (!gbkToUtf8(gbk)) {
                ASSERT_EQ(entry, kBig5SpaceEntry) << std::hex << lead << ' ' << trail;
                ++unassigned;
            } else {
                // The code exists in GBK but iconv cannot take it straight to Big5, so whatever
                // the table picked must still decode as Big5. Entries that fall back to the
                // full-width space are not counted as folded.
                ASSERT_TRUE(big5ToUtf8(big5).has_value()) << std::hex << lead << ' ' << trail;
                if (entry != kBig5SpaceEntry) ++folded;
            }
        }
    }
    // The Big5 character set: some 13,000 Chinese characters and 400 symbols, of which GBK holds
    // nearly all; about 2,000 Simplified characters fold onto Traditional ones.
    EXPECT_GT(same, 13000);
    EXPECT_GT(folded, 2000);
    EXPECT_GT(unassigned, 0);
}

}  // namespace
}  // namespace rvnp4
