#include "widgets/languagefont.h"

#include <QFont>
#include <QFontDatabase>
#include <QWidget>

namespace zr {

void applyLanguageFont(QWidget *widget, Language lang)
{
    if (lang != Language::Chinese)
        return;
    // Linux's CJK families first, then Windows' own: SimSun (宋体) and, on a
    // Windows without it, Microsoft YaHei, which every Windows since Vista has.
    static const QStringList kFamilies = {
        "Noto Sans CJK SC", "Noto Sans SC", "Source Han Sans SC", "WenQuanYi Micro Hei",
        "SimSun",           "宋体",         "Microsoft YaHei"};
    QStringList present;
    const QStringList installed = QFontDatabase::families();
    for (const QString &f : kFamilies) {
        if (installed.contains(f))
            present << f;
    }
    if (present.isEmpty())
        present = kFamilies;
    QFont font = widget->font();
    font.setFamilies(present);
    font.setStyleHint(QFont::SansSerif);
    widget->setFont(font);
}

} // namespace zr
