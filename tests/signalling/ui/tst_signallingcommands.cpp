/*
 * Checks that a command opens the expected dialog, whether dispatched by name or clicked in the
 * tree, and that a dialog's edit reaches the main window's image. TestWindow stands in for the
 * modal loop: it records the dialog's object name, lets the test's callback drive it and returns.
 * The tests can therefore inspect the outcome straight after dispatch() or the click.
 */
#include "app/ui/MDIForm1.h"
#include "app/ui/frmTreeView.h"

#include "dialogtest.h"

#include <QStandardPaths>
#include <QTreeWidget>

#include <functional>

using namespace zr;
using namespace zrtest;

namespace {

// The main window with its modal seam answered by the test.
class TestWindow : public MDIForm1
{
public:
    QStringList opened;
    std::function<void(QDialog &)> onOpen;

protected:
    // No event loop is started, so the result is whatever the dialog holds once the callback, if
    // set, has run.
    int execModal(QDialog &dialog) override
    {
        opened << dialog.objectName();
        if (onOpen)
            onOpen(dialog);
        return dialog.result();
    }
};

} // namespace

class TestSignallingCommands : public QObject
{
    Q_OBJECT

private slots:
    // Points the standard writable locations at test directories instead of the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void commandsOpenTheirDialogs_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("DTMF") << "miDTMF"
                              << "Item3"
                              << "frmDTMF";
        QTest::newRow("MSK") << "miMSK"
                             << "Item4"
                             << "frmMSK";
        QTest::newRow("5-tone") << "mi5Tone"
                                << "Item5"
                                << "frm5Tone";
        QTest::newRow("message") << "miMessage"
                                 << "Item8"
                                 << "frmEmbMsg";
    }
    void commandsOpenTheirDialogs()
    {
        QFETCH(QString, tool);
        QFETCH(QString, node);
        QFETCH(QString, dialog);
        TestWindow w;
        QVERIFY(w.commandNames().contains(tool));
        w.dispatch(tool);
        QCOMPARE(w.opened, QStringList{dialog});

        // The tree reaches the same command.
        QVERIFY(showActive(&w));
        auto *tree = w.treeView()->findChild<QTreeWidget *>();
        QVERIFY(tree);
        QTreeWidgetItem *item = w.treeView()->node(node);
        QVERIFY(item);
        // The click needs a point inside the viewport, so the item is scrolled into view before
        // its rectangle is taken.
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                          tree->visualItemRect(item).center());
        // The first entry is from dispatch(), the second from the click. The extra parentheses
        // keep the comma from splitting the macro's arguments.
        QCOMPARE(w.opened, (QStringList{dialog, dialog}));
    }

    void dialogEditsTheWindowsImage()
    {
        TestWindow w;
        w.onOpen = [](QDialog &dialog) {
            QVERIFY(showActive(&dialog));
            typeInto(child<QLineEdit>(&dialog, "txtMsg"), "HI");
            click(child<QPushButton>(&dialog, "cmdClose"));
        };
        w.dispatch("miMessage");
        QCOMPARE(w.image().read(0xC50, 3), hex("48 49 FF"));
    }
};

QTEST_MAIN(TestSignallingCommands)
#include "tst_signallingcommands.moc"
