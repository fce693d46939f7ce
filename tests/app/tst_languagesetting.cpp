/*
 * Checks that the chosen language survives in a QSettings store as the text of a number, 0 for
 * English and 1 for Chinese. Reading falls back on English for a missing or unknown value. The
 * portable tests use an ini file in a temporary folder; on Windows another test goes through
 * openSettingsStore() to the registry.
 */
#include "app/languagesetting.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace zr;

class TestLanguageSetting : public QObject
{
    Q_OBJECT

private slots:
    void storedLanguage_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("expected");
        QTest::newRow("absent") << QVariant() << 0;
        QTest::newRow("0") << QVariant(QStringLiteral("0")) << 0;
        QTest::newRow("1") << QVariant(QStringLiteral("1")) << 1;
        QTest::newRow("2") << QVariant(QStringLiteral("2")) << 0;
        QTest::newRow("garbage") << QVariant(QStringLiteral("zh")) << 0;
        QTest::newRow("empty") << QVariant(QString()) << 0;
    }
    void storedLanguage()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, expected);
        QTemporaryDir dir;
        QSettings settings(dir.filePath("s.ini"), QSettings::IniFormat);
        // An invalid QVariant stands for a key that is left out, which differs from the row with
        // an empty string, where the key exists.
        if (stored.isValid())
            settings.setValue("Language", stored);
        QCOMPARE(int(readStoredLanguage(settings)), expected);
    }

    void storeWritesDecimalText()
    {
        QTemporaryDir dir;
        {
            QSettings settings(dir.filePath("s.ini"), QSettings::IniFormat);
            storeLanguage(settings, Language::Chinese);
        }
        // The first QSettings has gone out of scope, and its destructor has written the pending
        // change, before this one opens the file.
        QSettings settings(dir.filePath("s.ini"), QSettings::IniFormat);
        QCOMPARE(settings.value("Language").toString(), QStringLiteral("1"));
        QCOMPARE(readStoredLanguage(settings), Language::Chinese);
    }

#if defined(Q_OS_WIN)
    // On Windows the program's store is the registry, under the key of its
    // organisation and name, with the values it keeps on Linux.
    void storeIsTheRegistry()
    {
        const QString key = QStringLiteral("HKEY_CURRENT_USER\\Software\\Nordal\\ZR740 UV");
        QSettings::setDefaultFormat(QSettings::NativeFormat);
        // QSettings builds its registry key from these two names, so they must be set before
        // openSettingsStore() is called.
        QCoreApplication::setOrganizationName(QString::fromLatin1(SettingsOrganisation));
        QCoreApplication::setApplicationName(QString::fromLatin1(SettingsApplication));
        QString problem;
        {
            QSettings settings = openSettingsStore(&problem);
            QCOMPARE(problem, QString());
            storeLanguage(settings, Language::Chinese);
            settings.setValue(QStringLiteral("DialogFolders/DataFiles"),
                              QStringLiteral("C:/Radios"));
        }
        // The key is opened by its full path, without openSettingsStore(), to show where the
        // values really end up.
        QSettings registry(key, QSettings::NativeFormat);
        QCOMPARE(registry.value(QStringLiteral("Language")).toString(), QStringLiteral("1"));
        QCOMPARE(registry.value(QStringLiteral("DialogFolders/DataFiles")).toString(),
                 QStringLiteral("C:/Radios"));
        QCOMPARE(readStoredLanguage(openSettingsStore()), Language::Chinese);
        // An empty name removes everything under the key, so the test values do not stay in the
        // user's registry. The read that follows then finds nothing and gives English.
        registry.remove(QString());
        QCOMPARE(readStoredLanguage(openSettingsStore()), Language::English);
    }
#endif
};

QTEST_GUILESS_MAIN(TestLanguageSetting)
#include "tst_languagesetting.moc"
