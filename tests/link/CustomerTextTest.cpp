// The customer text shown after a customer-information read.

#include "link/CustomerText.h"

#include "link/PasswordBlock.h"
#include "model/GbkText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace rvnp4 {
namespace {

// Builds a zero-filled dealer-data buffer with a decoy password block for the text "secret" at
// offset 0 and the block under test at kDealerCustomerBlock. A decoder that read the first block
// would return the decoy, so every case would fail.
std::array<std::uint8_t, kDealerDataSize> DealerDataWith(const PasswordBlock& customer)
{
    std::array<std::uint8_t, kDealerDataSize> data{};
    // A password block in front, which the customer text must not be taken from.
    const PasswordBlock password = EncodePasswordBlock(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>("secret"), 6));
    std::copy(password.begin(), password.end(), data.begin());
    std::copy(customer.begin(), customer.end(), data.begin() + kDealerCustomerBlock);
    return data;
}

// Derives the sixteen key bytes from keySeed as seed*31 + i*7, keeping the low 8 bits; seed 1
// gives 31, 38, 45 and so on. Different seeds give different blocks for the same text.
PasswordBlock BlockOfGbk(const std::string& gbk, std::uint8_t keySeed)
{
    PasswordBlock random{};
    for (std::size_t i = 0; i < random.size(); ++i) random[i] = static_cast<std::uint8_t>(keySeed * 31 + i * 7);
    return EncodePasswordBlock(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(gbk.data()), gbk.size()),
                               random);
}

TEST(CustomerText, DecodesTheSecondBlockOfTheDealerData)
{
    const std::string chinese = Utf8ToGbk("客户a").value();
    // Five bytes, two double-byte characters and one ASCII letter, fits within the block's
    // twelve-byte text limit.
    ASSERT_EQ(chinese.size(), 5U);
    PasswordBlock erased;
    erased.fill(0xFF);
    // A two-byte text that the GBK conversion rejects, so a block that decodes cleanly must still
    // give an empty string.
    PasswordBlock notGbk = BlockOfGbk("\x81\x20", 4);

    const struct {
        const char* name;
        PasswordBlock block;
        std::string text;
    } cases[] = {
        {"two Chinese characters and a letter, key 1", BlockOfGbk(chinese, 1), "客户a"},
        {"the same text, key 2", BlockOfGbk(chinese, 2), "客户a"},
        {"twelve bytes", BlockOfGbk("ABCDEFGHIJKL", 3), "ABCDEFGHIJKL"},
        {"empty text", BlockOfGbk("", 5), ""},
        {"erased block", erased, ""},
        {"bytes that are not GBK", notGbk, ""},
    };
    // Keys 1 and 2 must give the same text, so decoding does not depend on the key bytes. An
    // erased or undecodable block gives "", the same as an empty text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CustomerTextUtf8(DealerDataWith(c.block)), c.text);
    }
}

}  // namespace
}  // namespace rvnp4
