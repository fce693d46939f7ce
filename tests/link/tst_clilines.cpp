// zr740uv-cli read and write against the virtual radio at 9600 baud under
// every line condition of linecases.h. The transfers of a table run at once,
// each with its own radio, so the table takes about as long as one transfer.

#include "app/datafile.h"
#include "image/memoryimage.h"
#include "linecases.h"
#include "radioprocess.h"

#include <QTemporaryDir>
#include <QTest>

#include "clirun.h"

#include <memory>

using namespace zr;

class TestCliLines : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Two passes: the first starts a radio and a tool for every case, the second waits for them in
    // turn while the later ones go on running. A failed QVERIFY returns from this function only,
    // so a step added after a runTable() call would still run.
    void runTable(const QList<LineCase> &cases)
    {
        const QByteArray own = testRadioMemory();
        MemoryImage image;
        image.setByte(0xFC5, 0x11); // the calibration block differs too, and stays unsent
        const QString file = m_dir.filePath("write.dat");
        QVERIFY(StoreFile(image, file).isEmpty());

        struct Row
        {
            // Members are destroyed in reverse order, so the tool's process object goes before the
            // radio it talks to.
            LineCase line;
            std::unique_ptr<RadioProcess> radio;
            std::unique_ptr<CliProcess> cli;
            QString output;
        };
        std::vector<Row> rows;
        for (const LineCase &c : cases) {
            Row row{c, std::make_unique<RadioProcess>(own, c.radioArgs), nullptr, {}};
            QVERIFY2(row.radio->isRunning(), qPrintable(c.name));
            // The row is not in rows yet, so size() is its index: read-0.dat for the first, and no
            // two transfers share an output.
            row.output = m_dir.filePath(QStringLiteral("read-%1.dat").arg(rows.size()));
            row.cli = std::make_unique<CliProcess>(
                c.write ? QStringList{"write", "--port", row.radio->path(), file}
                        : QStringList{"read", "--port", row.radio->path(), "-o", row.output});
            rows.push_back(std::move(row));
        }
        for (Row &row : rows) {
            const CliRun r = row.cli->wait(120000);
            const char *name = qPrintable(row.line.name);
            QVERIFY2(r.code == 0, qPrintable(row.line.name + ": " + r.err));
            if (r.err.contains("Starting again"))
                qInfo("%s: completed after a restart", name);
            if (row.line.write) {
                const QByteArray after = row.radio->stop();
                // 0xFC0 is 63 blocks of 64 bytes. Below it the radio must hold the file's bytes,
                // from there on its own, so the 0x11 set at 0xFC5 must not arrive.
                QVERIFY2(after.left(0xFC0) == image.bytes().left(0xFC0), name);
                QVERIFY2(after.mid(0xFC0) == own.mid(0xFC0), name);
            } else {
                QVERIFY2(readDataFile(row.output, Language::English).image ==
                             expectedAfterRead(own),
                         name);
            }
        }
    }

private slots:
    void readDeliveries() { runTable(deliveryCases(false)); }
    void writeDeliveries() { runTable(deliveryCases(true)); }
    // The write flag of each case picks the command, so one table can hold both reads and writes.
    void strayBytes() { runTable(strayCases()); }
};

QTEST_GUILESS_MAIN(TestCliLines)
#include "tst_clilines.moc"
