// The transfer window (offscreen) against the virtual radio at 9600 baud
// under the line conditions of linecases.h: full reads and writes, and the
// calibration block on its own as the calibration dialog transfers it. The
// windows of a table run at once, each with its own radio, so the table
// takes about as long as one transfer.

#include "image/memoryimage.h"
#include "linecases.h"
#include "link/ui/frmAdvance.h"
#include "link/ui/frmClone.h"
#include "radioprocess.h"

#include <QEventLoop>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace zr;

class TestFrmCloneLines : public QObject
{
    Q_OBJECT

    // Runs every case at once in its own window; `calibration` transfers the
    // block 0xFC0-0xFFF alone (DataStep = ExitStep = 252).
    void runTable(const QList<LineCase> &cases, bool calibration)
    {
        const QByteArray own = testRadioMemory();
        MemoryImage image;
        image.setByte(0xFC5, 0x11);
        const int first = calibration ? 252 : 0;

        struct Row
        {
            LineCase line;
            std::unique_ptr<RadioProcess> radio;
            std::unique_ptr<frmClone> clone;
            QStringList boxes;
            bool done = false;
        };
        std::vector<std::unique_ptr<Row>> rows;
        int running = 0;
        QEventLoop loop;
        for (const LineCase &c : cases) {
            auto row = std::make_unique<Row>();
            row->line = c;
            row->radio = std::make_unique<RadioProcess>(own, c.radioArgs);
            QVERIFY2(row->radio->isRunning(), qPrintable(c.name));
            const TransferRequest request =
                calibration ? (c.write ? TransferRequest::CalibrationWrite
                                       : TransferRequest::CalibrationRead)
                            : (c.write ? TransferRequest::FullWrite : TransferRequest::FullRead);
            row->clone =
                std::make_unique<frmClone>(image, request, Language::English, row->radio->path());
            frmClone &clone = *row->clone;
            Row *r = row.get();
            // Stray bytes at a read's answer fail its frame: Retry reads again.
            clone.setMessageBoxes([r](const MessageBoxRequest &box) {
                r->boxes.append(box.text);
                return r->boxes.size() <= 2 ? QMessageBox::Retry : QMessageBox::Cancel;
            });
            connect(&clone, &QDialog::finished, &loop, [&loop, &running, r] {
                r->done = true;
                if (--running == 0)
                    loop.quit();
            });
            QVERIFY2(clone.TransferDatas(), qPrintable(c.name));
            clone.show();
            ++running;
            rows.push_back(std::move(row));
        }
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        loop.exec();

        for (const auto &row : rows) {
            const char *name = qPrintable(row->line.name);
            QVERIFY2(row->done, name);
            QVERIFY2(row->clone->isComplete(),
                     qPrintable(row->line.name + ": " + row->boxes.join(" | ")));
            QStringList boxes = row->boxes;
            QCOMPARE(boxes.takeLast(),
                     row->line.write ? "Writing completed!" : "Reading completed!");
            // A write's acknowledgements store nothing: stray bytes never fail it.
            if (row->line.write || !row->line.radioArgs.contains("--fault"))
                QVERIFY2(boxes.isEmpty(), name);
            for (const QString &box : std::as_const(boxes))
                QCOMPARE(box, "Check Connection. Retry or Cancel?");
            if (row->line.write) {
                const QByteArray after = row->radio->stop();
                if (calibration) {
                    QVERIFY2(after.mid(0xFC0) == image.bytes().mid(0xFC0), name);
                    QVERIFY2(after.left(0xFC0) == own.left(0xFC0), name);
                } else {
                    QVERIFY2(after.left(0xFC0) == image.bytes().left(0xFC0), name);
                    QVERIFY2(after.mid(0xFC0) == own.mid(0xFC0), name);
                }
            } else {
                QVERIFY2(row->clone->receivedBytes() == own.mid(first * 16), name);
            }
        }
    }

private slots:
    void readDeliveries() { runTable(deliveryCases(false), false); }
    void writeDeliveries() { runTable(deliveryCases(true), false); }
    // Takes no direction: each case says itself whether it reads or writes.
    void strayBytes() { runTable(strayCases(), false); }
    void calibrationReads() { runTable(calibrationCases(false), true); }
    void calibrationWrites() { runTable(calibrationCases(true), true); }

    void calibrationDialog_data()
    {
        QTest::addColumn<QStringList>("radioArgs");
        QTest::addRow("stray bytes before the block, 8-byte pieces") << QStringList{
            "--baud", "9600", "--chunk", "8", "--fault", "stray-before", "--at-frame", "2"};
        QTest::addRow("echo, 4-byte pieces")
            << QStringList{"--baud", "9600", "--chunk", "4", "--echo"};
    }
    void calibrationDialog()
    {
        // The dialog's own Read takes exactly the radio's block, so a later
        // Write cannot send a shifted one back.
        QFETCH(QStringList, radioArgs);
        const QByteArray own = testRadioMemory();
        RadioProcess radio(own, radioArgs);
        QVERIFY(radio.isRunning());
        QStringList boxes;
        MemoryImage image;
        frmAdvance d(image, Language::English, radio.path(), false);
        d.setMessageBoxes([&boxes](const MessageBoxRequest &box) {
            boxes.append(box.text);
            return QMessageBox::Retry;
        });
        d.show();
        QTest::mouseClick(d.findChild<QPushButton *>("CmdAnalog(0)"), Qt::LeftButton);
        // Stray bytes before the block fail it once; the retry takes it exactly.
        QCOMPARE(boxes.last(), QStringLiteral("Reading completed!"));
        QVERIFY(boxes.size() <= 2);
        QCOMPARE(image.read(0xFC0, 64), own.mid(0xFC0));
    }
};

QTEST_MAIN(TestFrmCloneLines)
#include "tst_frmclonelines.moc"
