/*
 * Checks how the language choice passes through a settings store. Of the stored values tried, only
 * the text "1" reads back as 1, and storing Chinese writes that same text. Each case has an INI
 * file in its own temporary folder, so the cases share no state.
 */
#include "app/languagesetting.h"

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
        // An invalid QVariant means that the key is not written at all.
        QTest::newRow("absent") << QVariant() << 0;
        QTest::newRow("0") << QVariant(QStringLiteral("0")) << 0;
        QTest::newRow("1") << QVariant(QStringLiteral("1")) << 1;
        // A number out of range falls back to 0; it is not clamped to 1.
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
        if (stored.isValid())
            settings.setValue("Language", stored);
        QCOMPARE(int(readStoredLanguage(settings)), expected);
    }

    void storeWritesDecimalText()
    {
        QTemporaryDir dir;
        {
            // Leaving this scope writes the file before it is opened again below.
            QSettings settings(dir.filePath("s.ini"), QSettings::IniFormat);
            storeLanguage(settings, Language::Chinese);
        }
        QSettings settings(dir.filePath("s.ini"), QSettings::IniFormat);
        QCOMPARE(settings.value("Language").toString(), QStringLiteral("1"));
        QCOMPARE(readStoredLanguage(settings), Language::Chinese);
    }
};

QTEST_GUILESS_MAIN(TestLanguageSetting)
#include "tst_languagesetting.moc"
