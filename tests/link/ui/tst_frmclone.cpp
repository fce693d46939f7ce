/*
 * Drives frmClone, the transfer window, through complete, failed, cancelled and refused transfers,
 * and checks its message boxes, its results and the memory image around it. RadioProcess plays the
 * radio: it starts from given memory, takes fault options, offers a port path, and its stop()
 * yields the memory as the transfer left it. A typical test builds radio, image and window in that
 * order, goes through runTransfer, and then compares m_boxes with the expected texts. Answers to
 * Retry questions must be put into m_answers before the window runs, because the boxes are
 * answered from inside the transfer.
 */
#include "image/memoryimage.h"
#include "link/ui/frmClone.h"
#include "radioprocess.h"
#include "widgets/steppedprogressbar.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace zr;

namespace {

// One message box as the window asked for it. boxes() fills it by position, so the field order has
// to match the braces there.
struct ShownBox
{
    QMessageBox::Icon icon;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
};

} // namespace

// QTest::addColumn and QFETCH carry values through QVariant, which needs these enums registered as
// metatypes. The macro specialises a Qt template and therefore stands at global scope, outside the
// unnamed namespace.
Q_DECLARE_METATYPE(CloneDirection)
Q_DECLARE_METATYPE(Language)

class TestFrmClone : public QObject
{
    Q_OBJECT

    QList<ShownBox> m_boxes;
    // Replies used up from the front, one for each box that offers Retry. A test that leaves the
    // list empty thereby chooses Cancel at the first such box.
    QList<QMessageBox::StandardButton> m_answers;

    // The message boxes of a window, recorded in m_boxes and answered from
    // m_answers (Cancel when none is left).
    MessageBoxHandler boxes()
    {
        // The handler keeps `this`, so records and replies are shared by all windows of one test.
        // A box without a Retry button gets Ok and takes nothing from m_answers, so notices in
        // between do not shift the replies.
        return [this](const MessageBoxRequest &box) {
            m_boxes.append({box.icon, box.title, box.text, box.buttons});
            if (box.buttons.testFlag(QMessageBox::Retry))
                return m_answers.isEmpty() ? QMessageBox::Cancel : m_answers.takeFirst();
            return QMessageBox::Ok;
        };
    }

    // Runs the window as a caller does: TransferDatas, then modal until it
    // closes. Returns whether the port opened.
    bool runTransfer(frmClone &clone)
    {
        // Has to come before TransferDatas, which already shows a box when the port does not open.
        clone.setMessageBoxes(boxes());
        if (!clone.TransferDatas())
            return false;
        // Asks a stalled window to close after 30 seconds, so that exec() is not left waiting for
        // ever. With the window as context object, the timer does not fire once the window is
        // destroyed.
        QTimer::singleShot(30000, &clone, [&clone] { clone.done(QDialog::Rejected); });
        clone.exec();
        return true;
    }

private slots:
    // Qt Test calls this before each test function and again before each data row, so box counts
    // start from zero in every row.
    void init()
    {
        m_boxes.clear();
        m_answers.clear();
    }

    // A read has two stages: the window collects the bytes in receivedBytes(), and the caller puts
    // them into the image with applyRadioRead. Both are checked, with the image compared before
    // and after the second.
    void fullRead()
    {
        const QByteArray radioMemory = testRadioMemory();
        RadioProcess radio(radioMemory);
        QVERIFY(radio.isRunning());
        MemoryImage image;
        frmClone clone(image, TransferRequest::FullRead, Language::English, radio.path());
        QVERIFY(runTransfer(clone));

        QVERIFY(clone.isComplete());
        QCOMPARE(clone.receivedBytes(), radioMemory);
        QCOMPARE(clone.findChild<QLabel *>("lblStatus")->text(),
                 QStringLiteral("Now Reading !   100.00%"));
        // The bar counts hundredths of a percent, so 10000 goes with the 100.00% in the label.
        QCOMPARE(clone.findChild<SteppedProgressBar *>("prgTransfer")->value(), 10000);
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes[0].icon, QMessageBox::Information);
        QCOMPARE(m_boxes[0].title, QStringLiteral("ZR740 UV"));
        QCOMPARE(m_boxes[0].text, QStringLiteral("Reading completed!"));

        // The image changes only when the caller commits the complete read.
        QCOMPARE(image.bytes(), MemoryImage().bytes());
        applyRadioRead(image, clone.firstAddress(), clone.receivedBytes());
        QCOMPARE(image.bytes(), expectedAfterRead(radioMemory));
        // The bytes have just changed, yet a committed read does not count as an edit by the user.
        QVERIFY(!image.isModified());
        QCOMPARE(image.bandLimits().lower[0], 136);
        QCOMPARE(image.bandLimits().upper[1], 470);
    }

    // A full write covers 0x000-0xFBF. The last block, 0xFC0-0xFFF, must come out of it with the
    // radio's own bytes.
    void fullWrite()
    {
        const QByteArray own = testRadioMemory();
        RadioProcess radio(own);
        QVERIFY(radio.isRunning());
        MemoryImage image;
        // A changed byte inside block 4 (0x100-0x13F), so the data sent is not simply that of a
        // fresh image.
        image.setByte(0x123, 0x42);
        frmClone clone(image, TransferRequest::FullWrite, Language::English, radio.path());
        QVERIFY(runTransfer(clone));

        QVERIFY(clone.isComplete());
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes[0].text, QStringLiteral("Writing completed!"));
        // Taken after the window has finished: stop() ends the radio and returns its final memory.
        const QByteArray after = radio.stop();
        QCOMPARE(after.left(0xFC0), image.bytes().left(0xFC0));
        QCOMPARE(after.mid(0xFC0), own.mid(0xFC0));
    }

    void writeReadBackInTheSameBar_data()
    {
        QTest::addColumn<QStringList>("fault");
        QTest::addColumn<bool>("landed");
        QTest::newRow("every block kept") << QStringList{} << true;
        // Frame 1 is the handshake and block 0 travels in frame 2, so block n is frame n + 2.
        // Frame 12 carries block 10, at 10 * 64 = 0x280, the address in the expected warning.
        QTest::newRow("block 10 kept old bytes")
            << QStringList{"--fault", "keep", "--at-frame", "12"} << false;
    }
    void writeReadBackInTheSameBar()
    {
        QFETCH(QStringList, fault);
        QFETCH(bool, landed);
        RadioProcess radio(testRadioMemory(), fault);
        QVERIFY(radio.isRunning());
        MemoryImage image;
        frmClone clone(image, TransferRequest::FullWrite, Language::English, radio.path());
        // Turns on the verifying pass after the write. The empty argument gives no place names,
        // which is why a failure is reported by address.
        clone.setReadBack({});
        // The bar as each frame goes out: the write fills its first half.
        auto *bar = clone.findChild<SteppedProgressBar *>("prgTransfer");
        auto *label = clone.findChild<QLabel *>("lblStatus");
        // Stays -1 until the first frame sent under the read-back label. The range check further
        // down therefore also fails if that label never appears.
        int atReadBack = -1;
        connect(&clone, &frmClone::frameSent, this, [&](const QByteArray &frame) {
            if (atReadBack < 0 && label->text().startsWith("Reading back to verify!"))
                atReadBack = bar->value();
            Q_UNUSED(frame);
        });
        QVERIFY(runTransfer(clone));
        // The two results differ on purpose: outcome() speaks of the write alone, while
        // isComplete() also demands that the read-back matched. With block 10 kept, the first is
        // good and the second is false.
        QCOMPARE(clone.isComplete(), landed);
        QVERIFY(clone.outcome().completed()); // the write itself went through
        // 5000 is the half of the bar that belongs to the write. The 200 units above it, 2% of the
        // bar, leave room for the first steps of the read-back.
        QVERIFY2(atReadBack >= 5000 && atReadBack < 5200, qPrintable(QString::number(atReadBack)));
        QCOMPARE(bar->value(), 10000);
        QCOMPARE(label->text(), QStringLiteral("Reading back to verify!   100.00%"));
        QCOMPARE(m_boxes.size(), 1);
        if (landed) {
            QCOMPARE(m_boxes[0].icon, QMessageBox::Information);
            QCOMPARE(m_boxes[0].text, QStringLiteral("Writing completed and verified: the radio "
                                                     "holds every block as written."));
        } else {
            QCOMPARE(m_boxes[0].icon, QMessageBox::Warning);
            // Named by address when the caller names no places.
            QCOMPARE(m_boxes[0].text,
                     QStringLiteral("Verify failed: the radio did not keep what was written to "
                                    "0x280-0x2BF.\nThe radio now holds part of the new data and "
                                    "must be written again before it is used."));
            // The block is listed by its start address, 0x280, not by its number 10.
            QCOMPARE(clone.verifiedOutcome().blocksNotLanded, QList<int>{0x280});
        }
    }

    void faults_data()
    {
        // `texts` holds the boxes of a row in the order they must appear. No row prepares an
        // answer, so a Retry question is answered with Cancel.
        QTest::addColumn<CloneDirection>("direction");
        QTest::addColumn<QStringList>("radioArgs");
        QTest::addColumn<QStringList>("texts");

        const QString retry = QStringLiteral("Check Connection. Retry or Cancel?");
        const QString model = QStringLiteral("Model error!");
        QTest::addRow("read: silent at block 3")
            << CloneDirection::Read << QStringList{"--fault", "silent", "--at-frame", "5"}
            << QStringList{retry};
        // The refusal appears three times and no line about the radio's contents follows, since no
        // block was sent.
        QTest::addRow("write: another model")
            << CloneDirection::Write << QStringList{"--model", "QQ123X"}
            << QStringList{model, model, model};
        // After Cancel a failed write says what it left in the radio.
        QTest::addRow("write: dead at block 5")
            << CloneDirection::Write << QStringList{"--fault", "dead", "--at-frame", "7"}
            << QStringList{retry, "The radio now holds part of the new data and must be written "
                                  "again before it is used."};
        // Frame 1 is the handshake, so no block has gone out and the closing text differs from the
        // row above, where blocks 0 to 4 were sent before the radio died in frame 7.
        QTest::addRow("write: dead from the handshake")
            << CloneDirection::Write << QStringList{"--fault", "dead", "--at-frame", "1"}
            << QStringList{retry, "Nothing was written to the radio."};
        // The radio drops the line at block 6: said at once, no Retry/Cancel.
        const QString lost = "Transfer stopped: the radio's cable was disconnected.";
        QTest::addRow("read: hang-up at block 6")
            << CloneDirection::Read << QStringList{"--fault", "hangup", "--at-frame", "8"}
            << QStringList{lost};
        QTest::addRow("write: hang-up at block 6")
            << CloneDirection::Write << QStringList{"--fault", "hangup", "--at-frame", "8"}
            << QStringList{lost, "The radio now holds part of the new data and must be written "
                                 "again before it is used."};
    }
    void faults()
    {
        QFETCH(CloneDirection, direction);
        QFETCH(QStringList, radioArgs);
        QFETCH(QStringList, texts);

        const QByteArray own = testRadioMemory();
        RadioProcess radio(own, radioArgs);
        QVERIFY(radio.isRunning());
        MemoryImage image;
        const QByteArray before = image.bytes();
        frmClone clone(image,
                       direction == CloneDirection::Read ? TransferRequest::FullRead
                                                         : TransferRequest::FullWrite,
                       Language::English, radio.path());
        QVERIFY(runTransfer(clone));

        QVERIFY(!clone.isComplete());
        QStringList shown;
        // The whole sequence is compared, so a missing, extra or swapped box fails. QCOMPARE
        // leaves the function on a mismatch, which keeps m_boxes[0] below within range.
        for (const auto &b : m_boxes)
            shown.append(b.text);
        QCOMPARE(shown, texts);
        QCOMPARE(m_boxes[0].icon, QMessageBox::Critical);
        // Holds for both directions: a failed read hands nothing to the image, and a write only
        // reads from it.
        QCOMPARE(image.bytes(), before);
        QVERIFY(!image.isModified());
        // Picks out the row with the wrong model by its text. Its memory can be compared whole,
        // whereas the other failed writes may have left new blocks behind.
        if (direction == CloneDirection::Write && texts.first().startsWith("Model")) {
            QCOMPARE(m_boxes[0].title, QStringLiteral("Warning"));
            QCOMPARE(radio.stop(), own); // no block was sent
        }
    }

    void extraBytes_data()
    {
        QTest::addColumn<QStringList>("radioArgs");
        QTest::addColumn<int>("dataStep");
        QTest::addRow("full read, unpaced")
            << QStringList{"--fault", "extra", "--at-frame", "20"} << 0;
        QTest::addRow("calibration block at 9600 baud")
            << QStringList{"--fault", "extra", "--at-frame", "2", "--baud", "9600"} << 252;
    }
    void extraBytes()
    {
        // Stray bytes before an answer: which 68 of the bytes are the answer
        // cannot be told, so the frame fails; Retry reads it again, exactly.
        QFETCH(QStringList, radioArgs);
        // Chooses the request as well as the expected bytes. Steps count 16 bytes: 252 * 16 = 4032
        // = 0xFC0, so mid() leaves the last 64 bytes, and step 0 leaves the whole memory.
        QFETCH(int, dataStep);
        const QByteArray radioMemory = testRadioMemory();
        RadioProcess radio(radioMemory, radioArgs);
        QVERIFY(radio.isRunning());
        MemoryImage image;
        frmClone clone(image,
                       dataStep == 0 ? TransferRequest::FullRead : TransferRequest::CalibrationRead,
                       Language::English, radio.path());
        // A single Retry: if the second attempt failed too, the next question would get Cancel and
        // the read would not be complete.
        m_answers = {QMessageBox::Retry};
        QVERIFY(runTransfer(clone));
        QVERIFY(clone.isComplete());
        QCOMPARE(clone.receivedBytes(), radioMemory.mid(dataStep * 16));
        QCOMPARE(m_boxes.size(), 2);
        QCOMPARE(m_boxes[0].text, QStringLiteral("Check Connection. Retry or Cancel?"));
        QCOMPARE(m_boxes[1].text, QStringLiteral("Reading completed!"));
    }

    void portCannotOpen()
    {
        MemoryImage image;
        frmClone clone(image, TransferRequest::FullRead, Language::English,
                       QStringLiteral("/nonexistent/ttyUSB9"));
        clone.setMessageBoxes(boxes());
        // Called directly instead of through runTransfer, because a window whose port did not open
        // must not be run with exec().
        QVERIFY(!clone.TransferDatas());
        QVERIFY(!clone.isVisible());
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes[0].icon, QMessageBox::Warning);
        QCOMPARE(m_boxes[0].title, QStringLiteral("ZR740 UV"));
        // Only the start is fixed, the port path as given; the reason after the colon is left
        // open.
        QVERIFY2(m_boxes[0].text.startsWith(QStringLiteral("/nonexistent/ttyUSB9: ")),
                 qPrintable(m_boxes[0].text));
    }

    void portInUse_data()
    {
        QTest::addColumn<Language>("lang");
        QTest::addColumn<QString>("text");
        QTest::addRow("English") << Language::English
                                 << "%1 is in use by another program. Close that program, then "
                                    "try again.";
        QTest::addRow("Chinese") << Language::Chinese
                                 << QStringLiteral("%1 正被其他程序使用。请关闭该程序后重试。");
    }
    void portInUse()
    {
        // Held by another program, also under another name: the window does
        // not open, the message says so and gives no permission hint.
        QFETCH(Language, lang);
        QFETCH(QString, text);
        RadioProcess radio(testRadioMemory(), {"--fault", "busy"});
        QVERIFY(radio.isRunning());
        QTemporaryDir dir;
        const QString link = dir.filePath("radio");
        QVERIFY(QFile::link(radio.path(), link));
        for (const QString &port : {radio.path(), link}) {
            // init() runs once per row, but this loop opens two windows, so the first window's box
            // has to be dropped here.
            m_boxes.clear();
            MemoryImage image;
            frmClone clone(image, TransferRequest::FullRead, lang, port);
            clone.setMessageBoxes(boxes());
            QVERIFY(!clone.TransferDatas());
            QVERIFY(!clone.isVisible());
            QCOMPARE(m_boxes.size(), 1);
            QCOMPARE(m_boxes[0].icon, QMessageBox::Warning);
            // The message names the port as the caller wrote it: for the second pass the link, not
            // the device behind it.
            QCOMPARE(m_boxes[0].text, text.arg(port));
        }
    }

    // Escape (or the close box) in the middle of a transfer: the window stays
    // until the frame in flight is answered and the end byte has gone out,
    // asks nothing, and offers nothing as read.
    void closingCancels_data()
    {
        QTest::addColumn<bool>("write");
        QTest::addRow("read") << false;
        QTest::addRow("write") << true;
    }
    void closingCancels()
    {
        QFETCH(bool, write);
        const QByteArray own = testRadioMemory();
        // The slow line and small pieces keep the transfer going well past the tenth frame, so
        // Escape arrives in the middle of it.
        RadioProcess radio(own, {"--baud", "9600", "--chunk", "8"});
        QVERIFY(radio.isRunning());
        MemoryImage image;
        image.setByte(0x123, 0x42);
        const QByteArray before = image.bytes();
        frmClone clone(image, write ? TransferRequest::FullWrite : TransferRequest::FullRead,
                       Language::English, radio.path());
        QList<QByteArray> frames;
        connect(&clone, &frmClone::frameSent, [&](const QByteArray &frame) {
            frames.append(frame);
            // The equality makes Escape go out once. It is sent from within frameSent, while the
            // answer to the tenth frame is still due.
            if (frames.size() == 10)
                QTest::keyClick(&clone, Qt::Key_Escape);
        });
        QVERIFY(runTransfer(clone));
        QVERIFY(!clone.isVisible());
        QCOMPARE(clone.outcome().result, TransferOutcome::Cancelled);
        QVERIFY(!clone.isComplete());
        QVERIFY(clone.receivedBytes().isEmpty());
        QCOMPARE(frames.last(), QByteArray("E"));
        // At most two more frames may follow the tenth, the end byte "E" included, so closing does
        // not let the transfer run on.
        QVERIFY(frames.size() <= 12);
        QStringList shown;
        for (const auto &b : m_boxes)
            shown.append(b.text);
        QCOMPARE(shown, write ? QStringList{"The radio now holds part of the new data and must "
                                            "be written again before it is used."}
                              : QStringList{});
        QCOMPARE(image.bytes(), before);
        // Compared for a read alone; a write stopped halfway has already changed the radio's
        // memory.
        if (!write)
            QCOMPARE(radio.stop(), own);
    }

    void retryAfterSilence()
    {
        // Retry after a silent block starts over and completes the read.
        const QByteArray radioMemory = testRadioMemory();
        // Frame 32 is block 30, so blocks 0 to 29, 1920 bytes, have arrived before the silence.
        RadioProcess radio(radioMemory, {"--fault", "silent", "--at-frame", "32"});
        QVERIFY(radio.isRunning());
        m_answers = {QMessageBox::Retry};
        MemoryImage image;
        frmClone clone(image, TransferRequest::FullRead, Language::English, radio.path());
        QVERIFY(runTransfer(clone));
        QVERIFY(clone.isComplete());
        // An exact match shows that the bytes of the first attempt were dropped and not left in
        // front of those of the second.
        QCOMPARE(clone.receivedBytes(), radioMemory);
        QCOMPARE(m_boxes.size(), 2);
        QCOMPARE(m_boxes[1].text, QStringLiteral("Reading completed!"));
    }
};

// Supplies main() with the application object the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestFrmClone)
#include "tst_frmclone.moc"
