// Whole-image steps: undo puts back exactly the bytes a step changed, redo
// makes them again, and a step that later edits overlap no longer applies.

#include "image/imagehistory.h"

#include <QTest>

using namespace zr;

class TestImageHistory : public QObject
{
    Q_OBJECT

private slots:
    // record() gets the image before and after, and the step covers the bytes that differ: here
    // one near the start and the very last.
    void undoAndRedoRestoreTheStepsBytes()
    {
        MemoryImage image;
        ImageHistory history;
        QVERIFY(!history.canUndo());
        // The copy keeps its contents while the image is edited below.
        const QByteArray start = image.bytes();
        image.setByte(0x010, 0x12);
        image.setByte(0xFFF, 0x00);
        history.record(QStringLiteral("import"), start, image.bytes());
        const QByteArray imported = image.bytes();
        QCOMPARE(history.undoLabel(), QStringLiteral("import"));

        // An edit elsewhere stays through undo and redo.
        image.setByte(0x800, 0x41);
        QVERIFY(history.undo(image));
        QCOMPARE(image.byte(0x010), quint8(0xFF));
        QCOMPARE(image.byte(0xFFF), quint8(start.at(0xFFF)));
        QCOMPARE(image.byte(0x800), quint8(0x41));
        QVERIFY(!history.canUndo());
        QCOMPARE(history.redoLabel(), QStringLiteral("import"));
        QVERIFY(history.redo(image));
        QCOMPARE(image.byte(0x010), quint8(0x12));
        QCOMPARE(image.byte(0xFFF), quint8(0x00));
        // Takes back the edit made outside the step, so that the whole image can be compared with
        // the imported one.
        image.setByte(0x800, 0xFF);
        QCOMPARE(image.bytes(), imported);
    }

    void aStepOverlappedByLaterEditsDoesNotApply()
    {
        MemoryImage image;
        ImageHistory history;
        const QByteArray start = image.bytes();
        image.setByte(0x020, 0x01);
        history.record(QStringLiteral("import"), start, image.bytes());
        // The step left 0x01 here. Undo finds another value, returns false and writes nothing.
        image.setByte(0x020, 0x02);
        QVERIFY(!history.undoApplies(image));
        QVERIFY(!history.undo(image));
        QCOMPARE(image.byte(0x020), quint8(0x02));
        // Set back, the step applies again.
        image.setByte(0x020, 0x01);
        QVERIFY(history.undo(image));
        QCOMPARE(image.bytes(), start);
        // Redo has the same condition the other way round: it needs the byte as undo left it,
        // 0xFF, and refuses 0x03.
        image.setByte(0x020, 0x03);
        QVERIFY(!history.redo(image));
        QCOMPARE(image.byte(0x020), quint8(0x03));
    }

    void emptyStepsAreNotKeptAndNewStepsForgetRedo()
    {
        MemoryImage image;
        ImageHistory history;
        // Equal bytes before and after make no step.
        history.record(QStringLiteral("nothing"), image.bytes(), image.bytes());
        QVERIFY(!history.canUndo());
        QByteArray before = image.bytes();
        image.setByte(1, 1);
        history.record(QStringLiteral("a"), before, image.bytes());
        QVERIFY(history.undo(image));
        before = image.bytes();
        image.setByte(2, 2);
        // Step "a" has been undone and could be redone until this new step is recorded.
        history.record(QStringLiteral("b"), before, image.bytes());
        QVERIFY(!history.canRedo());
        // More steps than the history holds, so the oldest must go. Each one has to change byte 3,
        // as an empty step would not be kept; consecutive values of i always differ.
        for (int i = 0; i < ImageHistory::Depth + 5; ++i) {
            before = image.bytes();
            image.setByte(3, quint8(i));
            history.record(QStringLiteral("step %1").arg(i), before, image.bytes());
        }
        int undone = 0;
        while (history.undo(image))
            ++undone;
        QCOMPARE(undone, ImageHistory::Depth);
        // The loop above has undone every step, so what is left to forget is the redo side.
        history.clear();
        QVERIFY(!history.canUndo() && !history.canRedo());
    }
};

QTEST_GUILESS_MAIN(TestImageHistory)
#include "tst_imagehistory.moc"
