/*
 * Checks the list of recently opened files, kept in a settings file, and the dated backups written
 * from a memory image. Both are given their place on disk by the caller, so the tests point them
 * into one temporary directory, each under a name of its own. Backups also take their time as an
 * argument, which makes the file names predictable. What is saved is read back through a second
 * settings object or the data file reader, not just assumed from the return value.
 */
#include "app/backups.h"
#include "app/recentfiles.h"
#include "io/datafile.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace zr;

class TestRecentBackups : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Moves the standard locations to test directories. The two names set next become part of
        // AppDataLocation, so all three come before backupFolder() is asked.
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("Nordal"));
        QCoreApplication::setApplicationName(QStringLiteral("ZR740 UV"));
    }

    void recentList()
    {
        QSettings settings(m_dir.filePath(QStringLiteral("recent.ini")), QSettings::IniFormat);
        QCOMPARE(readRecentFiles(settings), QStringList());
        // Adds two more than the list holds: newest first, f10 to f3 remain, and f1 and f2 drop
        // off the end.
        for (int i = 1; i <= 10; ++i)
            addRecentFile(settings, m_dir.filePath(QStringLiteral("f%1.dat").arg(i)));
        QStringList files = readRecentFiles(settings);
        QCOMPARE(files.size(), RecentFileCount);
        QCOMPARE(files.first(), m_dir.filePath(QStringLiteral("f10.dat")));
        QCOMPARE(files.last(), m_dir.filePath(QStringLiteral("f3.dat")));

        // Opening a listed file again moves it to the front, once.
        addRecentFile(settings, m_dir.filePath(QStringLiteral("sub/../f5.dat")));
        // The path was given as sub/../f5.dat, yet must match the stored f5.dat, though no folder
        // sub exists.
        files = readRecentFiles(settings);
        QCOMPARE(files.size(), RecentFileCount);
        QCOMPARE(files.first(), m_dir.filePath(QStringLiteral("f5.dat")));
        QCOMPARE(files.count(m_dir.filePath(QStringLiteral("f5.dat"))), 1);

        removeRecentFile(settings, m_dir.filePath(QStringLiteral("f5.dat")));
        QVERIFY(!readRecentFiles(settings).contains(m_dir.filePath(QStringLiteral("f5.dat"))));

        // Kept across instances of the store.
        settings.sync();
        QSettings again(m_dir.filePath(QStringLiteral("recent.ini")), QSettings::IniFormat);
        QCOMPARE(readRecentFiles(again), readRecentFiles(settings));

        // A damaged value gives a usable list.
        again.setValue(QStringLiteral("RecentFiles"), QStringList{"a", "", "a", "b"});
        // The empty entry and the second "a" are dropped, and the order of the rest is kept.
        QCOMPARE(readRecentFiles(again), QStringList({"a", "b"}));
    }

    void backupName()
    {
        const QDateTime when(QDate(2026, 12, 21), QTime(9, 30, 12));
        // Single digits are padded, 9 to 09, so names sort by time.
        QCOMPARE(backupFileName(when), QStringLiteral("read-2026-12-21_09-30-12.dat"));
        QVERIFY(backupFolder().endsWith(QStringLiteral("/backups")));
        QVERIFY(backupFolder().startsWith(
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
    }

    void backupsNeverReplaced()
    {
        // Neither a nor backups exists yet; saving has to create both levels.
        const QString folder = m_dir.filePath(QStringLiteral("a/backups"));
        const QDateTime when(QDate(2026, 12, 21), QTime(9, 30, 12));
        MemoryImage image;
        // One changed byte tells this image from the blank one saved later under the same time.
        image.setByte(0x123, 0x42);
        const BackupResult first = saveBackup(image, when, folder);
        QCOMPARE(first.error, QString());
        QCOMPARE(first.path, folder + QStringLiteral("/read-2026-12-21_09-30-12.dat"));
        const OpenResult opened = readDataFile(first.path, Language::English);
        QCOMPARE(opened.status, OpenResult::Ok);
        QCOMPARE(opened.image, image.bytes());

        const BackupResult second = saveBackup(MemoryImage(), when, folder);
        // Same second, same folder: the name is taken, so -2 goes before the extension.
        QCOMPARE(second.path, folder + QStringLiteral("/read-2026-12-21_09-30-12-2.dat"));
        QCOMPARE(readDataFile(first.path, Language::English).image, image.bytes());
    }

    void backupFolderUnusable()
    {
        // A plain file where a parent folder is needed makes creating the folder fail, whatever
        // rights the user running the test has.
        QFile blocker(m_dir.filePath(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const BackupResult result =
            saveBackup(MemoryImage(), QDateTime::currentDateTime(), blocker.fileName() + "/b");
        QVERIFY(result.path.isEmpty());
        QVERIFY(!result.error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestRecentBackups)
#include "tst_recentbackups.moc"
