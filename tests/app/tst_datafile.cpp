/*
 * Checks how a memory image becomes a data file and comes back. On the way out plainForm() puts a
 * 16-byte header before the 4096 image bytes, and StoreFile() writes the encoded result. On the
 * way in decodeDataFile() undoes the encoding and then checks the size and the tag, in that order,
 * and readDataFile() does the same starting from a path. Each refusal has its own status, message
 * and title. The file tests use a temporary folder of their own, so no test depends on another.
 */
#include "app/compressor.h"
#include "app/datafile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using namespace zr;

namespace {

// The fixed seed makes the bytes the same in each run, so a test that counts on them not being
// compressible gives a steady result.
QByteArray randomBytes(int size, quint32 seed)
{
    QRandomGenerator rng(seed);
    QByteArray out(size, Qt::Uninitialized);
    for (char &c : out)
        c = char(rng.bounded(256));
    return out;
}

QByteArray encoded(QByteArray plain)
{
    if (!EncodeData(plain))
        qFatal("encoding failed");
    return plain;
}

// A file that cannot be opened and an empty one both give an empty array.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // write() may only fill the buffer of the QFile; its destructor closes the file on return, so
    // the bytes are there for the next reader.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

MemoryImage randomImage(quint32 seed)
{
    MemoryImage image;
    image.replace(randomBytes(Region::ImageSize, seed));
    return image;
}

} // namespace

class TestDataFile : public QObject
{
    Q_OBJECT

private slots:
    void plainFormLayout()
    {
        const MemoryImage image;
        const QByteArray plain = plainForm(image);
        QCOMPARE(plain.size(), PlainFormSize);
        // Six tag bytes come first, then ten filler bytes of 0xFF that make up the 16-byte header.
        QCOMPARE(plain.left(16),
                 QByteArray::fromHex("54 57 51 46 45 4F FF FF FF FF FF FF FF FF FF FF"));
        QCOMPARE(plain.mid(16), image.bytes());
        // Image addresses shift by the header: what sits at 0xC40 in the image is at 16 + 0xC40
        // here.
        QCOMPARE(plain.mid(16 + 0xC40, 6), QByteArray("ZR740D"));
    }

    void defaultImageRoundTrip()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("default.dat");
        MemoryImage image;
        QCOMPARE(StoreFile(image, path), QString());
        const QByteArray stored = readAll(path);
        // The plain form has 4112 bytes, so a file below 1000 shows that the stored data really
        // was packed.
        QVERIFY(stored.size() < 1000);
        QByteArray plain = stored;
        QVERIFY(DecodeData(plain));
        QCOMPARE(plain, plainForm(image));

        const OpenResult result = readDataFile(path, Language::English);
        QCOMPARE(result.status, OpenResult::Ok);
        QCOMPARE(result.message, QString());
        QCOMPARE(result.image, image.bytes());
        image.replace(result.image);
        // The image counts as modified relative to its baseline, so the baseline is taken after
        // the loaded bytes are in place.
        image.takeBaseline();
        QVERIFY(!image.isModified());
    }

    void incompressibleStoredPlain()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("noise.dat");
        const MemoryImage image = randomImage(4096);
        QCOMPARE(StoreFile(image, path), QString());
        // No pass pays off on noise, so the file is the plain form and a pass count of 0: 4113
        // bytes.
        QCOMPARE(readAll(path), plainForm(image) + QByteArray(1, '\0'));
        const OpenResult result = readDataFile(path, Language::English);
        QCOMPARE(result.status, OpenResult::Ok);
        QCOMPARE(result.image, image.bytes());
    }

    void fillerBytesIgnored()
    {
        const MemoryImage image = randomImage(6);
        QByteArray plain = plainForm(image);
        // Bytes 6 to 15 are the filler. They are set to other values here, and reading must
        // neither refuse the file nor let them reach the image.
        for (int i = 6; i < 16; ++i)
            plain[i] = char(i);
        const OpenResult result = decodeDataFile(encoded(plain), Language::English);
        QCOMPARE(result.status, OpenResult::Ok);
        QCOMPARE(result.image, image.bytes());
    }

    void refused_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");

        const QByteArray plain = plainForm(MemoryImage());
        // The length field 00 00 FF claims 255 bytes, but the pass has 5 after it, so decoding
        // fails before size or tag is looked at.
        const QByteArray damaged = QByteArray::fromHex("00 00 FF FF 00 00 01 40 01");
        // Language 0 is English and 1 is Chinese. The message follows the language but the title
        // does not: it is "Error" when decoding fails and "ZR740 UV" for a wrong size or tag.
        QTest::newRow("undecodable")
            << damaged << 0 << int(OpenResult::DecodeError) << "Invalid File Type!"
            << "Error";
        QTest::newRow("undecodable zh")
            << damaged << 1 << int(OpenResult::DecodeError) << "文件类型错误！"
            << "Error";
        QTest::newRow("one byte short")
            << encoded(plain.left(4111)) << 0 << int(OpenResult::BadSize) << "Invalid File size!"
            << "ZR740 UV";
        QTest::newRow("one byte long zh")
            << encoded(plain + "x") << 1 << int(OpenResult::BadSize) << "文件大小错误！"
            << "ZR740 UV";
        // An image without its header decodes well, as its pass count is 0, but at 4096 bytes it
        // is 16 short.
        QTest::newRow("raw image") << MemoryImage().bytes() + QByteArray(1, '\0') << 0
                                   << int(OpenResult::BadSize) << "Invalid File size!"
                                   << "ZR740 UV";
        QByteArray foreign = plain;
        // Six bytes replace six, so the size stays right and only the tag can be the cause.
        foreign.replace(0, 6, "TWQFEX");
        QTest::newRow("foreign tag")
            << encoded(foreign) << 0 << int(OpenResult::BadTag) << "Invalid File Type!"
            << "ZR740 UV";
        QTest::newRow("foreign tag zh")
            << encoded(foreign) << 1 << int(OpenResult::BadTag) << "文件类型错误！"
            << "ZR740 UV";
        // Size comes before the tag.
        QTest::newRow("short and foreign")
            << encoded(foreign.left(100)) << 0 << int(OpenResult::BadSize) << "Invalid File size!"
            << "ZR740 UV";
    }
    void refused()
    {
        QFETCH(QByteArray, stored);
        QFETCH(int, language);
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(QString, title);
        const OpenResult result = decodeDataFile(stored, Language(language));
        QCOMPARE(int(result.status), status);
        QCOMPARE(result.message, message);
        QCOMPARE(result.title, title);
        // A refused file must not hand over any image bytes, even where decoding itself succeeded.
        QVERIFY(result.image.isEmpty());
    }

    void truncatedFileRefused_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("default image") << encoded(plainForm(MemoryImage()));
        // The header is built by hand here: 16 bytes of 0xFF with the tag written over the first
        // six.
        QTest::newRow("all 0xFF") << encoded(QByteArray(16, char(0xFF)).replace(0, 6, DataFileTag) +
                                             QByteArray(4096, char(0xFF)));
        QTest::newRow("incompressible") << encoded(plainForm(randomImage(4096)));
    }
    void truncatedFileRefused()
    {
        QFETCH(QByteArray, stored);
        QCOMPARE(decodeDataFile(stored, Language::English).status, OpenResult::Ok);
        // The byte lost is the pass count, so the last data byte is now read as the count.
        stored.chop(1);
        const OpenResult result = decodeDataFile(stored, Language::English);
        // Either status is right, depending on that byte: a count of 0 would leave plain data one
        // byte short, and any other makes the decoder try passes that are not there.
        QVERIFY(result.status == OpenResult::DecodeError || result.status == OpenResult::BadSize);
        QVERIFY(!result.message.isEmpty());
    }

    void unreadableIsSilent_data()
    {
        QTest::addColumn<bool>("create");
        QTest::newRow("empty") << true;
        QTest::newRow("missing") << false;
    }
    void unreadableIsSilent()
    {
        QFETCH(bool, create);
        QTemporaryDir dir;
        const QString path = dir.filePath("x.dat");
        if (create)
            QVERIFY(writeAll(path, QByteArray()));
        const OpenResult result = readDataFile(path, Language::English);
        // Both cases leave message empty and put the reason in readError, so a caller that shows
        // just message stays silent.
        QCOMPARE(result.status, OpenResult::Unreadable);
        QCOMPARE(result.message, QString());
        QVERIFY(!result.readError.isEmpty());
    }

    void hugeFileRefused()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("huge.dat");
        // The zeros end in a pass count of 0, so the file would pass for unpacked data. It is over
        // the decoder's limit and is reported as DecodeError, not as BadSize.
        QVERIFY(writeAll(path, QByteArray(MaxDecodedSize + 10, '\0')));
        const OpenResult result = readDataFile(path, Language::English);
        QCOMPARE(result.status, OpenResult::DecodeError);
        QCOMPARE(result.title, QStringLiteral("Error"));
    }

    void saveReplacesOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.dat");
        QVERIFY(writeAll(path, "old contents"));
        const MemoryImage image = randomImage(1);
        QCOMPARE(StoreFile(image, path), QString());
        QCOMPARE(readDataFile(path, Language::English).image, image.bytes());
        // With a.dat as the one file listed, the save has left no helper file beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.dat"});
    }

    void saveIntoRegularFileFails()
    {
        QTemporaryDir dir;
        const QString parent = dir.filePath("plain");
        QVERIFY(writeAll(parent, "not a folder"));
        // A path below a regular file cannot be opened whatever the permissions, so this fails for
        // root too.
        const QString error = StoreFile(MemoryImage(), parent + "/a.dat");
        QVERIFY(!error.isEmpty());
        QCOMPARE(readAll(parent), QByteArray("not a folder"));
    }

    void failedWriteKeepsOldFile()
    {
        // A file size limit makes the write itself fail, for root as well.
        QTemporaryDir dir;
        const QString path = dir.filePath("a.dat");
        const MemoryImage old;
        QCOMPARE(StoreFile(old, path), QString());
        const QByteArray before = readAll(path);
        // The old file has to fit under the 1024-byte limit set below while the new one does not.
        QVERIFY(before.size() < 1024);

        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit small = saved;
        // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft
        // one again afterwards.
        small.rlim_cur = 1024;
        // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
        // write fail with an error that StoreFile() can report, so this has to come before
        // setrlimit().
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        const QString error = StoreFile(randomImage(2), path); // 4113 bytes
        // The limit and the handler are put back before the checks, because a failed check returns
        // from the function at once and would leave them in force for what follows.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);

        QVERIFY2(error.contains("too large", Qt::CaseInsensitive), qPrintable(error));
        QCOMPARE(readAll(path), before);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.dat"});
    }
};

QTEST_GUILESS_MAIN(TestDataFile)
#include "tst_datafile.moc"
