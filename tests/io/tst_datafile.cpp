/*
 * Checks how a memory image becomes a file and comes back. A stored file is a 16-byte header and
 * the image, run through EncodeData; reading undoes this and sorts failures into unreadable,
 * undecodable, wrong size and wrong tag. The larger part puts writeWholeFile to work on a real
 * file system: it returns an empty string on success and the error text otherwise, and the tests
 * then look at contents, folder entries, links and permission bits. Tests that touch the disk do
 * so in a temporary folder of their own, and those that change process-wide settings put them
 * back.
 */
#include "io/compressor.h"
#include "io/datafile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include "systemtexts.h"

#include <csignal>

#if defined(Q_OS_UNIX)
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace zr;

namespace {

// The same seed gives the same bytes, so a test can build an image twice and compare the two.
QByteArray randomBytes(int size, quint32 seed)
{
    QRandomGenerator rng(seed);
    QByteArray out(size, Qt::Uninitialized);
    for (char &c : out)
        c = char(rng.bounded(256));
    return out;
}

// Takes a copy and ends the program on failure, since a function that returns a value cannot use
// QVERIFY.
QByteArray encoded(QByteArray plain)
{
    if (!EncodeData(plain))
        qFatal("encoding failed");
    return plain;
}

// An empty result can mean an empty file or one that cannot be opened. The test that writes an
// empty file therefore checks the folder's entries as well.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// The destructor closes the file and so flushes it; the contents are in place when the function
// returns.
bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

MemoryImage randomImage(quint32 seed)
{
    MemoryImage image;
    image.replace(randomBytes(Region::ImageSize, seed));
    return image;
}

/// Every entry of `folder`, hidden ones included: a write leaves no
/// temporary file behind.
QStringList entries(const QString &folder)
{
    // QDir::System also brings in links whose target is missing, and sorting by name makes two
    // listings comparable.
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

#if defined(Q_OS_UNIX)

// Follows links, so for a link this is the mode of the file behind it. The mask 07777 keeps the
// set-id and sticky bits next to the rwx bits, and the -1 of a failed call equals no mode.
int modeOf(const QString &path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// lstat looks at the link itself, where stat would look at its target. A name that does not exist
// gives false.
bool isLink(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

/// Runs writeWholeFile as a user without rights on root's files: as
/// ourselves when we are not root, otherwise in a child that has become
/// nobody. Empty `skip` when it ran; the result is the error text.
QString writeWithoutRights(const QString &path, const QByteArray &bytes, QString *skip)
{
    if (::geteuid() != 0)
        return writeWholeFile(path, bytes);
    // The child has its own memory after the fork, so the error text has to come back through a
    // pipe, as UTF-8.
    int channel[2];
    if (::pipe(channel) != 0) {
        *skip = QStringLiteral("no pipe");
        return QString();
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        // The group goes first: once the user is no longer root, the process may not change its
        // group. _exit ends the child without the exit handlers and static destructors it has
        // inherited from the test program.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        const QByteArray error = writeWholeFile(path, bytes).toUtf8();
        const bool sent =
            ::write(channel[1], error.constData(), size_t(error.size())) == ssize_t(error.size());
        ::_exit(sent ? 0 : 3);
    }
    ::close(channel[1]);
    QByteArray error;
    char buffer[512];
    // The parent has closed its own writing end, so read returns 0 once the child has ended.
    // Reading comes before waitpid, because a child blocked on a full pipe would never exit. A
    // read interrupted by a signal is tried again.
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            break;
        error.append(buffer, got);
    }
    ::close(channel[0]);
    int status = 0;
    // A failed fork arrives here too: no process holds the writing end, so the loop above ended at
    // once. Exit code 2 means that the child could not change its user, 3 that it could not send
    // the text; either way the caller gets a reason to skip instead of a result.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        *skip = QStringLiteral("cannot run the write as another user");
        return QString();
    }
    return QString::fromUtf8(error);
}

/// Sets the process's file mode mask for one scope.
class UmaskScope
{
public:
    // umask sets the new mask and returns the old one, so one call does both. The mask belongs to
    // the whole process, and the destructor puts it back even when a failed check leaves the test
    // early.
    explicit UmaskScope(mode_t mask) : m_saved(::umask(mask)) {}
    ~UmaskScope() { ::umask(m_saved); }
    // A copy would restore the old mask a second time, at the end of its own life.
    UmaskScope(const UmaskScope &) = delete;
    UmaskScope &operator=(const UmaskScope &) = delete;

private:
    mode_t m_saved;
};

#endif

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
        // The first six bytes are TWQFEO in ASCII; ten filler bytes of 0xFF bring the header to
        // 16.
        QCOMPARE(plain.left(16),
                 QByteArray::fromHex("54 57 51 46 45 4F FF FF FF FF FF FF FF FF FF FF"));
        QCOMPARE(plain.mid(16), image.bytes());
        // The text lies at 0xC40 in the image, hence 16 bytes further on in the plain form.
        QCOMPARE(plain.mid(16 + 0xC40, 6), QByteArray("ZR740D"));
    }

    void defaultImageRoundTrip()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("default.dat");
        MemoryImage image;
        QCOMPARE(StoreFile(image, path), QString());
        const QByteArray stored = readAll(path);
        // The default image has to compress well: 4112 plain bytes must come to less than 1000.
        QVERIFY(stored.size() < 1000);
        QByteArray plain = stored;
        QVERIFY(DecodeData(plain));
        QCOMPARE(plain, plainForm(image));

        const OpenResult result = readDataFile(path, Language::English);
        QCOMPARE(result.status, OpenResult::Ok);
        QCOMPARE(result.message, QString());
        QCOMPARE(result.image, image.bytes());
        image.replace(result.image);
        image.takeBaseline();
        QVERIFY(!image.isModified());
    }

    void incompressibleStoredPlain()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("noise.dat");
        const MemoryImage image = randomImage(4096);
        QCOMPARE(StoreFile(image, path), QString());
        // No pass pays on random bytes, so the file is the plain form followed by a pass count of
        // 0, 4113 bytes in all.
        QCOMPARE(readAll(path), plainForm(image) + QByteArray(1, '\0'));
        const OpenResult result = readDataFile(path, Language::English);
        QCOMPARE(result.status, OpenResult::Ok);
        QCOMPARE(result.image, image.bytes());
    }

    void fillerBytesIgnored()
    {
        const MemoryImage image = randomImage(6);
        QByteArray plain = plainForm(image);
        // Bytes 6 to 15 lie between the tag and the image. The reader has to accept other values
        // there than the 0xFF that plainForm writes.
        for (int i = 6; i < 16; ++i)
            plain[i] = char(i);
        const OpenResult result = decodeDataFile(encoded(plain), Language::English);
        QCOMPARE(result.status, OpenResult::Ok);
        QCOMPARE(result.image, image.bytes());
    }

    void refused_data()
    {
        QTest::addColumn<QByteArray>("stored");
        // Language and status travel through the table as int; 0 goes with the English texts and 1
        // with the Chinese ones.
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // The title tells the two stages apart: Error when the data cannot be decoded, ZR740 UV
        // when it decodes but has the wrong size or tag.
        QTest::addColumn<QString>("title");

        const QByteArray plain = plainForm(MemoryImage());
        // One pass whose size f of 0xFFFF lies far beyond the eight bytes that are there.
        const QByteArray damaged = QByteArray::fromHex("00 00 FF FF 00 00 01 40 01");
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
        // A pass count of 0 makes this decode to the image alone, which is 16 bytes short for want
        // of the header.
        QTest::newRow("raw image") << MemoryImage().bytes() + QByteArray(1, '\0') << 0
                                   << int(OpenResult::BadSize) << "Invalid File size!"
                                   << "ZR740 UV";
        QByteArray foreign = plain;
        // Only the last of the six tag bytes differs, so a check of fewer bytes would let this
        // through.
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
        // A refused file hands out no bytes, not even when it was decoded before the size or the
        // tag failed.
        QVERIFY(result.image.isEmpty());
    }

    void truncatedFileRefused_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("default image") << encoded(plainForm(MemoryImage()));
        QTest::newRow("all 0xFF") << encoded(QByteArray(16, char(0xFF)).replace(0, 6, DataFileTag) +
                                             QByteArray(4096, char(0xFF)));
        QTest::newRow("incompressible") << encoded(plainForm(randomImage(4096)));
    }
    void truncatedFileRefused()
    {
        QFETCH(QByteArray, stored);
        // The whole form has to open first, so that the refusal below is due to the missing byte
        // alone.
        QCOMPARE(decodeDataFile(stored, Language::English).status, OpenResult::Ok);
        // The byte cut off is the pass count, and the data byte before it is now read in its
        // place. Decoding may fail on that, or, if that byte is 0, give a plain form one byte
        // short; hence the two statuses allowed below.
        stored.chop(1);
        const OpenResult result = decodeDataFile(stored, Language::English);
        QVERIFY(result.status == OpenResult::DecodeError || result.status == OpenResult::BadSize);
        QVERIFY(!result.message.isEmpty());
    }

    void unreadableIsSilent_data()
    {
        // An empty file counts as unreadable, like a missing one: message stays empty and the
        // reason is found only in readError.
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
        QCOMPARE(result.status, OpenResult::Unreadable);
        QCOMPARE(result.message, QString());
        QVERIFY(!result.readError.isEmpty());
    }

    void hugeFileRefused()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("huge.dat");
        // The last byte is 0 and asks for no pass, so it is the size that gets this refused. The
        // status is DecodeError and not BadSize, which is for data that could be decoded.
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
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.dat"});
    }

    void saveIntoRegularFileFails()
    {
        QTemporaryDir dir;
        const QString parent = dir.filePath("plain");
        QVERIFY(writeAll(parent, "not a folder"));
        // The path leads through a regular file, so no folder can be entered there; the file in
        // the way must keep its contents.
        const QString error = StoreFile(MemoryImage(), parent + "/a.dat");
        QVERIFY(!error.isEmpty());
        QCOMPARE(readAll(parent), QByteArray("not a folder"));
    }

    void wholeFileWritten_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("replace");
        QTest::newRow("new file") << randomBytes(4113, 1) << false;
        QTest::newRow("replaced file") << randomBytes(4113, 2) << true;
        QTest::newRow("empty") << QByteArray() << true;
        // 3 << 20 is 3145728 bytes, far beyond the 4113 of a stored image, so the write is also
        // tested on a size that no data file here has.
        QTest::newRow("large") << randomBytes(3 << 20, 3) << true;
    }
    void wholeFileWritten()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, replace);
        QTemporaryDir dir;
        const QString path = dir.filePath("a.dat");
        // The 10000 old bytes outnumber the 4113 new ones, so a tail left over from the old file
        // would show.
        if (replace)
            QVERIFY(writeAll(path, QByteArray(10000, 'x')));
        QCOMPARE(writeWholeFile(path, bytes), QString());
        QCOMPARE(readAll(path), bytes);
        QCOMPARE(entries(dir.path()), QStringList{"a.dat"});
    }

#if defined(Q_OS_UNIX)
    // A name as long as a name may be is written; it is replaced while a
    // temporary name beside it still fits (248 bytes, the temporary file's
    // suffix is 7), and otherwise refused with the old file kept whole.
    void longestNameWritten_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("replaced");
        // What counts is encoded bytes, not characters: 244 + 4 = 248, 122 * 2 + 4 = 248 and 81 *
        // 3 + 4 = 247 leave room for the suffix, since 248 + 7 = 255. With 245 + 4 = 249 the
        // temporary name would need 256.
        QTest::newRow("248 ASCII") << QString(244, u'n') + ".dat" << true;
        QTest::newRow("122 two-byte characters") << QString(122, QChar(0xE9)) + ".dat" << true;
        QTest::newRow("81 three-byte characters") << QString(81, QChar(0x4E2D)) + ".dat" << true;
        QTest::newRow("249 ASCII") << QString(245, u'n') + ".dat" << false;
        QTest::newRow("255 ASCII") << QString(251, u'n') + ".dat" << false;
        QTest::newRow("125 two-byte characters") << QString(125, QChar(0xE9)) + ".dat" << false;
        QTest::newRow("83 three-byte characters") << QString(83, QChar(0x4E2D)) + ".dat" << false;
    }
    void longestNameWritten()
    {
        QFETCH(QString, name);
        QFETCH(bool, replaced);
        QVERIFY(QFile::encodeName(name).size() <= 255);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        // Nothing is there to be replaced yet, so the first write has to succeed at each of these
        // lengths, even where the second is refused.
        QCOMPARE(writeWholeFile(path, "first"), QString());
        QCOMPARE(writeWholeFile(path, "second"),
                 replaced ? QString() : QStringLiteral("File name too long"));
        QCOMPARE(readAll(path), replaced ? QByteArray("second") : QByteArray("first"));
        QCOMPARE(entries(dir.path()), QStringList{name});
    }
#endif

    void failedSaveTellsWhy_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("message");
#if defined(Q_OS_WIN)
        // Windows has no word for a file in the place of a folder, and no
        // links of the kind the file system follows.
        QTest::newRow("no such folder") << "missing/a.dat" << noSuchFolderText();
        QTest::newRow("folder is a file") << "plain/a.dat" << noSuchFolderText();
        QTest::newRow("target is a folder") << "folder"
                                            << "Filename refers to a directory";
        QTest::newRow("empty name") << "" << noSuchFileText();
#else
        QTest::newRow("no such folder") << "missing/a.dat"
                                        << "No such file or directory";
        QTest::newRow("folder is a file") << "plain/a.dat"
                                          << "Not a directory";
        QTest::newRow("target is a folder") << "folder"
                                            << "Filename refers to a directory";
        QTest::newRow("target links to a folder") << "folder-link"
                                                  << "Filename refers to a directory";
        QTest::newRow("empty name") << ""
                                    << "No such file or directory";
#endif
    }
    void failedSaveTellsWhy()
    {
        QFETCH(QString, target);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QVERIFY(writeAll(dir.filePath("plain"), "not a folder"));
        QVERIFY(QDir(dir.path()).mkdir("folder"));
#if !defined(Q_OS_WIN)
        // The link stores the bare name, which is resolved from the folder the link lies in.
        QVERIFY(QFile::link("folder", dir.filePath("folder-link")));
#endif
        const QStringList before = entries(dir.path());
        // filePath would turn an empty name into the path of the temporary folder, and the test
        // would then be about a folder as target.
        const QString path = target.isEmpty() ? QString() : dir.filePath(target);
        QCOMPARE(writeWholeFile(path, "bytes"), message);
        // A failed write may leave no temporary file, neither beside the target nor inside the
        // folder that was named as target.
        QCOMPARE(entries(dir.path()), before);
        QVERIFY(entries(dir.filePath("folder")).isEmpty());
        QCOMPARE(readAll(dir.filePath("plain")), QByteArray("not a folder"));
    }

#if defined(Q_OS_UNIX)
    // A file we may not change is not replaced, although the folder would
    // let the rename through; a folder we may not write gets no file.
    void withoutRightsNothingChanges_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::addColumn<QString>("message");
        QTest::newRow("read-only file") << true << "Existing file %1 is not writable";
        QTest::newRow("read-only folder") << false << "Permission denied";
    }
    void withoutRightsNothingChanges()
    {
        QFETCH(bool, existing);
        QFETCH(QString, message);
        QTemporaryDir top;
        // Open to everyone, so that the other user reaches what is inside.
        QVERIFY(QFile::setPermissions(top.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                      QFile::ExeOwner | QFile::ReadOther |
                                                      QFile::ExeOther));
        const QString folder = top.filePath("f");
        QVERIFY(QDir().mkdir(folder));
        const QString path = folder + "/a.dat";
        if (existing) {
            QVERIFY(writeAll(path, "old"));
            QVERIFY(::chmod(QFile::encodeName(path).constData(), 0444) == 0);
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0777) == 0);
        } else {
            // Mode 0555 lets the other user enter and list the folder but not add a name to it.
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);
        }
        QString skip;
        const QString error = writeWithoutRights(path, "new", &skip);
        ::chmod(QFile::encodeName(folder).constData(), 0700);
        // QSKIP leaves the function, so the folder's mode has been put back before it.
        if (!skip.isEmpty())
            QSKIP(qPrintable(skip));
        // The message for an existing file contains its path, which is known only now; the other
        // text has no place for an argument.
        QCOMPARE(error, message.contains("%1") ? message.arg(path) : message);
        QCOMPARE(entries(folder), existing ? QStringList{"a.dat"} : QStringList());
        if (existing) {
            QCOMPARE(readAll(path), QByteArray("old"));
            QCOMPARE(modeOf(path), 0444);
        }
    }

    // A new file gets what the mask leaves of rw-rw-rw-; a replaced one keeps
    // its permission bits, all but set-id and sticky, which would otherwise
    // pass to a file now owned by whoever saved it.
    void permissions_data()
    {
        QTest::addColumn<int>("oldMode"); // -1: no old file
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("mode");
        // A new file gets 0666 less the bits of the mask: 022 leaves 0644, 077 leaves 0600 and 002
        // leaves 0664.
        QTest::newRow("new, mask 022") << -1 << 022 << 0644;
        QTest::newRow("new, mask 077") << -1 << 077 << 0600;
        QTest::newRow("new, mask 002") << -1 << 002 << 0664;
        QTest::newRow("0640 kept") << 0640 << 022 << 0640;
        QTest::newRow("0600 kept") << 0600 << 022 << 0600;
        // A new file would get 0600 under this mask, so 0666 shows that the old bits are carried
        // over without the mask being applied to them.
        QTest::newRow("0666 kept under mask 077") << 0666 << 077 << 0666;
        QTest::newRow("0755 kept") << 0755 << 022 << 0755;
        QTest::newRow("set-user-id dropped") << 04755 << 022 << 0755;
        QTest::newRow("sticky dropped") << 01644 << 022 << 0644;
    }
    void permissions()
    {
        QFETCH(int, oldMode);
        QFETCH(int, mask);
        QFETCH(int, mode);
        QTemporaryDir dir;
        const QString path = dir.filePath("a.dat");
        if (oldMode >= 0) {
            QVERIFY(writeAll(path, "old"));
            // chmod is not subject to the mask, so the old file has exactly oldMode. The mask
            // under test is set only afterwards and acts on the write alone.
            QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(oldMode)) == 0);
        }
        const UmaskScope scope{mode_t(mask)};
        QCOMPARE(writeWholeFile(path, "new"), QString());
        QCOMPARE(readAll(path), QByteArray("new"));
        QCOMPARE(modeOf(path), mode);
    }

    // A link is followed to its file, which is replaced; the link stays.
    void linkedFileReplaced_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("target"); // as the link names it
        QTest::addColumn<QString>("file");   // the file it reaches, in the test folder
        QTest::addColumn<bool>("exists");
        QTest::newRow("relative") << "l.dat"
                                  << "real.dat"
                                  << "real.dat" << true;
        QTest::newRow("into a subfolder") << "l.dat"
                                          << "sub/real.dat"
                                          << "sub/real.dat" << true;
        // The target is resolved from sub, where the link lies, and not from the current folder.
        QTest::newRow("from a subfolder") << "sub/l.dat"
                                          << "../real.dat"
                                          << "real.dat" << true;
        // The @ stands for the temporary folder, whose path does not exist yet when the rows are
        // built.
        QTest::newRow("absolute") << "l.dat"
                                  << "@/sub/real.dat"
                                  << "sub/real.dat" << true;
        // l2.dat is itself a link to real.dat, so two links have to be followed to reach the file.
        QTest::newRow("chain") << "l.dat"
                               << "l2.dat"
                               << "real.dat" << true;
        QTest::newRow("dangling: the file is made") << "l.dat"
                                                    << "new.dat"
                                                    << "new.dat" << false;
    }
    void linkedFileReplaced()
    {
        QFETCH(QString, link);
        QFETCH(QString, target);
        QFETCH(QString, file);
        QFETCH(bool, exists);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("sub"));
        // Both files exist in each row, so that a write to the wrong one shows up below. 0640 is
        // the mode that the replaced file has to keep.
        for (const char *name : {"real.dat", "sub/real.dat"}) {
            QVERIFY(writeAll(dir.filePath(name), "old"));
            QVERIFY(::chmod(QFile::encodeName(dir.filePath(name)).constData(), 0640) == 0);
        }
        QVERIFY(QFile::link("real.dat", dir.filePath("l2.dat")));
        target.replace("@", dir.path());
        QVERIFY(::symlink(QFile::encodeName(target).constData(),
                          QFile::encodeName(dir.filePath(link)).constData()) == 0);
        const QString linkTarget = QFile::symLinkTarget(dir.filePath(link));
        // Listed after the links are made. Where the link dangles, the one name that may be added
        // is the file the write creates.
        QStringList before = entries(dir.path()) + entries(dir.filePath("sub"));
        if (!exists)
            before << file;

        QCOMPARE(writeWholeFile(dir.filePath(link), "new"), QString());
        QVERIFY(isLink(dir.filePath(link)));
        QCOMPARE(QFile::symLinkTarget(dir.filePath(link)), linkTarget);
        QCOMPARE(readAll(dir.filePath(file)), QByteArray("new"));
        if (exists)
            QCOMPARE(modeOf(dir.filePath(file)), 0640);
        for (const char *name : {"real.dat", "sub/real.dat"})
            if (QLatin1String(name) != file)
                QCOMPARE(readAll(dir.filePath(name)), QByteArray("old"));
        QStringList after = entries(dir.path()) + entries(dir.filePath("sub"));
        // Two listings are joined and a name may have been appended, so only sorted lists can be
        // compared.
        before.sort();
        after.sort();
        QCOMPARE(after, before);
    }

    // Something in the folder at a name a temporary file could have is
    // neither followed nor removed.
    void takenTemporaryNameSkipped()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.dat");
        const QString victim = dir.filePath("victim");
        QVERIFY(writeAll(victim, "keep me"));
        // Built from the id of this process, which is also the writer's, because the write runs in
        // the same process.
        const QString taken =
            path + QStringLiteral(".%1.0.tmp").arg(QCoreApplication::applicationPid());
        // Opening this name for writing in the usual way would follow the link and overwrite
        // victim.
        QVERIFY(QFile::link(victim, taken));
        QCOMPARE(writeWholeFile(path, "new"), QString());
        QCOMPARE(readAll(path), QByteArray("new"));
        QCOMPARE(readAll(victim), QByteArray("keep me"));
        QVERIFY(isLink(taken));
        // The three are a.dat, victim and the link, so no further temporary file was left.
        QCOMPARE(entries(dir.path()).size(), 3);
    }
#endif

#if defined(Q_OS_WIN)
    void failedReplaceKeepsOldFile()
    {
        // Another program has the file open without letting it be replaced,
        // as Windows programs open files unless they say otherwise: the new
        // file cannot take its place, and the old one stays as it was.
        QTemporaryDir dir;
        const QString path = dir.filePath("a.dat");
        QCOMPARE(StoreFile(MemoryImage(), path), QString());
        const QByteArray before = readAll(path);
        QFile holder(path);
        QVERIFY(holder.open(QIODevice::ReadOnly));
        const QString error = StoreFile(randomImage(2), path);
        holder.close();
        QVERIFY(!error.isEmpty());
        QCOMPARE(readAll(path), before);
        QCOMPARE(entries(dir.path()), QStringList{"a.dat"});
        // Once it lets go, the file is replaced.
        QCOMPARE(StoreFile(randomImage(2), path), QString());
        // The image is built anew here and equals the saved one, because the seed is the same.
        QCOMPARE(readDataFile(path, Language::English).image, randomImage(2).bytes());
    }
#endif

#if defined(Q_OS_UNIX)
    void failedWriteKeepsOldFile()
    {
        // A file size limit makes the write itself fail, for root as well.
        QTemporaryDir dir;
        const QString path = dir.filePath("a.dat");
        const MemoryImage old;
        QCOMPARE(StoreFile(old, path), QString());
        const QByteArray before = readAll(path);
        QVERIFY(before.size() < 1024);

        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit small = saved;
        // Only the soft limit is lowered. A process may raise it again up to the hard limit
        // without special rights, which the restoring call below relies on.
        small.rlim_cur = 1024;
        // Writing past the limit raises SIGXFSZ, which ends the process by default. With the
        // signal ignored, the write returns an error instead, and that is the case to be tested.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        const QString error = StoreFile(randomImage(2), path); // 4113 bytes
        // Limit and handler are put back before the checks, because a failed check leaves the
        // function and later tests would then run under the limit.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);

        // Only a part of the text is looked for, without regard to case, so the words around it
        // may differ between systems.
        QVERIFY2(error.contains("too large", Qt::CaseInsensitive), qPrintable(error));
        QCOMPARE(readAll(path), before);
        QCOMPARE(entries(dir.path()), QStringList{"a.dat"});
    }
#endif
};

// A QCoreApplication is enough for these tests, so they run without a display. The include below
// brings in the code that moc generates, as the class is declared in a source file.
QTEST_GUILESS_MAIN(TestDataFile)
#include "tst_datafile.moc"
