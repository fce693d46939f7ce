// What a screen reader finds: every window and dialog, opened as the program
// opens it and in both languages, walked through the accessible interfaces
// the program gives assistive tools. Each focusable control has a name, each
// table a name and only its shown columns; the channel grid reads a cell by
// its text, row and column, and tells of a move, an edit and an undo.

#include "answeredwindow.h"
#include "channels/ui/cellgridwindow.h"
#include "fleet/ui/frmFleet.h"
#include "highcontrast.h"
#include "image/memoryimage.h"
#include "io/datafile.h"
#include "radioprocess.h"
#include "screenshots.h"
#include "texts/textpairs.h"
#include "widgets/accessibletable.h"
#include "widgets/outlinestyle.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QRadioButton>
#include <QSet>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

using namespace zr;

namespace {

/// Every event sent to assistive tools while a test runs.
struct Heard
{
    QAccessible::Event type;
    QObject *object;
    int child;
    QString name;       ///< of the child (or object) the event names, when sent
    QString objectName; ///< of the object, when sent (it may be gone later)
    int value = 0;      ///< of a value change
};
QList<Heard> g_heard;

void hear(QAccessibleEvent *event)
{
    QString name;
    if (QAccessibleInterface *iface = event->accessibleInterface())
        name = iface->text(QAccessible::Name);
    Heard heard{event->type(), event->object(), event->child(), name,
                event->object() ? event->object()->objectName() : QString()};
    if (event->type() == QAccessible::ValueChanged)
        heard.value = static_cast<QAccessibleValueChangeEvent *>(event)->value().toInt();
    g_heard << heard;
}

/// What was heard of `type` on the object named `objectName`.
QList<Heard> heardOn(const QString &objectName, QAccessible::Event type)
{
    QList<Heard> found;
    for (const Heard &h : std::as_const(g_heard))
        if (h.type == type && h.objectName == objectName)
            found << h;
    return found;
}

bool hasBuddy(const QWidget *w)
{
    const auto labels = w->window()->findChildren<QLabel *>();
    for (const QLabel *label : labels)
        if (label->buddy() == w && !label->text().isEmpty())
            return true;
    return false;
}

/// The name a reader gives a control. A list or spin box without a set name
/// or a label is read by the value it shows, which names nothing.
QString controlName(QAccessibleInterface *iface)
{
    QWidget *w = qobject_cast<QWidget *>(iface->object());
    if (w && (qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w)) &&
        w->accessibleName().isEmpty() && !hasBuddy(w))
        return {};
    // The line of a typed list or of a spin box is the list's own.
    if (w && qobject_cast<QLineEdit *>(w) && w->parentWidget() &&
        (qobject_cast<QComboBox *>(w->parentWidget()) ||
         qobject_cast<QAbstractSpinBox *>(w->parentWidget())))
        return QStringLiteral("(its list's)");
    return iface->text(QAccessible::Name);
}

QString describe(QAccessibleInterface *iface)
{
    QObject *o = iface->object();
    return o ? QStringLiteral("%1 \"%2\"")
                   .arg(QString::fromLatin1(o->metaObject()->className()), o->objectName())
             : QStringLiteral("role %1").arg(int(iface->role()));
}

void checkTable(QAccessibleInterface *iface, const QString &where, QStringList &faults)
{
    QAccessibleTableInterface *table = iface->tableInterface();
    if (iface->text(QAccessible::Name).isEmpty())
        faults << where + QStringLiteral(": table without a name: ") + describe(iface);
    auto *view = qobject_cast<QTableView *>(iface->object());
    if (!view)
        return;
    QStringList shown;
    for (int c = 0; c < view->model()->columnCount(); ++c)
        if (!view->isColumnHidden(c) && view->columnWidth(c) > 0)
            shown << view->model()->headerData(c, Qt::Horizontal).toString();
    QStringList exposed;
    for (int c = 0; c < table->columnCount(); ++c)
        exposed << table->columnDescription(c);
    if (exposed != shown)
        faults << where + QStringLiteral(": %1 exposes columns [%2], shows [%3]")
                              .arg(describe(iface), exposed.join(u','), shown.join(u','));
    int rows = 0;
    for (int r = 0; r < view->model()->rowCount(); ++r)
        rows += view->isRowHidden(r) ? 0 : 1;
    if (table->rowCount() != rows)
        faults << where + QStringLiteral(": %1 exposes %2 rows, shows %3")
                              .arg(describe(iface))
                              .arg(table->rowCount())
                              .arg(rows);
}

void walk(QAccessibleInterface *iface, const QString &where, QStringList &faults, int depth = 0)
{
    if (!iface || !iface->isValid() || depth > 40)
        return;
    const QAccessible::State st = iface->state();
    if (st.invisible)
        return;
    if (iface->tableInterface()) {
        checkTable(iface, where, faults);
        return; // its cells are the table's; checked by the grid tests
    }
    if (st.focusable && controlName(iface).trimmed().isEmpty())
        faults << where + QStringLiteral(": focusable control without a name: ") + describe(iface);
    // A check box says what it stores (or does), beyond its caption.
    if (iface->role() == QAccessible::CheckBox && st.focusable &&
        (iface->text(QAccessible::Description).isEmpty() ||
         iface->text(QAccessible::Description) == iface->text(QAccessible::Name)))
        faults << where + QStringLiteral(": check box without a description: ") + describe(iface);
    for (int i = 0; i < iface->childCount(); ++i)
        walk(iface->child(i), where, faults, depth + 1);
}

QStringList faultsOf(QWidget *window, const QString &where)
{
    QStringList faults;
    walk(QAccessible::queryAccessibleInterface(window), where, faults);
    // A control with two labels is read by whichever comes first.
    QHash<QWidget *, QStringList> labels;
    for (const QLabel *label : window->findChildren<QLabel *>())
        if (label->buddy())
            labels[label->buddy()] << label->text();
    for (auto it = labels.cbegin(); it != labels.cend(); ++it)
        if (it.value().size() > 1)
            faults << where +
                          QStringLiteral(": %1 has the labels %2")
                              .arg(it.key()->objectName(), it.value().join(QStringLiteral(", ")));
    return faults;
}

/// Where Tab stops for `w`: the control itself, or for a button of a set of
/// option buttons the set (Tab stops on the one picked, arrows move in it).
QObject *tabStop(QWidget *w)
{
    auto *radio = qobject_cast<QRadioButton *>(w);
    return radio && radio->autoExclusive() ? radio->parent() : w;
}

QString nameOf(QWidget *w)
{
    if (!w)
        return QStringLiteral("nothing");
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
}

/// The controls Tab passes through, from the focus, with `modifiers`, until
/// the focus is back where it started; empty after a fault.
QList<QWidget *> tabRound(QWidget *window, Qt::KeyboardModifiers modifiers, int limit,
                          const QString &where, QStringList &faults)
{
    QWidget *start = QApplication::focusWidget();
    QList<QWidget *> round{start};
    for (int press = 0; press < limit; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
        QWidget *now = QApplication::focusWidget();
        if (now == start)
            return round;
        if (!now || now->window() != window) {
            faults << where +
                          QStringLiteral(": Tab from %1 left the window").arg(nameOf(round.last()));
            return {};
        }
        if (now != round.last())
            round << now; // else Tab moved inside the control (a table's cells)
    }
    faults << where + QStringLiteral(": %1 Tab presses from %2 never came back (last on %3)")
                          .arg(limit)
                          .arg(nameOf(start), nameOf(round.last()));
    return {};
}

/// Tab from the first control reaches every control and comes back to it;
/// Shift+Tab goes the same way backwards.
void checkTabOrder(QWidget *window, const QString &where, QStringList &faults)
{
    QList<QWidget *> controls;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->window() != window || !(w->focusPolicy() & Qt::TabFocus) ||
            !w->isVisibleTo(window) || !w->isEnabled() || w->focusProxy())
            continue;
        controls << w;
        if (auto *table = qobject_cast<QTableView *>(w); table && table->tabKeyNavigation())
            faults << where + QStringLiteral(": Tab stays in %1, its cells wrap round")
                                  .arg(nameOf(table));
    }
    if (controls.isEmpty())
        return;
    QApplication::setActiveWindow(window);
    if (!QApplication::focusWidget() || QApplication::focusWidget()->window() != window)
        controls.first()->setFocus(Qt::TabFocusReason);
    const int limit = 2 * int(controls.size()) + 10;
    const QList<QWidget *> forward = tabRound(window, Qt::NoModifier, limit, where, faults);
    if (forward.isEmpty())
        return;
    QSet<QObject *> reached;
    for (QWidget *w : forward)
        reached << tabStop(w);
    for (QWidget *w : std::as_const(controls))
        if (!reached.contains(tabStop(w)))
            faults << where + QStringLiteral(": Tab never reaches %1").arg(nameOf(w));
    QList<QWidget *> backward = tabRound(window, Qt::ShiftModifier, limit, where, faults);
    if (backward.isEmpty())
        return;
    std::reverse(backward.begin() + 1, backward.end());
    if (backward != forward) {
        QStringList there, back;
        for (QWidget *w : forward)
            there << nameOf(w);
        for (QWidget *w : std::as_const(backward))
            back << nameOf(w);
        faults << where + QStringLiteral(": Shift+Tab goes %1, Tab %2")
                              .arg(back.join(u' '), there.join(u' '));
    }
}

class Shell : public AnsweredWindow
{
public:
    QStringList openNames;
    QStringList asked;  ///< the texts of the message boxes shown
    QStringList opened; ///< object names (or classes) of the dialogs checked
    QStringList faults;
    /// Runs instead of the check when set.
    std::function<int(QDialog &)> onModal;

    using MDIForm1::runCalibration;
    using MDIForm1::runMemoryMap;

    void check(QWidget *window)
    {
        const QString name = window->objectName().isEmpty()
                                 ? QString::fromLatin1(window->metaObject()->className())
                                       .remove(QLatin1String("zr::"))
                                 : window->objectName();
        opened << name;
        faults << faultsOf(window, name);
        if (qobject_cast<QDialog *>(window))
            checkTabOrder(window, name, faults);
    }

protected:
    QMessageBox::StandardButton ask(QMessageBox::Icon, const QString &, const QString &text,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton) override
    {
        asked << text;
        if (buttons & QMessageBox::Ok)
            return QMessageBox::Ok;
        if (buttons & QMessageBox::No)
            return QMessageBox::No;
        return QMessageBox::Cancel;
    }
    QString chooseOpenFileName(const QString &, const QString &, const QString &) override
    {
        return openNames.isEmpty() ? QString() : openNames.takeFirst();
    }
    QString chooseSaveFileName(const QString &, const QString &, const QString &) override
    {
        return {};
    }
    int execModal(QDialog &dialog) override
    {
        if (onModal) {
            opened << dialog.objectName();
            return onModal(dialog);
        }
        dialog.show();
        QCoreApplication::processEvents();
        check(&dialog);
        dialog.hide();
        return QDialog::Rejected;
    }
};

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        installAccessibleTables();
        QAccessible::installUpdateHandler(hear);
        // As when a screen reader runs: the widgets send their events.
        QPlatformAccessibility *platform =
            QGuiApplicationPrivate::platformIntegration()->accessibility();
        QVERIFY(platform);
        platform->setActive(true);
        QVERIFY(QAccessible::isActive());
    }

    // Every window and dialog of the program, in English and then, after the
    // language command, in Chinese: each control named, and in each dialog
    // Tab and Shift+Tab go round every control and back.
    void everyWindowNamesItsControls_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("English") << int(Language::English);
        QTest::newRow("Chinese") << int(Language::Chinese);
    }
    void everyWindowNamesItsControls()
    {
        QFETCH(int, language);
        QTemporaryDir dir;
        Shell w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        if (language == int(Language::Chinese))
            w.dispatch(QStringLiteral("miChinese"));
        QCOMPARE(int(w.languageCode()), language);
        const Language lang = w.languageCode();

        w.dispatch(QStringLiteral("miVFO"));
        w.dispatch(QStringLiteral("miSignal"));
        w.dispatch(QStringLiteral("miChannel"));
        QCoreApplication::processEvents();
        w.check(&w);
        // The grid windows as a tile shows them all at once.
        w.dispatch(QStringLiteral("miTileH"));
        QCoreApplication::processEvents();
        for (QMdiSubWindow *sub : w.mdiArea()->subWindowList())
            w.check(sub->widget());

        for (const char *tool :
             {"miModel", "miCommonSet", "miKeySet", "miDTMF", "miMSK", "mi5Tone", "miRadio",
              "miMessage", "miAbout", "miComPort", "miStun", "miFleet", "miShortcuts"})
            w.dispatch(QString::fromLatin1(tool));
        w.runMemoryMap();
        w.runCalibration();

        // The dialogs that a file brings.
        const QString data = dir.filePath(QStringLiteral("other.dat"));
        QVERIFY(StoreFile(MemoryImage(), data).isEmpty());
        w.openNames << data;
        w.dispatch(QStringLiteral("miCompareFile"));
        const QString csv = dir.filePath(QStringLiteral("list.csv"));
        QVERIFY(writeFile(csv, "Location,Frequency,Name\n1,145,A\n2,146,B\n"));
        w.openNames << csv;
        w.dispatch(QStringLiteral("miImportCsv"));
        const QString text = dir.filePath(QStringLiteral("bad.yaml"));
        QVERIFY(writeFile(text, "format: zr740-radio-text\nversion: 1\nchannels:\n  1:\n"
                                "    rx: 999\n"));
        w.openNames << text;
        w.dispatch(QStringLiteral("miImportText"));

        // Set for Selected Rows, from the channel grid's menu.
        auto *grid = dynamic_cast<CellGridWindow *>(w.channelView());
        QVERIFY(grid);
        grid->setDialogRunner([&w](QDialog &dialog) {
            dialog.show();
            QCoreApplication::processEvents();
            w.check(&dialog);
            return int(QDialog::Rejected);
        });
        grid->applyCellValue(0, 3, ColRxFreq, QStringLiteral("145.5"), true);
        grid->setCurrentCell(0, {3, ColRxFreq});
        grid->findChild<QAction *>(QStringLiteral("actSetRows"))->trigger();

        // The transfer window, on a radio that answers.
        RadioProcess radio(testRadioMemory());
        QVERIFY(radio.isRunning());
        w.state().setSerialDevicePath(radio.path());
        w.dispatch(QStringLiteral("miRead"));

        for (const char *name :
             {"MDIForm1",   "frmModelInfo", "frmOptFeatures",   "frmKeySet",     "frmDTMF",
              "frmMSK",     "frm5Tone",     "frmRadio",         "frmEmbMsg",     "frmAbout",
              "frmComPort", "frmStun",      "frmFleet",         "frmShortcuts",  "frmMemoryMap",
              "frmAdvance", "frmCompare",   "frmImportPreview", "frmTextErrors", "frmSetRows",
              "frmClone",   "frmChannel",   "frmVFO",           "frmOptSignal"})
            QVERIFY2(w.opened.contains(QString::fromLatin1(name)),
                     qPrintable(QStringLiteral("not checked: %1 (checked: %2)")
                                    .arg(QString::fromLatin1(name), w.opened.join(u' '))));
        for (const QString &fault : std::as_const(w.faults))
            qInfo("%s", qPrintable(fault));
        QVERIFY2(w.faults.isEmpty(), qPrintable(QStringLiteral("%1 faults").arg(w.faults.size())));

        // The names are the language's own.
        auto *channels = w.findChild<QTableView *>(QStringLiteral("ChannelGrid"));
        QCOMPARE(channels->accessibleName(), Tr::AccChannelTable.text(lang));
    }

    // Every menu of the menu bar and of the channel grid, and every item in
    // them, has an access key, none twice in one menu, in both languages.
    void menusHaveAccessKeys_data() { everyWindowNamesItsControls_data(); }
    void menusHaveAccessKeys()
    {
        QFETCH(int, language);
        Shell w;
        w.show();
        if (language == int(Language::Chinese))
            w.dispatch(QStringLiteral("miChinese"));
        QStringList faults;
        auto keyOf = [](const QAction *a) { return QKeySequence::mnemonic(a->text()); };
        std::function<void(const QString &, const QList<QAction *> &)> checkItems =
            [&](const QString &where, const QList<QAction *> &items) {
                QHash<QKeySequence, QString> taken;
                for (const QAction *a : items) {
                    if (a->isSeparator() || !a->isVisible())
                        continue;
                    const QKeySequence key = keyOf(a);
                    if (key.isEmpty())
                        faults << where +
                                      QStringLiteral(": \"%1\" has no access key").arg(a->text());
                    else if (taken.contains(key))
                        faults << where + QStringLiteral(": \"%1\" and \"%2\" share %3")
                                              .arg(taken.value(key), a->text(), key.toString());
                    else
                        taken.insert(key, a->text());
                    if (a->menu())
                        checkItems(where + QStringLiteral(" > ") + a->text(), a->menu()->actions());
                }
            };
        checkItems(QStringLiteral("menu bar"), w.menuBar()->actions());
        auto *grid = dynamic_cast<CellGridWindow *>(w.channelView());
        QVERIFY(grid);
        checkItems(QStringLiteral("channel grid menu"), grid->grid(0)->actions());
        auto *vfo = dynamic_cast<CellGridWindow *>(w.vfoView());
        QVERIFY(vfo);
        checkItems(QStringLiteral("VFO grid menu"), vfo->grid(0)->actions());
        for (const QString &fault : std::as_const(faults))
            qInfo("%s", qPrintable(fault));
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults").arg(faults.size())));
    }

    // The menu key and Shift+F10 open the grid's menu at the current cell.
    void menuKeysOpenTheGridMenu_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Menu") << int(Qt::Key_Menu) << int(Qt::NoModifier);
        QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
    }
    void menuKeysOpenTheGridMenu()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        Shell w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *grid = dynamic_cast<CellGridWindow *>(w.channelView());
        QTableView *view = grid->grid(0);
        view->setFocus();
        grid->applyCellValue(0, 5, ColRxFreq, QStringLiteral("145.5"), true);
        grid->setCurrentCell(0, {5, ColName});
        const QRect cell = view->visualRect(view->currentIndex());
        const QPoint cellCentre = view->viewport()->mapToGlobal(cell.center());
        QStringList items;
        QPoint menuAt;
        QTimer::singleShot(0, &w, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            menuAt = menu->pos();
            for (const QAction *a : menu->actions())
                items << a->objectName();
            menu->close();
        });
        QTest::keyClick(view, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(items.contains(QStringLiteral("actCut")));
        QVERIFY(items.contains(QStringLiteral("actUndo")));
        QCOMPARE(menuAt, cellCentre);
    }

    // A cell reads as its text, with the channel and column; a locked and a
    // free cell say so; hidden columns are not there.
    void gridCellsReadAsShown()
    {
        Shell w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *grid = dynamic_cast<CellGridWindow *>(w.channelView());
        QVERIFY(grid);
        grid->applyCellValue(0, 5, ColRxFreq, QStringLiteral("145.5"), true);
        grid->applyCellValue(0, 5, ColOptSignal, QStringLiteral("DTMF"));
        QTableView *view = grid->grid(0);
        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(view);
        QVERIFY(table && table->tableInterface());
        QCOMPARE(table->text(QAccessible::Name), QStringLiteral("Channels"));

        // The first column read is RX Freq, never the hidden bytes column.
        QAccessibleTableInterface *cells = table->tableInterface();
        QCOMPARE(cells->columnDescription(0), QStringLiteral("RX Freq"));
        QAccessibleInterface *rx = cells->cellAt(4, 0);
        QVERIFY(rx);
        QCOMPARE(rx->role(), QAccessible::Cell);
        QCOMPARE(rx->text(QAccessible::Name), QStringLiteral("145.50000"));
        QCOMPARE(rx->text(QAccessible::Description), QStringLiteral("CH 5, RX Freq"));
        QCOMPARE(rx->tableCellInterface()->rowIndex(), 4);
        QCOMPARE(rx->tableCellInterface()->columnIndex(), 0);
        QCOMPARE(rx->tableCellInterface()->columnHeaderCells().value(0)->text(QAccessible::Name),
                 QStringLiteral("RX Freq"));

        int ptt = -1;
        for (int c = 0; c < cells->columnCount(); ++c)
            if (cells->columnDescription(c) == QStringLiteral("PTT ID"))
                ptt = c;
        QVERIFY(ptt > 0);
        QAccessibleInterface *locked = cells->cellAt(4, ptt);
        QCOMPARE(locked->text(QAccessible::Name), QStringLiteral("Off"));
        QCOMPARE(locked->text(QAccessible::Description), QStringLiteral("CH 5, PTT ID, locked"));
        QVERIFY(locked->state().readOnly);
        QAccessibleInterface *free = cells->cellAt(5, 0);
        QCOMPARE(free->text(QAccessible::Name), QString());
        QCOMPARE(free->text(QAccessible::Description),
                 QStringLiteral("CH 6, RX Freq, free channel"));

        // No exposed column is one the grid hides.
        for (int c = 0; c < cells->columnCount(); ++c)
            QVERIFY(cells->cellAt(0, c)->rect().width() > 0);
        // 17 fields, of which Vox, Option and AutoResponse are hidden.
        QCOMPARE(cells->columnCount(), 14);
        QCOMPARE(table->childCount(), (128 + 1) * (14 + 1));
        QCOMPARE(table->indexOfChild(rx), accessibleCellChild(view, view->model()->index(4, 1)));
        QCOMPARE(table->child(table->indexOfChild(rx)), rx);
    }

    // The lists laid over a cell read as the column they edit, the entry as
    // their value (the toolkit's list would be named by its entry alone).
    void cellListsReadByTheirColumn()
    {
        Shell w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *grid = dynamic_cast<CellGridWindow *>(w.channelView());
        QTableView *view = grid->grid(0);
        view->setFocus();
        grid->applyCellValue(0, 5, ColRxFreq, QStringLiteral("145.5"), true);
        const struct
        {
            int column;
            const char *editor;
            QString name;
            QString value;
            bool editable;
        } cases[] = {
            {ColDecode, "CboChannel(0)", QStringLiteral("Decode"), QStringLiteral("None"), true},
            {ColPower, "CboChannel(1)", QStringLiteral("TX Power"), QStringLiteral("High"), false}};
        for (const auto &c : cases) {
            grid->setCurrentCell(0, {5, c.column});
            QTest::keyClick(view, Qt::Key_Return);
            auto *list = grid->findChild<QComboBox *>(QString::fromLatin1(c.editor));
            QVERIFY(list->isVisible());
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(list);
            QCOMPARE(iface->role(), QAccessible::ComboBox);
            QCOMPARE(iface->text(QAccessible::Name), c.name);
            QCOMPARE(iface->text(QAccessible::Value), c.value);
            QVERIFY(iface->text(QAccessible::Description).startsWith(QStringLiteral("CH 5")));
            QCOMPARE(bool(iface->state().editable), c.editable);
            QCOMPARE(iface->childCount(), c.editable ? 2 : 1);
            QCOMPARE(iface->child(0)->object(), list->view());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QVERIFY(!list->isVisible());
        }
    }

    // Moving the cursor, an edit, an undo: each is heard on the cell.
    void gridTellsOfMoveEditAndUndo()
    {
        Shell w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *grid = dynamic_cast<CellGridWindow *>(w.channelView());
        QTableView *view = grid->grid(0);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        view->setFocus();
        QVERIFY(view->hasFocus());
        grid->applyCellValue(0, 5, ColRxFreq, QStringLiteral("145.5"), true);
        grid->undoHistory().clear();
        grid->setCurrentCell(0, {5, ColRxFreq});
        g_heard.clear();

        auto lastOn = [view](QAccessible::Event type) -> std::optional<Heard> {
            for (qsizetype i = g_heard.size() - 1; i >= 0; --i)
                if (g_heard[i].type == type && g_heard[i].object == view)
                    return g_heard[i];
            return std::nullopt;
        };
        auto childOf = [view](int row, int column) {
            return accessibleCellChild(view, view->model()->index(row - 1, column));
        };
        // Whether the cell's new text was heard as a name change.
        auto heardCellText = [view, childOf](int row, int column, const char *text) {
            return std::any_of(g_heard.cbegin(), g_heard.cend(), [&](const Heard &h) {
                return h.type == QAccessible::NameChanged && h.object == view &&
                       h.child == childOf(row, column) && h.name == QLatin1String(text);
            });
        };

        // A move by key: focus on the cell it lands on.
        QTest::keyClick(view, Qt::Key_Right);
        std::optional<Heard> focus = lastOn(QAccessible::Focus);
        QVERIFY(focus);
        QCOMPARE(focus->child, childOf(5, ColTxFreq));
        QTest::keyClick(view, Qt::Key_Left);
        focus = lastOn(QAccessible::Focus);
        QCOMPARE(focus->child, childOf(5, ColRxFreq));

        // An edit typed and committed: the cell's new name.
        g_heard.clear();
        QTest::keyClick(view, Qt::Key_1);
        auto *editor = grid->findChild<QLineEdit *>(QStringLiteral("TxtChannel"));
        QVERIFY(editor->isVisible());
        QTest::keyClicks(editor, QStringLiteral("46.5"));
        QCOMPARE(editor->accessibleName(), QStringLiteral("RX Freq"));
        QVERIFY(editor->accessibleDescription().startsWith(QStringLiteral("CH 5")));
        QTest::keyClick(editor, Qt::Key_Return);
        std::optional<Heard> changed = lastOn(QAccessible::NameChanged);
        QVERIFY(changed);
        QVERIFY(heardCellText(5, ColRxFreq, "146.50000"));
        // The focus came back to the grid, on the next cell.
        focus = lastOn(QAccessible::Focus);
        QVERIFY(focus);
        QCOMPARE(focus->child, childOf(5, ColTxFreq));

        // Undo: the cell has its value back, and says so.
        g_heard.clear();
        grid->Undo();
        QVERIFY(heardCellText(5, ColRxFreq, "145.50000"));
        focus = lastOn(QAccessible::Focus);
        QVERIFY(focus);
        QCOMPARE(focus->child, childOf(5, ColRxFreq));
    }

    // A read from the radio: the transfer window's bar and status are heard
    // at most once a tenth, up to the end; the completion is told.
    void transferIsHeardInTenths()
    {
        Shell w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        RadioProcess radio(testRadioMemory());
        QVERIFY(radio.isRunning());
        w.state().setSerialDevicePath(radio.path());
        w.onModal = [](QDialog &dialog) { return dialog.exec(); };
        g_heard.clear();
        w.dispatch(QStringLiteral("miRead"));
        QVERIFY(w.asked.contains(QStringLiteral("Reading completed!")));

        const QList<Heard> values =
            heardOn(QStringLiteral("prgTransfer"), QAccessible::ValueChanged);
        QVERIFY2(values.size() >= 2 && values.size() <= 11,
                 qPrintable(QString::number(values.size())));
        for (qsizetype i = 1; i < values.size(); ++i)
            QVERIFY2(
                values[i].value / 1000 > values[i - 1].value / 1000,
                qPrintable(
                    QStringLiteral("%1 after %2").arg(values[i].value).arg(values[i - 1].value)));
        QCOMPARE(values.last().value, 10000);

        const QList<Heard> texts = heardOn(QStringLiteral("lblStatus"), QAccessible::NameChanged);
        QStringList said;
        for (const Heard &h : texts)
            said << h.name;
        QVERIFY2(texts.size() >= 2 && texts.size() <= 11, qPrintable(said.join(u'|')));
        QVERIFY2(texts.last().name.endsWith(QStringLiteral("100.00%")),
                 qPrintable(texts.last().name));
        QVERIFY(texts.last().name.startsWith(QStringLiteral("Now Reading !")));
    }

    // The fleet dialog's radios table: named, each row read as its radio,
    // each result and its progress told as it changes, moved through by keys.
    void fleetResultsAreRead()
    {
        std::vector<std::unique_ptr<RadioProcess>> radios;
        QList<fleet::RadioIdentity> list;
        for (int i = 0; i < 2; ++i) {
            radios.push_back(std::make_unique<RadioProcess>(testRadioMemory()));
            QVERIFY(radios.back()->isRunning());
            fleet::RadioIdentity r;
            r.port = radios.back()->path();
            list << r;
        }
        MemoryImage image;
        image.replace(imageToWrite());
        fleet::frmFleet dialog(image, Language::English, QString());
        dialog.setRadios(list);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QTableWidget *table = dialog.table();
        g_heard.clear();
        QSignalSpy ended(&dialog, &fleet::frmFleet::writeFinished);
        QVERIFY(dialog.writeAll());
        QVERIFY(ended.wait(120000));

        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(table);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Radios"));
        QAccessibleTableInterface *cells = iface->tableInterface();
        auto column = [cells](const QString &heading) {
            for (int c = 0; c < cells->columnCount(); ++c)
                if (cells->columnDescription(c) == heading)
                    return c;
            return -1;
        };
        const int result = column(QStringLiteral("Result"));
        const int progress = column(QStringLiteral("Progress"));
        QVERIFY(result >= 0 && progress >= 0);
        for (int row = 0; row < 2; ++row) {
            QAccessibleInterface *done = cells->cellAt(row, result);
            QCOMPARE(done->text(QAccessible::Name), QStringLiteral("Done"));
            QCOMPARE(done->text(QAccessible::Description),
                     QStringLiteral("Radio %1, Result").arg(row + 1));
            QCOMPARE(cells->cellAt(row, progress)->text(QAccessible::Name), QStringLiteral("100%"));
            auto toldOn = [&](int column) {
                const int child = accessibleCellChild(table, table->model()->index(row, column));
                QStringList names;
                for (const Heard &h : std::as_const(g_heard))
                    if (h.type == QAccessible::NameChanged && h.object == table && h.child == child)
                        names << h.name;
                return names;
            };
            QVERIFY(toldOn(fleet::frmFleet::ResultColumn).contains(QStringLiteral("Done")));
            const QStringList percents = toldOn(fleet::frmFleet::ProgressColumn);
            QVERIFY2(percents.size() >= 2 && percents.size() <= 11,
                     qPrintable(percents.join(u' ')));
            QCOMPARE(percents.last(), QStringLiteral("100%"));
        }

        // The results by keys: the focus event names each cell reached.
        table->setFocus();
        table->setCurrentCell(0, fleet::frmFleet::ResultColumn);
        g_heard.clear();
        QTest::keyClick(table, Qt::Key_Down);
        QVERIFY(std::any_of(g_heard.cbegin(), g_heard.cend(), [&](const Heard &h) {
            return h.type == QAccessible::Focus && h.object == table && h.name == "Done";
        }));
    }

    // The main window and two dialogs in a high-contrast palette (and, run
    // with QT_SCALE_FACTOR=2, at twice the size): every colour the grid
    // paints comes from the palette. With ZR_SCREENSHOT_DIR set the pictures
    // go there.
    void highContrastPictures()
    {
        const QPalette saved = QApplication::palette();
        // Fusion as the program sets it up, with frames that stay visible.
        QApplication::setStyle(new OutlineStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
        QApplication::setPalette(zr::test::blackHighContrast());
        const QString scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                                  ? QStringLiteral("-x") + qEnvironmentVariable("QT_SCALE_FACTOR")
                                  : QString();
        {
            Shell w;
            w.resize(1100, 560);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            auto *grid = dynamic_cast<CellGridWindow *>(w.channelView());
            for (int row = 1; row <= 4; ++row)
                grid->applyCellValue(0, row, ColRxFreq, QString::number(145.0 + row * 0.5), true);
            grid->applyCellValue(0, 2, ColOptSignal, QStringLiteral("DTMF"));
            grid->grid(0)->selectRow(2);
            grid->grid(0)->setFocus();
            grid->setCurrentCell(0, {3, ColName});
            QCoreApplication::processEvents();
            // At a scale the window's own pixels, as the screen shows them.
            auto picture = [&scale](QWidget *window) {
                return scale.isEmpty() ? zr::test::windowPicture(window) : window->grab().toImage();
            };
            QVERIFY(zr::test::saveScreenshot(picture(&w), QStringLiteral("a11y-main-hc") + scale));
            auto shoot = [picture, scale](QDialog &dialog) {
                dialog.show();
                QCoreApplication::processEvents();
                zr::test::saveScreenshot(picture(&dialog), QStringLiteral("a11y-") +
                                                               dialog.objectName() +
                                                               QStringLiteral("-hc") + scale);
                return int(QDialog::Rejected);
            };
            w.onModal = shoot;
            w.dispatch(QStringLiteral("miCommonSet"));
            w.dispatch(QStringLiteral("miDTMF"));
            QCOMPARE(w.opened.size(), 2);
        }
        QApplication::setPalette(saved);
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
