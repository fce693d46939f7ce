#pragma once

#include "app/texts.h"

class QSettings;

namespace zr {

/// The settings store of the program: organisation "Nordal", application
/// "ZR740 UV". It holds one value, "Language".
constexpr const char *SettingsOrganisation = "Nordal";
constexpr const char *SettingsApplication = "ZR740 UV";

/// The stored language: "1" is Chinese, anything else (absent, empty,
/// unreadable, another number) starts English.
Language readStoredLanguage(const QSettings &settings);
/// Stores the language as the decimal text "0" or "1".
void storeLanguage(QSettings &settings, Language lang);

} // namespace zr
