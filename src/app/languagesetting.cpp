#include "app/languagesetting.h"

#include "io/inputfile.h"

#include <QDir>
#include <QFileInfo>

namespace zr {

namespace {

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
/// The folder the store keeps its files in for `scope`, found through a store
/// of names no file has, so that nothing real is read to find it.
QString settingsFolder(QSettings::Scope scope)
{
    const QSettings probe(QSettings::NativeFormat, scope, QStringLiteral("zr740-settings-probe"),
                          QStringLiteral("probe"));
    return QFileInfo(QFileInfo(probe.fileName()).path()).path();
}
#endif

} // namespace

QString settingsStoreProblem(Language lang)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // The store reads the program's file and the organisation's, in the
    // user's folder and in the system's.
    const QString organisation = QString::fromLatin1(SettingsOrganisation);
    const QString application = QString::fromLatin1(SettingsApplication);
    for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope}) {
        const QDir folder(settingsFolder(scope));
        for (const QString &name :
             {organisation + QLatin1Char('/') + application + QStringLiteral(".conf"),
              organisation + QStringLiteral(".conf")}) {
            const QString path = folder.filePath(name);
            const QString why = checkPlainFile(path, SettingsFileLimit, lang);
            if (!why.isEmpty())
                return QDir::toNativeSeparators(path) + QStringLiteral(": ") + why;
        }
    }
#else
    Q_UNUSED(lang);
#endif
    return QString();
}

QSettings openSettingsStore(QString *problem)
{
    const QString why = settingsStoreProblem();
    if (problem)
        *problem = why;
    if (!why.isEmpty())
        return QSettings(QString(), QSettings::IniFormat);
    return QSettings(QString::fromLatin1(SettingsOrganisation),
                     QString::fromLatin1(SettingsApplication));
}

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
