// zr740uv-cli read and write against the virtual radio at 9600 baud under
// the line conditions of linecases.h. The transfers of a table run at once,
// each with its own radio, so the table takes about as long as one transfer.

#include "image/memoryimage.h"
#include "io/datafile.h"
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

    // Runs every case at once, each against its own radio holding `own`; a
    // write writes `image`, read back with --verify when `verify`.
    void runTable(const QList<LineCase> &cases, const QByteArray &own = testRadioMemory(),
                  const MemoryImage &image = defaultWrite(), bool verify = false)
    {
        const QString file = m_dir.filePath("write.dat");
        QVERIFY(StoreFile(image, file).isEmpty());

        struct Row
        {
            LineCase line;
            std::unique_ptr<RadioProcess> radio;
            std::unique_ptr<CliProcess> cli;
            QString output;
        };
        std::vector<Row> rows;
        for (const LineCase &c : cases) {
            Row row{c, std::make_unique<RadioProcess>(own, c.radioArgs), nullptr, {}};
            QVERIFY2(row.radio->isRunning(), qPrintable(c.name));
            row.output = m_dir.filePath(QStringLiteral("read-%1.dat").arg(rows.size()));
            QStringList args =
                c.write ? QStringList{"write", "--port", row.radio->path(), file}
                        : QStringList{"read", "--port", row.radio->path(), "-o", row.output};
            if (c.write && verify)
                args << "--verify";
            row.cli = std::make_unique<CliProcess>(args);
            rows.push_back(std::move(row));
        }
        for (Row &row : rows) {
            const CliRun r = row.cli->wait(120000);
            const char *name = qPrintable(row.line.name + ": " + r.err);
            QVERIFY2(r.code == 0, name);
            if (const int restarts = int(r.err.count("Starting again")))
                qInfo("%s: completed after %d restart(s)", qPrintable(row.line.name), restarts);
            if (row.line.write) {
                if (verify)
                    QVERIFY2(r.err.contains("Writing completed and verified"), name);
                const QByteArray after = row.radio->stop();
                QVERIFY2(after.left(0xFC0) == image.bytes().left(0xFC0), name);
                QVERIFY2(after.mid(0xFC0) == own.mid(0xFC0), name);
            } else {
                QVERIFY2(readDataFile(row.output, Language::English).image ==
                             expectedAfterRead(own),
                         name);
            }
        }
    }

    static MemoryImage defaultWrite()
    {
        MemoryImage image;
        image.setByte(0xFC5, 0x11); // the calibration block differs too, and stays unsent
        return image;
    }

private slots:
    // Blocks that hold their own frame header, with stray bytes right behind
    // the answers (in their last piece): the read is exact, and a write
    // --verify to a radio that holds the file, with such bytes in its read
    // back, never reports a verify failure. Both at once.
    void blocksHoldingTheirHeader()
    {
        const QByteArray own = withOwnHeaders(testRadioMemory(), OwnHeaderOffsets);
        MemoryImage held;
        held.replace(own);
        // The read back begins at frame 66; 67 and 99 are its first and a middle block.
        const QList<LineCase> cases{
            {"read, stray-tail at frames 2,34, 8-byte pieces",
             {"--baud", "9600", "--chunk", "8", "--fault", "stray-tail", "--at-frame", "2,34"},
             false},
            {"write --verify, stray-tail in the read back, 8-byte pieces",
             {"--baud", "9600", "--chunk", "8", "--fault", "stray-tail", "--at-frame", "67,99"},
             true}};
        runTable(cases, own, held, true);
    }

    void readDeliveries() { runTable(deliveryCases(false)); }
    void writeDeliveries() { runTable(deliveryCases(true)); }
    // The write flag of each case picks the command, so one table can hold both reads and writes.
    void strayBytes() { runTable(strayCases()); }
};

QTEST_GUILESS_MAIN(TestCliLines)
#include "tst_clilines.moc"
