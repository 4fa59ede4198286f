// Tone and frequency texts as the channel editor reads them, and the tone byte forms of both
// radio layouts. The whole input is the text; its first bytes double as numbers (a tone type and
// code, a frequency) so that the number-to-text direction is searched too.
//
// Invariants: a text that parses formats to a text that parses to the same tone or frequency
// (parse -> format -> parse is stable), also the text shown for any stored tone or frequency; the
// DCS word and the old layout's tone bytes read back what they hold
// after one round; a snapped band limit or step stays where it is.

#include "FuzzSupport.h"

#include "model/FreqCodec.h"
#include "model/ToneCodec.h"

#include <string>

using namespace rvnp4;
using namespace rvnp4::fuzz;

namespace {

std::string ToneName(const Tone& t) { return "type " + std::to_string(t.type) + " code " + std::to_string(t.code); }

// Tones from 30.0 to 59.9 Hz can be typed with a leading zero ("050" reads as 50.0 Hz), but their
// own text ("50.0") is refused, since a CTCSS text may not start with 3, 4 or 5. Known and kept:
// it is the editor's rule.
bool TextRefusedByRule(const std::string& text) { return !text.empty() && text[0] >= '3' && text[0] <= '5'; }

void CheckToneText(std::string_view text)
{
    const auto tone = ParseToneText(text);
    if (!tone) return;
    const std::string formatted = FormatToneText(tone->code, tone->type);
    FUZZ_CHECK(!formatted.empty(), "an accepted tone has no text: " + ToneName(*tone));
    if (tone->type == kToneCtcss && TextRefusedByRule(formatted)) return;
    const auto again = ParseToneText(formatted);
    FUZZ_CHECK(again && *again == *tone, "tone text '" + formatted + "' does not read back as " + ToneName(*tone));
}

void CheckToneNumbers(std::uint8_t type, std::uint16_t code)
{
    // What the cell shows for a stored tone reads as a tone whose text is stable.
    CheckToneText(FormatToneText(code, type));

    if (type == kToneDcsNormal || type == kToneDcsInverted) {
        const DcsWord word = EncodeDcsWord(code, type);
        const auto decoded = DecodeDcsWord(type, word.a, static_cast<std::uint8_t>(word.b >> 8));
        FUZZ_CHECK(decoded == kDcsBase + (code & 0x1FFU), "DCS word does not carry its code " + std::to_string(code));
    }

    const Tone old = DecodeOldTone(EncodeOldTone(type, code));
    FUZZ_CHECK(DecodeOldTone(EncodeOldTone(old.type, old.code)) == old,
               "old-layout tone bytes are not stable after one round: " + ToneName(old));
}

void CheckFreq(std::uint32_t hz, const std::string& origin)
{
    // The text keeps 10 Hz; below that a frequency is cut.
    const std::string text = FormatFreqText(hz);
    const auto back = ParseFreqText(text);
    FUZZ_CHECK(back && *back == hz / 10 * 10, origin + ": frequency text '" + text + "' does not read back");
    FUZZ_CHECK(ParseFreqText(FormatFreqText(*back)) == back, origin + ": frequency text '" + text + "' is not stable");

    const auto bcd = EncodeBcdFreq(hz);
    const std::uint32_t stored = DecodeBcdFreq(bcd);
    FUZZ_CHECK(DecodeBcdFreq(EncodeBcdFreq(stored)) == stored, origin + ": BCD form is not stable");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckToneText(text);
    if (const auto hz = ParseFreqText(text)) CheckFreq(*hz, "text '" + std::string(text) + "'");

    FuzzInput numbers({data, size});
    const auto type = static_cast<std::uint8_t>(numbers.byte() % 5);  // the four types and one beyond
    CheckToneNumbers(type, numbers.u16());
    const std::uint32_t hz = numbers.u32();
    CheckFreq(hz, std::to_string(hz) + " Hz");
    // The band dialog's and the step's snapping put a value where a second snap leaves it.
    const std::uint32_t limit = SnapBandLimit(hz);
    FUZZ_CHECK(SnapBandLimit(limit) == limit, "band limit snap of " + std::to_string(hz) + " Hz is not stable");
    const std::uint32_t step = SnapOffsetFreq(hz);
    FUZZ_CHECK(SnapOffsetFreq(step) == step, "step snap of " + std::to_string(hz) + " Hz is not stable");
    return 0;
}
