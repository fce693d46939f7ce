#include "app/languagesetting.h"

#include <QSettings>

namespace zr {

Language readStoredLanguage(const QSettings &settings)
{
    return settings.value(QStringLiteral("Language")).toString().trimmed() == QLatin1String("1")
               ? Language::Chinese
               : Language::English;
}

void storeLanguage(QSettings &settings, Language lang)
{
    settings.setValue(QStringLiteral("Language"),
                      lang == Language::Chinese ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace zr
