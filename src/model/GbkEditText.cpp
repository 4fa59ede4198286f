/*
 * Fits typed UTF-8 to a GBK byte limit, converting the fitted bytes back to UTF-8.
 */
#include "model/GbkEditText.h"

#include "model/GbkText.h"
#include "model/NameText.h"

namespace rvnp4 {

std::string FitGbkEditText(std::string_view utf8, std::size_t maxBytes)
{
    const GbkName fitted = NameToGbk(utf8, maxBytes);
    // A text that needed no change is returned as typed.
    if (!fitted.cut && !fitted.dropped) return std::string(utf8);
    return GbkToUtf8(fitted.gbk).value_or(std::string());
}

}  // namespace rvnp4
