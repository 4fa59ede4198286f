#include "ui/LangUi.h"

#include <QStringList>

namespace rvnp4::ui {

QFont WindowFont(const TAppLang& lang)
{
    // Traditional texts take the Traditional glyph forms first; the other languages the Simplified.
    const bool traditional = lang.langType() == TLangType::Traditional;
    QStringList families = traditional ? QStringList{"Noto Sans CJK TC", "Noto Sans CJK SC"}
                                       : QStringList{"Noto Sans CJK SC", "Noto Sans CJK TC"};
    families << "WenQuanYi Zen Hei" << "WenQuanYi Micro Hei" << "AR PL UMing TW" << "Droid Sans Fallback"
             << "DejaVu Sans" << "sans-serif";
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(12);
    return font;
}

}  // namespace rvnp4::ui
