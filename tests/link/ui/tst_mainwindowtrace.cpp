// The serial trace setting and the backup of a read, with the main window
// reading from the virtual radio.

#include "answeredwindow.h"
#include "app/backups.h"
#include "app/ui/MDIForm1.h"
#include "io/datafile.h"
#include "link/serialtrace.h"
#include "radioprocess.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace zr;

namespace {

class TestWindow : public AnsweredWindow
{
public:
protected:
    QMessageBox::StandardButton ask(QMessageBox::Icon, const QString &, const QString &,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton) override
    {
        // Cancel ends a failed transfer instead of starting it again; every other box is accepted
        // with Ok, so a read goes ahead unattended.
        return buttons.testFlag(QMessageBox::Retry) ? QMessageBox::Cancel : QMessageBox::Ok;
    }
};

QString readText(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened gives an empty text, which makes the contains() checks on the
    // log fail.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

/// The hex bytes of every line of `direction` ("RX" or "TX"), in order: a
/// cable may hand an answer over in several pieces, each its own entry.
QString tracedBytes(const QString &log, const QString &direction)
{
    // Matches a time, an optional direction, an offset, a colon and the hex bytes. The lazy second
    // group ends at the first run of three spaces, which keeps what follows the hex column out of
    // it.
    static const QRegularExpression line(
        QStringLiteral("^[0-9:. ]+ (RX|TX)? +\\d+: ([0-9A-F ]+?)   "));
    QStringList bytes;
    QString current;
    for (const QString &text : log.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = line.match(text);
        // Lines of another form, such as the header starting with "#", are passed over and leave
        // the current direction as it is.
        if (!m.hasMatch())
            continue;
        // A line without a direction continues the entry above it, so the last one seen stays in
        // force.
        if (!m.captured(1).isEmpty())
            current = m.captured(1);
        if (current == direction)
            bytes << m.captured(2).trimmed();
    }
    // Joined by single spaces, so a byte sequence is found even where it runs across two entries.
    return bytes.join(QLatin1Char(' '));
}

} // namespace

class TestMainWindowTrace : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QStandardPaths::setTestModeEnabled(true);
        // Set before the first window is made, so that the trace setting starts out unset and is
        // not kept in the user's own settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.filePath("s"));
        QCoreApplication::setOrganizationName(QStringLiteral("Nordal"));
        QCoreApplication::setApplicationName(QStringLiteral("ZR740 UV"));
        QDir(traceFolder()).removeRecursively();
        // Backups left by an earlier run would upset the exact count of two below.
        QDir(backupFolder()).removeRecursively();
    }

    void traceAndBackupOfARead()
    {
        const QByteArray memory = testRadioMemory();
        RadioProcess radio(memory);
        QVERIFY(radio.isRunning());
        {
            // The first window is destroyed at the end of this block. The second must therefore
            // find the trace setting in the store.
            TestWindow w;
            QAction *item = w.toolAction("miTrace");
            QVERIFY(item && item->isCheckable() && !item->isChecked());
            QVERIFY(!w.serialTraceOn());
            w.state().setSerialDevicePath(radio.path());
            w.dispatch("miRead"); // no trace while the item is off
            QCOMPARE(w.lastTracePath(), QString());
            item->trigger();
            QVERIFY(w.serialTraceOn() && item->isChecked());
        }

        TestWindow w; // the setting is kept for the next run
        QVERIFY(w.serialTraceOn());
        QVERIFY(w.toolAction("miTrace")->isChecked());
        w.state().setSerialDevicePath(radio.path());
        w.dispatch("miRead");
        QCOMPARE(w.image().bytes(), expectedAfterRead(memory));
        const QString trace = w.lastTracePath();
        QVERIFY(trace.startsWith(traceFolder() + QStringLiteral("/trace-")));
        const QString log = readText(trace);
        QVERIFY(log.contains(QStringLiteral("# read of rows 0-252 on %1").arg(radio.path())));
        QVERIFY(log.contains(QStringLiteral(" TX     0: 58 4F 4E 4C 49 4E 45 ")));
        // Searched in the joined bytes and not in the log itself, since an answer may arrive
        // split.
        QVERIFY(
            tracedBytes(log, QStringLiteral("RX")).contains(QStringLiteral("5A 52 37 34 30 44")));

        // Both complete reads were kept as backups, as read.
        const QStringList backups = QDir(backupFolder()).entryList({"read-*.dat"}, QDir::Files);
        // One file for each read: backups do not depend on the trace, which was off for the first
        // read and on for the second.
        QCOMPARE(backups.size(), 2);
        for (const QString &name : backups) {
            const OpenResult saved =
                readDataFile(QDir(backupFolder()).filePath(name), Language::English);
            QCOMPARE(saved.status, OpenResult::Ok);
            QCOMPARE(saved.image, expectedAfterRead(memory));
        }

        w.dispatch("miTrace");
        QVERIFY(!w.serialTraceOn());
        QVERIFY(!w.toolAction("miTrace")->isChecked());
    }
};

QTEST_MAIN(TestMainWindowTrace)
#include "tst_mainwindowtrace.moc"
