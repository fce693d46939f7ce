// The serial trace of zr740uv-cli read/write --trace against the virtual radio.

#include "io/datafile.h"
#include "radioprocess.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace zr;

namespace {

// Returns the tool's exit code, or -1 if it did not start, ran longer than 30 s or crashed. In the
// first two cases err is left untouched.
int cli(const QStringList &args, QString *err = nullptr)
{
    QProcess p;
    p.start(QStringLiteral(ZR_BIN_DIR "/zr740uv-cli"), args);
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    if (err)
        *err = QString::fromUtf8(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// An unreadable file gives an empty list, so callers check the size before they index into it.
QStringList lines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The bytes of every TX or RX entry, joined.
QByteArray traced(const QStringList &log, const QString &direction)
{
    // A row starts either with clock time, elapsed time and direction, or with 24 blanks when it
    // continues the entry above. Lines starting with "#" match neither form and are skipped.
    static const QRegularExpression entry(
        QStringLiteral("^(?:\\d\\d:\\d\\d:\\d\\d\\.\\d{3} +\\d+\\.\\d{3} (TX|RX)| {24}) +\\d+: "
                       "((?:[0-9A-F]{2} )*[0-9A-F]{2})"));
    QByteArray bytes;
    QString current;
    for (const QString &line : log) {
        const QRegularExpressionMatch m = entry.match(line);
        if (!m.hasMatch())
            continue;
        // A continuation row has an empty first group and keeps the direction of the entry it
        // belongs to.
        if (!m.captured(1).isEmpty())
            current = m.captured(1);
        if (current == direction)
            bytes += QByteArray::fromHex(m.captured(2).toLatin1());
    }
    return bytes;
}

} // namespace

class TestCliTrace : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }

private slots:
    void readTrace()
    {
        const QByteArray memory = testRadioMemory();
        RadioProcess radio(memory);
        QVERIFY(radio.isRunning());
        QCOMPARE(
            cli({"read", "--port", radio.path(), "-o", path("r.dat"), "--trace", path("read.txt")}),
            0);
        const QStringList log = lines(path("read.txt"));
        // Also guards the fixed indexes below: a missing or short log fails here instead of being
        // read past its end.
        QVERIFY(log.size() > 100);
        QVERIFY(log[0].startsWith("# serial trace started "));
        QCOMPARE(log[1], QStringLiteral("# read of rows 0-252 on %1").arg(radio.path()));
        QVERIFY(log[2].contains(QRegularExpression(" TX +0: 58 4F 4E 4C 49 4E 45 +XONLINE$")));
        const QByteArray sent = traced(log, "TX");
        const QByteArray received = traced(log, "RX");
        QVERIFY(sent.startsWith("XONLINE"));
        QVERIFY(sent.endsWith("E"));
        // Everything the radio answered is in the log: its whole memory passes by.
        QVERIFY(received.contains(memory.mid(0, 64)));
        // 0xF80 is block 62, the last one below the calibration; with block 0 above, this checks
        // both ends of the transfer.
        QVERIFY(received.contains(memory.mid(0xF80, 64)));
        QVERIFY(received.size() >= 0xFC0);
    }

    void writeTrace()
    {
        RadioProcess radio(testRadioMemory());
        QVERIFY(radio.isRunning());
        QCOMPARE(cli({"new", "-o", path("w.dat")}), 0);
        QCOMPARE(
            cli({"write", path("w.dat"), "--port", radio.path(), "--trace", path("write.txt")}), 0);
        const QByteArray sent = traced(lines(path("write.txt")), "TX");
        const OpenResult file = readDataFile(path("w.dat"), Language::English);
        // "W", address 0x0000 and length 0x40, then the block's 64 bytes. The explicit size 4 is
        // needed because the address bytes are zero and would end a C string. The frame can be
        // found whole because traced() joins the rows.
        QVERIFY(sent.contains(QByteArray("W\x00\x00\x40", 4) + file.image.mid(0, 64)));
    }

    void unwritableTrace()
    {
        QString err;
        // The trace cannot be created, since its folder is missing; the tool must give up with
        // code 3 and leave no data file.
        QCOMPARE(cli({"read", "--port", "/dev/null", "-o", path("x.dat"), "--trace",
                      path("missing/t.txt")},
                     &err),
                 3);
        QVERIFY(err.contains("cannot write"));
        QVERIFY(!QFile::exists(path("x.dat")));
    }
};

QTEST_GUILESS_MAIN(TestCliTrace)
#include "tst_clitrace.moc"
