#pragma once

#include "texts/texts.h"

#include <QSettings>

namespace zr {

/// The settings store of the program: organisation "Nordal", application
/// "ZR740 UV". It holds one value, "Language".
constexpr const char *SettingsOrganisation = "Nordal";
constexpr const char *SettingsApplication = "ZR740 UV";

/// Why the program's settings must not be read now, or "" when they may: a
/// file the store reads is not a regular file (a named pipe would keep the
/// store waiting for ever) or is larger than SettingsFileLimit.
QString settingsStoreProblem(Language lang = Language::English);

/// The program's settings store. When settingsStoreProblem() is not empty it
/// is a store that reads no file and keeps nothing, and `problem` (when given)
/// says why.
QSettings openSettingsStore(QString *problem = nullptr);

/// The stored language: "1" is Chinese, anything else (absent, empty,
/// unreadable, another number) starts English.
Language readStoredLanguage(const QSettings &settings);
/// Stores the language as the decimal text "0" or "1".
void storeLanguage(QSettings &settings, Language lang);

} // namespace zr
