// The dialogs' shared parts: the order in which a cell editor's or a
// field's keys are read (every editor of the program relies on it), the
// focus checks of a field, and the OK/Cancel buttons as the dialogs make
// them.

#include "widgets/dialogbuttons.h"
#include "widgets/fieldinput.h"

#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace zr;

namespace {

// What a key did: consumed or passed on, and which handler saw it.
struct Outcome
{
    // What handleEditorKey() returned; false means the key goes on to the editor's own handling.
    bool consumed = false;
    QString seen; // "enter", "enter+ctrl", "escape", "typed", or ""
};

// Sends one key through handleEditorKey() with handlers that only note that they ran. They hold a
// reference to the local result, which is fine as long as they are called before this function
// returns.
Outcome press(const QKeyEvent &key, bool withEscape, bool dropPaste, KeyText text)
{
    Outcome out;
    EditorKeys keys{.enter =
                        [&out](Qt::KeyboardModifiers m) {
                            // The handler receives the modifiers, so a caller can give Ctrl+Enter
                            // a meaning of its own.
                            out.seen = (m & Qt::ControlModifier) ? "enter+ctrl" : "enter";
                        },
                    .escape = {},
                    .dropPaste = dropPaste,
                    .text = text,
                    .typed =
                        [&out](const QKeyEvent *) {
                            out.seen = "typed";
                            return true;
                        }};
    // Without this the escape handler stays empty, and the row "Esc goes on" expects such a key to
    // be passed on unconsumed.
    if (withEscape)
        keys.escape = [&out] {
            out.seen = "escape";
            return true;
        };
    out.consumed = handleEditorKey(&key, keys);
    return out;
}

} // namespace

class TestFieldInput : public QObject
{
    Q_OBJECT

private slots:
    void editorKeys_data();
    void editorKeys();
    void fieldFocus();
    void okCancelButtons();
};

// Each row gives a key, the settings of the editor and the expected outcome. An empty "seen" with
// consumed true means that the key was swallowed without any handler being called.
void TestFieldInput::editorKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("withEscape");
    QTest::addColumn<bool>("dropPaste");
    // The enum values travel as int and are cast back in editorKeys().
    QTest::addColumn<int>("rule");
    QTest::addColumn<bool>("consumed");
    QTest::addColumn<QString>("seen");

    // The two rules for text differ in what they do with a key they do not accept: Printable
    // passes it on, OneCharacter swallows it.
    const int field = int(KeyText::Printable);
    const int grid = int(KeyText::OneCharacter);
    const int ctrl = int(Qt::ControlModifier);
    // clang-format off
    QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << "\r" << true << false << field << true << "enter";
    QTest::newRow("keypad Enter, Ctrl") << int(Qt::Key_Enter) << ctrl << "\r" << true << false << grid << true << "enter+ctrl";
    QTest::newRow("Esc handled") << int(Qt::Key_Escape) << 0 << "\x1b" << true << false << grid << true << "escape";
    QTest::newRow("Esc goes on") << int(Qt::Key_Escape) << 0 << "\x1b" << false << false << grid << false << "";
    // Backspace carries a control character as its text, and the grid rule drops such text. It
    // must be let through before that rule is applied, or a grid's editor could not delete.
    QTest::newRow("Backspace goes on") << int(Qt::Key_Backspace) << 0 << "\b" << true << true << grid << false << "";
    // The paste setting comes before the text rule: under the field rule alone this key would go
    // on, as the next row shows.
    QTest::newRow("paste dropped") << int(Qt::Key_V) << ctrl << "\x16" << true << true << field << true << "";
    QTest::newRow("paste, field passes it") << int(Qt::Key_V) << ctrl << "\x16" << true << false << field << false << "";
    // Keys without text pass even under the grid rule, so the cursor can still be moved.
    QTest::newRow("arrow goes on") << int(Qt::Key_Left) << 0 << "" << true << true << grid << false << "";
    QTest::newRow("control text, grid drops") << int(Qt::Key_A) << ctrl << "\x01" << true << false << grid << true << "";
    QTest::newRow("control text, field passes") << int(Qt::Key_A) << ctrl << "\x01" << true << false << field << false << "";
    // DEL lies above the space character, so a test for codes below 0x20 alone would let it in.
    QTest::newRow("DEL character, grid drops") << int(Qt::Key_unknown) << 0 << "\x7f" << true << false << grid << true << "";
    // A four-byte UTF-8 sequence becomes a surrogate pair in a QString. That is one character to
    // the reader but a length of 2, so the grid rule refuses it.
    QTest::newRow("two units, grid drops") << int(Qt::Key_unknown) << 0 << QString::fromUtf8("\xF0\x9F\x98\x80") << true << false << grid << true << "";
    // The field rule sets no limit of one unit, so the typed handler gets to decide about "12".
    QTest::newRow("two units, field asks") << int(Qt::Key_unknown) << 0 << "12" << true << false << field << true << "typed";
    QTest::newRow("character") << int(Qt::Key_5) << 0 << "5" << true << true << grid << true << "typed";
    // clang-format on
}

void TestFieldInput::editorKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(bool, withEscape);
    QFETCH(bool, dropPaste);
    QFETCH(int, rule);
    QFETCH(bool, consumed);
    QFETCH(QString, seen);
    // The event is built by hand and no widget takes part, so only the rules for the keys are
    // tested.
    const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
    const Outcome out = press(event, withEscape, dropPaste, KeyText(rule));
    QCOMPARE(out.consumed, consumed);
    QCOMPARE(out.seen, seen);
}

// Entering a field keeps its text and selects all of it once the event is
// done; leaving it runs the check, for a move to another window only when
// every focus-out counts.
void TestFieldInput::fieldFocus()
{
    QLineEdit field;
    field.setText(QStringLiteral("145"));
    QString remembered;
    int checks = 0;
    const auto check = [&checks] { ++checks; };

    // The field is never shown or focused; handmade events go straight to the function, which
    // keeps the reasons for the focus change exact.
    const QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QVERIFY(handleFieldFocus(&field, &in, &remembered, FocusLeave::WithinWindow, check));
    QCOMPARE(remembered, QStringLiteral("145"));
    // Nothing is selected yet, because the selection is put off until the event loop runs;
    // processEvents() below lets it happen.
    QVERIFY(!field.hasSelectedText());
    QCoreApplication::processEvents();
    QCOMPARE(field.selectedText(), QStringLiteral("145"));

    const QFocusEvent toWindow(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    const QFocusEvent toMenu(QEvent::FocusOut, Qt::PopupFocusReason);
    const QFocusEvent toControl(QEvent::FocusOut, Qt::TabFocusReason);
    // A focus-out event does not need a place to remember the text, so null is passed. The result
    // is true even when the check is skipped: it says that the event was a focus event, not that
    // the check ran.
    QVERIFY(handleFieldFocus(&field, &toWindow, nullptr, FocusLeave::WithinWindow, check));
    QVERIFY(handleFieldFocus(&field, &toMenu, nullptr, FocusLeave::WithinWindow, check));
    // Neither another window nor a menu counts as leaving the field under WithinWindow.
    QCOMPARE(checks, 0);
    QVERIFY(handleFieldFocus(&field, &toControl, nullptr, FocusLeave::WithinWindow, check));
    QCOMPARE(checks, 1);
    // The same event that was skipped above now runs the check, so the count goes from 1 to 2.
    QVERIFY(handleFieldFocus(&field, &toWindow, nullptr, FocusLeave::Always, check));
    QCOMPARE(checks, 2);

    const QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // Events other than focus changes are refused and leave the count alone.
    QVERIFY(!handleFieldFocus(&field, &key, &remembered, FocusLeave::Always, check));
    QCOMPARE(checks, 2);
}

void TestFieldInput::okCancelButtons()
{
    QDialog dialog;
    // Without options the buttons get fixed object names and the dialog as parent. OK is not the
    // default button, but it can become so when it has the focus, as autoDefault allows.
    const OkCancelButtons plain = makeOkCancelButtons(&dialog, Language::Chinese);
    QCOMPARE(plain.ok->objectName(), QStringLiteral("cmdOK"));
    QCOMPARE(plain.cancel->objectName(), QStringLiteral("cmdCancel"));
    QCOMPARE(plain.ok->text(), QStringLiteral("确定(&O)"));
    QCOMPARE(plain.cancel->text(), QStringLiteral("取消(&C)"));
    QCOMPARE(plain.ok->parentWidget(), &dialog);
    QVERIFY(!plain.ok->isDefault());
    QVERIFY(plain.ok->autoDefault());

    const OkCancelButtons entered =
        makeOkCancelButtons(&dialog, Language::English, {.enter = EnterButton::Ok});
    QVERIFY(entered.ok->isDefault());

    const OkCancelButtons neither =
        makeOkCancelButtons(&dialog, Language::English,
                            {.enter = EnterButton::Neither, .okText = QStringLiteral("&OK")});
    // Clearing only the default flag would not be enough: an autoDefault button still answers
    // Enter when focused, so Neither turns that off on both.
    QVERIFY(!neither.ok->autoDefault());
    QVERIFY(!neither.cancel->autoDefault());

    // Buttons that join later become the dialog's when their row is laid out.
    const OkCancelButtons later = makeOkCancelButtons(&dialog, Language::English,
                                                      OkCancelOptions::indexed("Command1", false));
    QCOMPARE(later.ok->objectName(), QStringLiteral("Command1(0)"));
    QCOMPARE(later.cancel->objectName(), QStringLiteral("Command1(1)"));
    // Until they are laid out these buttons have no parent, so no widget would delete them. Adding
    // the row to the dialog's layout hands them over.
    QVERIFY(!later.ok->parentWidget());
    auto *layout = new QVBoxLayout(&dialog);
    layout->addLayout(okCancelRow(later));
    QCOMPARE(later.ok->parentWidget(), &dialog);

    // The spy must exist before the click, or it would miss the signal.
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    dialog.show();
    // Cancel was tied to the dialog when the buttons were made, although it had no parent then, so
    // one click gives exactly one rejection.
    QTest::mouseClick(later.cancel, Qt::LeftButton);
    QCOMPARE(rejected.count(), 1);
}

QTEST_MAIN(TestFieldInput)
#include "tst_fieldinput.moc"
