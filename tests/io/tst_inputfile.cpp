// Outside files are opened without blocking, only when they are regular
// files, and read with the bound of their kind: data files, layout files and
// the settings store.

#include "app/commandlayout.h"
#include "app/languagesetting.h"
#include "io/datafile.h"
#include "io/inputfile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "namedpipe.h"
#include "systemtexts.h"

using namespace zr;

namespace {

// Makes real files, folders and named pipes in one temporary folder and checks how each is opened,
// read or refused, down to the exact message text. The tests go from the general readers,
// InputFile and readBoundedFile, to the data, layout and settings readers, which must report the
// same reasons. They share m_dir, so each test uses file names of its own. The settings test also
// moves the path that QSettings uses in the whole process.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestInputFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

    /// A named pipe nobody writes to, or "" where there are none.
    QString fifo(const QString &name) const
    {
        const QString p = path(name);
        return makeFifo(p) ? p : QString();
    }

private slots:
    // A failure here makes Qt Test skip the remaining tests, which could not create their files.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void boundedRead_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("read");
        QTest::addColumn<bool>("tooLarge");
        // The expected read is the smaller of size and limit + 1. The one extra byte tells a file
        // that is too large from one that just fits: 4096 bytes against a limit of 4096 give 4096,
        // while 3000000 give 4097.
        QTest::newRow("empty") << 0 << 4096 << 0 << false;
        QTest::newRow("exactly the limit") << 4096 << 4096 << 4096 << false;
        QTest::newRow("one byte more") << 4097 << 4096 << 4097 << true;
        QTest::newRow("far larger: one byte beyond is read") << 3000000 << 4096 << 4097 << true;
        QTest::newRow("beyond one read piece") << 200000 << 150000 << 150001 << true;
    }
    void boundedRead()
    {
        QFETCH(int, size);
        QFETCH(int, limit);
        QFETCH(int, read);
        QFETCH(bool, tooLarge);
        QByteArray bytes(size, Qt::Uninitialized);
        // As 7 is odd, the values run through all 256 bytes before they repeat (index 37 gives
        // 259, stored as 3), so data shifted by fewer than 256 bytes fails the comparison.
        for (int i = 0; i < size; ++i)
            bytes[i] = char(i * 7);
        QVERIFY(writeBytes(path("bounded.bin"), bytes));
        const BoundedRead r = readBoundedFile(path("bounded.bin"), limit);
        // Too large is not an error: ok() holds in every row, so a caller must look at tooLarge as
        // well.
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(r.bytes.size(), read);
        QCOMPARE(r.bytes, bytes.left(read));
        QCOMPARE(r.tooLarge, tooLarge);
        // The size of the whole file, not of what was read: 3000000 where bytes holds 4097.
        QCOMPARE(r.size, qint64(size));
    }

    void refusedWithoutBlocking_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("named pipe") << "fifo"
                                    << "a named pipe (FIFO), not a regular file";
        QTest::newRow("folder") << "folder"
                                << "a folder, not a file";
#if defined(Q_OS_UNIX)
        QTest::newRow("device") << "/dev/zero"
                                << "a device, not a regular file";
#endif
        QTest::newRow("missing") << "missing" << noSuchFileText();
    }
    void refusedWithoutBlocking()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        // A kind that matches none of the words below is itself the path, as with /dev/zero.
        QString p = kind;
        if (kind == QLatin1String("fifo")) {
            p = fifo(QStringLiteral("pipe.dat"));
            if (p.isEmpty())
                QSKIP("no named pipes here");
        } else if (kind == QLatin1String("folder")) {
            p = m_dir.path();
        } else if (kind == QLatin1String("missing")) {
            p = path("missing.dat");
        }
        // Times both attempts together. An ordinary blocking open of a pipe for reading would wait
        // until some writer opened it.
        QElapsedTimer timer;
        timer.start();
        InputFile file;
        QVERIFY(!file.open(p));
        QCOMPARE(file.errorString(), message);
        // Refused means that something is there but of the wrong kind; a missing file is an
        // ordinary open failure.
        QCOMPARE(file.isRefused(), kind != QLatin1String("missing"));
        const BoundedRead r = readBoundedFile(p, 100);
        QVERIFY(!r.ok());
        QCOMPARE(r.error, message);
        QVERIFY(r.bytes.isEmpty());
        QVERIFY(timer.elapsed() < 5000);
    }

    void refusalInChinese()
    {
        InputFile file;
        QVERIFY(!file.open(m_dir.path(), InputFile::FileOnly, Language::Chinese));
        QCOMPARE(file.errorString(), QStringLiteral("是文件夹，不是文件"));
    }

    // "-" is a file of that name unless the caller takes standard input.
    void dashIsAFileByDefault()
    {
        InputFile file;
        // Relies on the working directory holding no file named "-", so the open fails as for any
        // missing file.
        QVERIFY(!file.open(QStringLiteral("-")));
        QVERIFY(!file.isStandardInput());
    }

    void dataFileThatIsAPipe()
    {
        const QString p = fifo(QStringLiteral("radio.dat"));
        if (p.isEmpty())
            QSKIP("no named pipes here");
        const OpenResult r = readDataFile(p, Language::English);
        QCOMPARE(r.status, OpenResult::NotAFile);
        // readError is the bare reason; message wraps it in a sentence with the path in native
        // separators and a full stop.
        QCOMPARE(r.readError, QStringLiteral("a named pipe (FIFO), not a regular file"));
        QCOMPARE(r.message, QStringLiteral("Cannot open %1: a named pipe (FIFO), not a regular "
                                           "file.")
                                .arg(QDir::toNativeSeparators(p)));
        QVERIFY(r.image.isEmpty());
        const OpenResult zh = readDataFile(p, Language::Chinese);
        QVERIFY(zh.message.startsWith(QStringLiteral("无法打开")));
    }

    void layoutFiles()
    {
        const QByteArray builtIn = R"({"format": "zr740-command-layout", "version": 1,
            "menus": [{"name": "miFile", "caption": "&File", "items": ["miExit"]}],
            "tools": {"miExit": {"caption": "E&xit"}}})";
        QByteArray huge = builtIn;
        // Spaces after the closing brace are valid JSON, so only the size can be the reason for
        // turning this file down.
        huge.append(QByteArray(int(LayoutFileLimit), ' '));
        QVERIFY(writeBytes(path("huge.tlb"), huge));
        const LoadedLayout big = loadCommandLayout(path("huge.tlb"), builtIn);
        QVERIFY(!big.fromFile);
        QCOMPARE(big.problem, QStringLiteral("larger than %1 bytes").arg(LayoutFileLimit));
        // The built-in layout takes the place of the refused file, so the menus still work.
        QCOMPARE(big.layout.menuTools(), QStringList{"miExit"});

        // Just under the limit is still read.
        QVERIFY(writeBytes(path("large.tlb"), huge.left(int(LayoutFileLimit))));
        QVERIFY(loadCommandLayout(path("large.tlb"), builtIn).fromFile);

        // Comes last because QSKIP leaves the function; the size checks are done by then.
        const QString p = fifo(QStringLiteral("pipe.tlb"));
        if (p.isEmpty())
            QSKIP("no named pipes here");
        const LoadedLayout piped = loadCommandLayout(p, builtIn);
        QVERIFY(!piped.fromFile);
        QCOMPARE(piped.problem, QStringLiteral("a named pipe (FIFO), not a regular file"));
        QCOMPARE(piped.layout.menuTools(), QStringList{"miExit"});
    }

    void plainFileCheck()
    {
        QVERIFY(writeBytes(path("small.conf"), "[General]\nLanguage=1\n"));
        QCOMPARE(checkPlainFile(path("small.conf"), 100), QString());
        // An empty text means no problem, and an absent file counts as none.
        QCOMPARE(checkPlainFile(path("absent.conf"), 100), QString());
        // The file has 21 bytes, within 100 but beyond 10.
        QCOMPARE(checkPlainFile(path("small.conf"), 10), QStringLiteral("larger than 10 bytes"));
        QCOMPARE(checkPlainFile(m_dir.path(), 10), QStringLiteral("a folder, not a file"));
    }

    // A settings file that is a pipe or huge is not read: the store keeps
    // nothing for the run instead of waiting for ever at start.
    void settingsStoreThatIsAPipe()
    {
#if !defined(Q_OS_UNIX) || defined(Q_OS_DARWIN)
        QSKIP("the settings store is not a file here");
#else
        const QString folder = path("config");
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/Nordal")));
        // Must come before the first store is opened, since setPath does not affect existing
        // QSettings objects. It also keeps the test out of the user's own settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
        QCOMPARE(settingsStoreProblem(), QString());
        {
            // The inner scope destroys the QSettings object, which writes its pending changes out
            // before the next line reads them back.
            QSettings settings = openSettingsStore();
            storeLanguage(settings, Language::Chinese);
        }
        QCOMPARE(readStoredLanguage(openSettingsStore()), Language::Chinese);

        const QString file = folder + QStringLiteral("/Nordal/ZR740 UV.conf");
        QVERIFY(makeFifo(file));
        QElapsedTimer timer;
        timer.start();
        QString problem;
        {
            QSettings settings = openSettingsStore(&problem);
            // English is the default here, although Chinese was stored above: nothing comes from
            // the pipe.
            QCOMPARE(readStoredLanguage(settings), Language::English);
            storeLanguage(settings, Language::Chinese);
        }
        QCOMPARE(problem, QDir::toNativeSeparators(file) +
                              QStringLiteral(": a named pipe (FIFO), not a regular file"));
        QVERIFY(timer.elapsed() < 5000);
        // Together with the remove below, which fails if nothing is at that path, this shows that
        // storing the language did not replace the pipe.
        QVERIFY(QFileInfo(file).isFile() == false); // the pipe was left alone

        QVERIFY(QFile::remove(file));
        // QSettings also falls back to this organization-wide file, so it has to meet the same
        // limit; it is one byte over.
        QVERIFY(writeBytes(folder + QStringLiteral("/Nordal.conf"),
                           QByteArray(int(SettingsFileLimit) + 1, '#')));
        QVERIFY(settingsStoreProblem().endsWith(
            QStringLiteral("Nordal.conf: larger than %1 bytes").arg(SettingsFileLimit)));
        QVERIFY(QFile::remove(folder + QStringLiteral("/Nordal.conf")));
        // The problem goes away with the file: each call looks at the files afresh.
        QCOMPARE(settingsStoreProblem(), QString());
#endif
    }
};

// Runs on QCoreApplication, so no display is needed. The moc output is included below because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestInputFile)
#include "tst_inputfile.moc"
