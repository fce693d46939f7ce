// The settings commands of the main window: each opens its dialog over the
// current image, and the option features dialog lists the channels in use.

#include "app/ui/MDIForm1.h"
#include "app/ui/frmTreeView.h"
#include "image/codecs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <optional>

using namespace zr;

namespace {

// A channel grid that answers only which rows hold a receive frequency.
class FakeGrid : public QWidget, public ImageView
{
public:
    void RefreshChannel() override {}
    void SaveData() override {}
    bool hasUnstoredEdits() const override { return false; }
    // The result holds a value even when rows is empty, so an empty grid still gives an answer of
    // its own.
    std::optional<QList<int>> programmedChannels() const override { return rows; }

    QList<int> rows;
};

// The main window with its modal dialogs shown and driven by the test.
class TestShell : public MDIForm1
{
public:
    QStringList modals;
    std::function<void(QDialog &)> onModal;
    // Without a value the window has no channel grid at all; with one, even an empty list, it gets
    // a FakeGrid holding these rows.
    std::optional<QList<int>> gridRows;

protected:
    // The dialog is shown without an event loop of its own. onModal works it and must close it
    // before returning; if it does not, result() is still 0, which counts as rejected.
    int execModal(QDialog &dialog) override
    {
        modals << dialog.objectName();
        dialog.show();
        if (onModal)
            onModal(dialog);
        return dialog.result();
    }
    void createImageViews() override
    {
        // The real channel grid made while the window was built gives way to
        // the fake one, or to none at all.
        if (m_channel.view && !dynamic_cast<FakeGrid *>(m_channel.view))
            delete m_channel.sub.data();
        // This relies on the deletion above having cleared m_channel.view. A fake grid already in
        // place is kept when the method runs again.
        if (gridRows && !m_channel.view) {
            auto *grid = new FakeGrid;
            grid->rows = *gridRows;
            // The grid is passed twice because one object is both the widget and the ImageView.
            adoptImageView(m_channel, grid, grid);
        }
    }
};

void clickOk(QDialog &dialog, const char *name)
{
    // A real click runs the button's own handler, which accept() called from here would bypass.
    QTest::mouseClick(dialog.findChild<QPushButton *>(QString::fromLatin1(name)), Qt::LeftButton);
}

QStringList items(QComboBox *combo)
{
    QStringList list;
    for (int i = 0; i < combo->count(); ++i)
        list << combo->itemText(i);
    return list;
}

} // namespace

class TestSettingsCommands : public QObject
{
    Q_OBJECT

    QTemporaryDir m_settingsDir;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // Both formats and both scopes are redirected, so no lookup falls back to the settings of
        // whoever runs the test. This has to happen before the first window is built, as setPath()
        // does not affect QSettings objects that already exist.
        for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
            for (auto scope : {QSettings::UserScope, QSettings::SystemScope})
                QSettings::setPath(format, scope, m_settingsDir.path());
    }

    void commandsOpenTheirDialogs_data()
    {
        // Each row gives the command, the object name of the dialog it must open, the button that
        // confirms it, and the image byte to check with its value afterwards.
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("ok");
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("after");
        QTest::newRow("miCommonSet") << "miCommonSet"
                                     << "frmOptFeatures"
                                     << "Command1" << 0xC63 << 0x09;
        QTest::newRow("miKeySet") << "miKeySet"
                                  << "frmKeySet"
                                  << "cmdOK" << 0xC69 << 0x38;
        QTest::newRow("miStun") << "miStun"
                                << "frmStun"
                                << "Command1(0)" << 0xC62 << 0x5C;
    }
    void commandsOpenTheirDialogs()
    {
        QFETCH(QString, tool);
        QFETCH(QString, dialog);
        QFETCH(QString, ok);
        QFETCH(int, address);
        QFETCH(int, after);
        TestShell w;
        // One callback serves all three dialogs: a control the open dialog lacks is not found and
        // its step is skipped. Home picks the first entry of a list, End the last, and Space
        // toggles the check box.
        w.onModal = [&](QDialog &d) {
            if (auto *press = d.findChild<QComboBox *>("cboAssign"))
                QTest::keyClick(press, Qt::Key_Home);
            if (auto *squelch = d.findChild<QComboBox *>("cboSqLevel"))
                QTest::keyClick(squelch, Qt::Key_End);
            if (auto *tx = d.findChild<QCheckBox *>("chkTxStun"); tx && tool == "miStun")
                QTest::keyClick(tx, Qt::Key_Space);
            clickOk(d, ok.toLatin1());
        };
        w.dispatch(tool);
        QCOMPARE(w.modals, QStringList{dialog});
        QCOMPARE(w.image().byte(address), quint8(after));
        // The caption marks the change a dialog's OK made.
        QCOMPARE(w.isWindowModified(), w.image().isModified());
    }

    void treeItemsReachTheSameDialogs_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("Item2") << "Item2"
                               << "frmOptFeatures";
        QTest::newRow("Item6") << "Item6"
                               << "frmKeySet";
        QTest::newRow("Item10") << "Item10"
                                << "frmStun";
    }
    void treeItemsReachTheSameDialogs()
    {
        QFETCH(QString, key);
        QFETCH(QString, dialog);
        TestShell w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Each dialog is rejected at once, so the image must still be unmodified at the end.
        w.onModal = [](QDialog &d) { d.reject(); };
        auto *tree = w.treeView()->findChild<QTreeWidget *>();
        QTreeWidgetItem *item = w.treeView()->node(key);
        QVERIFY(tree && item);
        // An item outside the visible part has a rectangle outside the viewport, where the click
        // would miss it, so the tree is scrolled first.
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(item).center());
        QCOMPARE(w.modals, QStringList{dialog});
        QVERIFY(!w.image().isModified());
    }

    // Without a channel grid the list comes from the stored receive
    // frequencies; a loaded grid's own rows take precedence.
    void priorityListFromChannels()
    {
        for (bool withGrid : {false, true}) {
            TestShell w;
            if (withGrid)
                w.gridRows = QList<int>{2, 128};
            // Channels 3 and 7 are stored in both runs. With the grid the list must be None, 2,
            // 128, which shows that the grid's rows replace the stored channels and are not merged
            // with them.
            encodeFrequency(w.image(), 3, Side::Rx, QStringLiteral("145.00000"));
            encodeFrequency(w.image(), 7, Side::Rx, QStringLiteral("435.12500"));
            QStringList listed;
            w.onModal = [&listed](QDialog &d) {
                // The list is copied while the dialog is open, as the combo box may be gone once
                // dispatch() returns.
                listed = items(d.findChild<QComboBox *>("cboPri"));
                d.reject();
            };
            w.dispatch("miCommonSet");
            const QStringList expected =
                withGrid ? QStringList{"None", "2", "128"} : QStringList{"None", "3", "7"};
            QCOMPARE(listed, expected);
        }
    }
};

QTEST_MAIN(TestSettingsCommands)
#include "tst_settingscommands.moc"
