/*
 * Drives the optional features dialog and checks the settings bytes from 0xC60 to 0xC8F that it
 * edits. Fixture opens the dialog on an image, works its controls by name with keys and clicks,
 * and collects the warnings. A test prepares the image, operates the controls, calls ok() or
 * cancel() and then looks at the bytes or warnings. Some controls depend on others: the PTT-ID
 * type sets the rules, default texts and storage format of both code fields, and the message mode
 * decides whether the message can be typed, so these two are picked first.
 */
#include "settings/ui/frmOptFeatures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>

using namespace zr;

namespace {

QByteArray hex(const char *text)
{
    // Spaces between the bytes keep the expected blocks readable: "12 3F" gives the two bytes 0x12
    // and 0x3F.
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// One open dialog over an image, with the warnings it showed collected
// instead of shown.
struct Fixture
{
    // Unless a test passes its own channels, the priority list offers 1, 2 and 5. The window must
    // be active before the test goes on, because several tests check which widget has the focus.
    explicit Fixture(MemoryImage &image, Language lang = Language::English,
                     const QList<int> &channels = {1, 2, 5})
        : dialog(image, lang, channels)
    {
        // A warning is answered with Ok at once; a real box would block the test.
        dialog.setMessageBoxes([this](const MessageBoxRequest &box) {
            warnings << box.text;
            return QMessageBox::Ok;
        });
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
    }

    template <typename T> T *get(const char *name)
    {
        auto *w = dialog.findChild<T *>(QString::fromLatin1(name));
        // qFatal ends the whole test program, so callers can use the returned pointer without a
        // check of their own.
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    QComboBox *combo(const char *name) { return get<QComboBox>(name); }
    QLineEdit *edit(const char *name) { return get<QLineEdit>(name); }
    QCheckBox *check(const char *name) { return get<QCheckBox>(name); }

    // Picks an entry of a pick-only list with the arrow keys.
    void choose(const char *name, const QString &text)
    {
        QComboBox *c = combo(name);
        // The entry is reached by counting key presses, so its position is looked up first, and a
        // text that is not in the list fails here instead of picking something else.
        const int at = c->findText(text);
        QVERIFY2(at >= 0, qPrintable(text));
        // Home and the Down keys pass through the entries before the wanted one, and the dialog
        // reacts to each of them. On the way from MSK to 5-Tone, for example, the type is DTMF for
        // a moment.
        QTest::keyClick(c, Qt::Key_Home);
        for (int i = 0; i < at; ++i)
            QTest::keyClick(c, Qt::Key_Down);
        QCOMPARE(c->currentIndex(), at);
    }
    // Replaces the text of a field (or an editable list) by typing.
    void type(QWidget *field, const QString &text)
    {
        field->setFocus();
        // The old text is removed with keys, as a user would do it. With an empty text the
        // function therefore leaves an empty field.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        for (QChar c : text) {
            // The char form of keyClick covers ASCII only. A character such as 无 is sent as the
            // text of an unknown key instead.
            if (c.unicode() < 0x80)
                QTest::keyClick(field, char(c.unicode()));
            else // what an input method delivers
                QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c),
                                    Qt::NoModifier);
        }
    }
    void typeInto(const char *name, const QString &text)
    {
        QWidget *w = dialog.findChild<QWidget *>(QString::fromLatin1(name));
        // An editable list takes its typing in an inner line edit, so the keys have to go there
        // and not to the list.
        if (auto *c = qobject_cast<QComboBox *>(w))
            w = c->lineEdit();
        type(w, text);
    }
    // Command1 is the OK button and Command2 the Cancel button.
    void ok() { QTest::mouseClick(get<QPushButton>("Command1"), Qt::LeftButton); }
    void cancel() { QTest::mouseClick(get<QPushButton>("Command2"), Qt::LeftButton); }

    frmOptFeatures dialog;
    QStringList warnings;
};

} // namespace

class TestFrmOptFeatures : public QObject
{
    Q_OBJECT

private slots:
    void newImageShows_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("chinese");
        // The control's name doubles as the row name, so a failure tells at once which control was
        // wrong.
        auto row = [](const char *name, const char *en, const char *zh) {
            QTest::newRow(name) << name << QString::fromUtf8(en) << QString::fromUtf8(zh);
        };
        row("cboSqLevel", "4", "4");
        row("cboToT", "60s", "60秒");
        row("cboBattSave", "On", "开");
        row("cboWorkModeA", "VFO", "全频");
        row("cboWorkModeB", "VFO", "全频");
        row("cboScanModes", "Time", "时间");
        row("cboVFOStep", "25K", "25K");
        row("cboLamp", "Auto", "自动");
        row("cboColor", "Blue", "蓝色");
        row("cboAutoLock", "Off", "关");
        row("cboVoice", "Off", "关");
        row("cboBeepTone", "On", "开");
        row("cboMainWatch", "A", "A");
        row("cboPri", "None", "无");
        row("cboRoger", "1", "1");
        row("cboWTime", "8", "8");
        row("cboVoxLevel", "Off", "关");
        row("cboVoxDelay", "2sec", "2秒");
        row("cboMsgMode", "DC", "电压");
        row("cboPttID", "MSK", "MSK");
        row("txtPoweronmsg", "ZR740D", "ZR740D");
        row("TxtBOT", "12345", "12345");
        row("TxtEOT", "TALVER", "TALVER");
    }
    void newImageShows()
    {
        QFETCH(QString, name);
        QFETCH(QString, english);
        QFETCH(QString, chinese);
        // Each language gets a fresh image and its own dialog, so the same bytes are shown once in
        // English and once in Chinese.
        for (Language lang : {Language::English, Language::Chinese}) {
            MemoryImage image;
            Fixture f(image, lang);
            auto *w = f.dialog.findChild<QWidget *>(name);
            QVERIFY(w);
            // Whatever is not a QComboBox is taken as a QLineEdit without a further check. A row
            // for another kind of control, such as a check box, would need its own branch.
            const QString shown = qobject_cast<QComboBox *>(w)
                                      ? static_cast<QComboBox *>(w)->currentText()
                                      : static_cast<QLineEdit *>(w)->text();
            QCOMPARE(shown, lang == Language::English ? english : chinese);
        }
    }

    void newImageFlagsAndFocus()
    {
        MemoryImage image;
        Fixture f(image);
        QCOMPARE(f.dialog.windowTitle(), QStringLiteral("Optional Features"));
        QVERIFY(f.check("chkDisPTT")->isChecked());
        QVERIFY(f.check("chkPTTCancelSQ")->isChecked());
        QVERIFY(f.check("chkSideTone")->isChecked());
        QVERIFY(f.check("chkRoger")->isChecked());
        QVERIFY(!f.check("chkDisName")->isChecked());
        // A new image has the message mode DC, in which the message field shows its text but
        // cannot be edited.
        QVERIFY(!f.edit("txtPoweronmsg")->isEnabled());
        // These boxes exist without being shown. They still carry their settings, as chkDualWatch
        // does below, and OK has to preserve them.
        for (const char *hidden : {"chkDualWatch", "chkPower", "chkTxStun", "chkRxStun"})
            QVERIFY(!f.check(hidden)->isVisible());
        QVERIFY(f.check("chkDualWatch")->isChecked());
        QVERIFY(!f.combo("cboWorkBand")->isVisible());
        QCOMPARE(QApplication::focusWidget(), f.combo("cboSqLevel"));
        QCOMPARE(f.combo("cboWTime")->count(), 14);
        QCOMPARE(f.combo("cboToT")->itemText(9), QStringLiteral("270s"));
    }

    void chineseCaptions()
    {
        MemoryImage image;
        Fixture f(image, Language::Chinese);
        QCOMPARE(f.dialog.windowTitle(), QStringLiteral("可选功能"));
        QCOMPARE(f.get<QPushButton>("Command1")->text(), QStringLiteral("确定(&O)"));
        QCOMPARE(f.check("chkPTTCancelSQ")->text(), QStringLiteral("PTT取消编码静噪"));
        QCOMPARE(f.combo("cboVoice")->itemText(1), QStringLiteral("中文"));
    }

    void enterMovesFocus()
    {
        MemoryImage image;
        Fixture f(image);
        QTest::keyClick(f.combo("cboSqLevel"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.combo("cboToT"));
        f.combo("cboPri")->setFocus();
        // In an editable list the key arrives in the inner line edit, so Enter has to move the
        // focus from there too. The keypad's Enter is a separate key code and is covered by the
        // same step.
        QTest::keyClick(f.combo("cboPri")->lineEdit(), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(QApplication::focusWidget(), f.combo("cboRoger"));
        f.edit("TxtBOT")->setFocus();
        QTest::keyClick(f.edit("TxtBOT"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.edit("TxtEOT"));
        f.check("chkSideTone")->setFocus();
        QTest::keyClick(f.check("chkSideTone"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.check("chkRoger"));
        // Enter only walks through the fields; it must not press OK and close the dialog on the
        // way.
        QVERIFY(f.dialog.isVisible());
    }

    void okWithoutChangesKeepsNewImage()
    {
        MemoryImage image;
        Fixture f(image);
        f.ok();
        QCOMPARE(f.dialog.result(), int(QDialog::Accepted));
        QCOMPARE(image.bytes().toHex(), image.baseline().toHex());
    }

    // Bytes after the end of the PIN, the message and the MSK codes become
    // 0xFF; the rest of the block stays, apart from read-as substitutions.
    void okWithoutChangesRefillsTexts()
    {
        MemoryImage image;
        // A text ends at its first 0xFF. The PIN 31 32 FF 34 is therefore two characters long, and
        // the 34 and the zeros behind it turn into FF on OK. The message 48 49 in the second half
        // is handled the same way.
        image.write(0xC70, hex("31 32 FF 34 00 00 00 00 48 49 FF 00 00 00 00 00"));
        // An MSK code covers the first six bytes of its half. 11 22 and 33 44 lie behind the two
        // codes and must stay.
        image.write(0xC80, hex("41 FF 00 00 00 00 11 22 42 43 FF 00 00 00 33 44"));
        // 0x13 and the 7 below match no stored form of a list entry: the first reads as Off and is
        // written back as 0x10, the second reads as 0.3 and is written back as 6. The 0x5A at
        // 0xC6B must come back unchanged.
        image.setByte(0xC65, 0x13);
        image.setByte(0xC6E, 0x07);
        image.setByte(0xC6B, 0x5A);
        QByteArray expected = image.bytes();
        expected.replace(0xC70, 16, hex("31 32 FF FF FF FF FF FF 48 49 FF FF FF FF FF FF"));
        expected.replace(0xC80, 16, hex("41 FF FF FF FF FF 11 22 42 43 FF FF FF FF 33 44"));
        expected[0xC65] = char(0x10);
        expected[0xC6E] = char(0x06);
        Fixture f(image);
        QCOMPARE(f.combo("cboVoxLevel")->currentText(), QStringLiteral("Off"));
        QCOMPARE(f.combo("cboWTime")->currentText(), QStringLiteral("0.3"));
        f.ok();
        QCOMPARE(image.bytes().toHex(' '), expected.toHex(' '));
    }

    void dtmfCodeOfSevenDigits()
    {
        MemoryImage image;
        image.setByte(0xC68, 1);
        // A DTMF code is packed two digits to a byte, with F in an unused half, and its length
        // stands in the eighth byte: 12 34 56 7F with 07 is 1234567, and 12 3F with 03 is 123.
        image.write(0xC80, hex("12 34 56 7F FF FF FF 07 12 3F FF FF FF FF FF 03"));
        const QByteArray before = image.bytes();
        Fixture f(image);
        QCOMPARE(f.combo("cboPttID")->currentText(), QStringLiteral("DTMF"));
        QCOMPARE(f.edit("TxtBOT")->text(), QStringLiteral("1234567"));
        QCOMPARE(f.edit("TxtBOT")->maxLength(), 8);
        f.ok();
        QCOMPARE(image.bytes().toHex(' '), before.toHex(' '));
    }

    void choosingFiveTone()
    {
        MemoryImage image;
        Fixture f(image);
        f.choose("cboPttID", QStringLiteral("5-Tone"));
        // Changing the type replaces both texts with the defaults of the new type, so TALVER gives
        // way to 12345.
        QCOMPARE(f.edit("TxtBOT")->text(), QStringLiteral("12345"));
        QCOMPARE(f.edit("TxtEOT")->text(), QStringLiteral("12345"));
        QCOMPARE(f.edit("TxtEOT")->maxLength(), 5);
        f.ok();
        QCOMPARE(image.byte(0xC68), quint8(2));
        // The five digits take three packed bytes, 12 34 5F. The old MSK text remains behind them,
        // because only the bytes of the 5-Tone format are written: 34 35 is the end of 12345 in
        // ASCII, and 56 45 52 the end of TALVER.
        QCOMPARE(image.read(0xC80, 16).toHex(' '),
                 hex("12 34 5F 34 35 FF FF FF 12 34 5F 56 45 52 FF FF").toHex(' '));
    }

    void choosingMskKeepsLowerCase()
    {
        MemoryImage image;
        // Type 1 is DTMF, so picking MSK is a real change of type and brings up the MSK defaults.
        image.setByte(0xC68, 1);
        Fixture f(image);
        f.choose("cboPttID", QStringLiteral("MSK"));
        QCOMPARE(f.edit("TxtBOT")->text(), QStringLiteral("12345"));
        QCOMPARE(f.edit("TxtEOT")->text(), QStringLiteral("TALVER"));
        f.typeInto("TxtBOT", QStringLiteral("ab c!"));
        QCOMPARE(f.edit("TxtBOT")->text(), QStringLiteral("ab c!"));
        f.ok();
        QCOMPARE(image.byte(0xC68), quint8(0));
        // MSK stores one ASCII character per byte with its case kept: "ab c!" is 61 62 20 63 21,
        // and FF ends it.
        QCOMPARE(image.read(0xC80, 6).toHex(' '), hex("61 62 20 63 21 FF").toHex(' '));
    }

    void keyFilters_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Only the characters g, *, # and z are dropped, and typing goes on behind them, so the
        // final 9 is still taken.
        QTest::newRow("DTMF digits, a-f raised") << "DTMF"
                                                 << "TxtBOT"
                                                 << "1a2g*#Fz9"
                                                 << "1A2F9";
        QTest::newRow("DTMF at most 8") << "DTMF"
                                        << "TxtEOT"
                                        << "123456789"
                                        << "12345678";
        QTest::newRow("5-tone at most 5") << "5-Tone"
                                          << "TxtBOT"
                                          << "abcdef1"
                                          << "ABCDE";
        QTest::newRow("MSK anything") << "MSK"
                                      << "TxtEOT"
                                      << "a*B-z"
                                      << "a*B-z";
        // The message accepts - and + but neither # nor the full stop, and letters are raised.
        QTest::newRow("message set, raised") << "MSK"
                                             << "txtPoweronmsg"
                                             << "ab-#1.+"
                                             << "AB-1+";
        // Spaces count towards the limit: "* ZR 7" already has six characters when the 4 arrives.
        QTest::newRow("message at most 6") << "MSK"
                                           << "txtPoweronmsg"
                                           << "* zr 740 uv"
                                           << "* ZR 7";
    }
    void keyFilters()
    {
        QFETCH(QString, type);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        MemoryImage image;
        // Bits 4-5 of the byte hold the message mode, with 2 for MSG. In a new image's mode DC the
        // message field is disabled and would take no keys.
        image.setByte(0xC62, 0x2C); // message mode MSG
        Fixture f(image);
        f.choose("cboPttID", type);
        // The temporary from toLatin1() lives until the end of the statement, long enough for the
        // const char * that typeInto() works with.
        f.typeInto(field.toLatin1(), typed);
        QCOMPARE(f.edit(field.toLatin1())->text(), shown);
    }

    void pastedTextIsFiltered()
    {
        MemoryImage image;
        image.setByte(0xC68, 1);
        Fixture f(image);
        QLineEdit *bot = f.edit("TxtBOT");
        bot->setFocus();
        // With everything selected, the inserted text replaces the old code, so exactly 1x2b is
        // left to be filtered. It must lose the x and have its b raised although no single key was
        // pressed.
        bot->selectAll();
        bot->insert(QStringLiteral("1x2b")); // what a paste does to the field
        emit bot->textEdited(bot->text());
        QCOMPARE(bot->text(), QStringLiteral("12B"));
    }

    void messageMode()
    {
        MemoryImage image;
        Fixture f(image);
        QLineEdit *message = f.edit("txtPoweronmsg");
        f.choose("cboMsgMode", QStringLiteral("MSG"));
        QVERIFY(message->isEnabled());
        f.choose("cboMsgMode", QStringLiteral("Off"));
        QVERIFY(!message->isEnabled());
        // A Qt list normally jumps to the entry that begins with a typed letter, here MSG or DC.
        // The dialog has to ignore such letters and stay on Off.
        QTest::keyClicks(f.combo("cboMsgMode"), QStringLiteral("MD"));
        QCOMPARE(f.combo("cboMsgMode")->currentText(), QStringLiteral("Off"));
        f.ok();
        // Off clears bits 4-5 and leaves 0x0C. The message keeps its stored text even though its
        // field is disabled.
        QCOMPARE(image.byte(0xC62), quint8(0x0C));
        QCOMPARE(image.read(0xC78, 6), QByteArray("ZR740D"));
    }

    void priorityList()
    {
        MemoryImage image;
        // The channels are passed in descending order to check that the list sorts them and puts
        // None first.
        Fixture f(image, Language::English, {5, 2, 1});
        QComboBox *pri = f.combo("cboPri");
        QStringList items;
        for (int i = 0; i < pri->count(); ++i)
            items << pri->itemText(i);
        QCOMPARE(items, (QStringList{"None", "1", "2", "5"}));
        f.typeInto("cboPri", QStringLiteral("5"));
        f.ok();
        // The byte holds the channel number less one, so 5 is stored as 4.
        QCOMPARE(image.byte(0xC6D), quint8(4));
    }

    void priorityTyped_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("after"); // -1: refused
        // The list offers only 1, 2 and 5, but a typed 7 is accepted too and stored as 6. The
        // limit is 128, stored as 127.
        QTest::newRow("unlisted channel") << 0xFF << "None"
                                          << "7" << 6;
        QTest::newRow("channel 128") << 0xFF << "None"
                                     << "128" << 127;
        // The Chinese word for None is understood in the English dialog as well and stores 0xFF.
        QTest::newRow("Chinese none in English") << 0x03 << "4"
                                                 << "无" << 0xFF;
        // 0xC7 is 199 and shows as channel 200, more than may be typed. As long as the field is
        // not touched, OK keeps the value.
        QTest::newRow("stored beyond 128 kept") << 0xC7 << "200"
                                                << "" << 0xC7;
        QTest::newRow("beyond 128 typed") << 0xFF << "None"
                                          << "129" << -1;
        QTest::newRow("zero") << 0xFF << "None"
                              << "0" << -1;
        QTest::newRow("letters") << 0xFF << "None"
                                 << "abc" << -1;
        QTest::newRow("empty") << 0xFF << "None"
                               << "" << -1;
    }
    void priorityTyped()
    {
        QFETCH(int, stored);
        QFETCH(QString, shown);
        QFETCH(QString, typed);
        QFETCH(int, after);
        MemoryImage image;
        image.setByte(0xC6D, quint8(stored));
        image.takeBaseline();
        Fixture f(image);
        QCOMPARE(f.combo("cboPri")->currentText(), shown);
        // An empty text means two things in the rows: with a result of -1 the field is cleared,
        // otherwise it is left alone.
        if (!typed.isEmpty() || after < 0)
            f.typeInto("cboPri", typed);
        f.ok();
        if (after < 0) {
            QCOMPARE(f.warnings.size(), 1);
            QVERIFY(f.warnings[0].startsWith(QStringLiteral("Priority channel")));
            QVERIFY(f.dialog.isVisible());
            // A refused entry keeps the dialog open, puts the focus on the field concerned and
            // stores nothing at all.
            QCOMPARE(QApplication::focusWidget(), f.combo("cboPri"));
            QVERIFY(!image.isModified());
        } else {
            QVERIFY(f.warnings.isEmpty());
            QCOMPARE(image.byte(0xC6D), quint8(after));
        }
    }

    void rogerTone_data()
    {
        QTest::addColumn<int>("stored"); // the byte 0xC6A
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typed"); // empty: untouched
        QTest::addColumn<int>("after");     // -1: refused
        // The upper four bits hold the tone less one, so 0x90 is tone 10. The 12 in 0xC8 is past
        // the highest value, 9, and the list shows empty text; an untouched OK still keeps the
        // whole byte, lower bits included.
        QTest::newRow("tone 10") << 0x90 << "10"
                                 << "" << 0x90;
        QTest::newRow("stored 12 shows empty, kept") << 0xC8 << ""
                                                     << "" << 0xC8;
        // Picking 3 replaces the upper bits with 3 - 1 = 2, so 0xF0 becomes 0x20.
        QTest::newRow("stored 15, picked 3") << 0xF0 << ""
                                             << "3" << 0x20;
        QTest::newRow("typed 11") << 0x00 << "1"
                                  << "11" << -1;
        QTest::newRow("typed 0") << 0x00 << "1"
                                 << "0" << -1;
    }
    void rogerTone()
    {
        QFETCH(int, stored);
        QFETCH(QString, shown);
        QFETCH(QString, typed);
        QFETCH(int, after);
        MemoryImage image;
        image.setByte(0xC6A, quint8(stored));
        image.takeBaseline();
        Fixture f(image);
        QCOMPARE(f.combo("cboRoger")->currentText(), shown);
        if (!typed.isEmpty())
            f.typeInto("cboRoger", typed);
        f.ok();
        if (after < 0) {
            QCOMPARE(f.warnings, QStringList{"Roger tone: choose a number from 1 to 10."});
            QVERIFY(!image.isModified());
        } else {
            QCOMPARE(image.byte(0xC6A), quint8(after));
        }
    }

    void waitTime_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("stored");
        // The byte is the entry times 20: 0.3 gives 6, 0.5 gives 10 and 12 gives 240, which still
        // fits in a byte.
        QTest::newRow("0.3") << "0.3" << 6;
        QTest::newRow("0.5") << "0.5" << 10;
        QTest::newRow("1") << "1" << 20;
        QTest::newRow("12") << "12" << 240;
    }
    void waitTime()
    {
        QFETCH(QString, entry);
        QFETCH(int, stored);
        MemoryImage image;
        Fixture f(image);
        f.choose("cboWTime", entry);
        f.ok();
        QCOMPARE(image.byte(0xC6E), quint8(stored));
    }

    void everyListStores()
    {
        MemoryImage image;
        // The flags are the two top bits, 0xC0. Their check boxes are hidden, so OK has to carry
        // them through: the 0xE3 expected at this address still has both.
        image.setByte(0xC62, 0xDC); // both stun flags set: they must stay
        Fixture f(image);
        f.choose("cboSqLevel", "9");
        f.choose("cboToT", "270s");
        f.choose("cboBattSave", "Off");
        f.choose("cboWorkModeA", "CH Freq");
        f.choose("cboWorkModeB", "MR");
        f.choose("cboScanModes", "Seek");
        f.choose("cboVFOStep", "6.25K");
        f.choose("cboLamp", "On");
        f.choose("cboColor", "Purple");
        f.choose("cboAutoLock", "On");
        f.choose("cboVoice", "English");
        f.choose("cboBeepTone", "Off");
        f.choose("cboMainWatch", "B");
        f.choose("cboVoxLevel", "9");
        f.choose("cboVoxDelay", "4sec");
        f.choose("cboMsgMode", "MSG");
        f.typeInto("txtPoweronmsg", "HELLO");
        // The type has to come before the code, because picking it replaces the code texts and
        // switches on the filter that raises abcd.
        f.choose("cboPttID", "DTMF");
        f.typeInto("TxtBOT", "1234abcd");
        QTest::keyClick(f.check("chkDisPTT"), Qt::Key_Space);
        QTest::keyClick(f.check("chkPTTCancelSQ"), Qt::Key_Space);
        QTest::keyClick(f.check("chkSideTone"), Qt::Key_Space);
        QTest::keyClick(f.check("chkRoger"), Qt::Key_Space);
        QTest::keyClick(f.check("chkDisName"), Qt::Key_Space);
        f.ok();
        QVERIFY(f.warnings.isEmpty());
        // Controls left alone keep the new image's values: 0xFF at 0xC6D is no priority channel,
        // and 0xA0 at 0xC6E is the wait time 8 as 8 * 20 = 160.
        QCOMPARE(image.read(0xC60, 16).toHex(' '),
                 hex("17 EE E3 09 09 09 03 01 01 32 08 00 00 FF A0 FF").toHex(' '));
        QCOMPARE(image.read(0xC70, 16).toHex(' '),
                 hex("36 38 30 32 34 39 FF FF 48 45 4C 4C 4F FF FF FF").toHex(' '));
        // 1234ABCD fills four packed bytes, with its length 08 in the eighth. The 35 between them
        // is left over from the MSK text 12345, as 45 52 is from TALVER. The second code was not
        // typed: picking DTMF set it to 123, stored as 12 3F with length 03.
        QCOMPARE(image.read(0xC80, 16).toHex(' '),
                 hex("12 34 AB CD 35 FF FF 08 12 3F FF FF 45 52 FF 03").toHex(' '));
    }

    void cancelAndEscWriteNothing_data()
    {
        QTest::addColumn<bool>("esc");
        QTest::newRow("Cancel") << false;
        QTest::newRow("Esc") << true;
    }
    void cancelAndEscWriteNothing()
    {
        QFETCH(bool, esc);
        MemoryImage image;
        Fixture f(image);
        // Lists, text fields and check boxes are all operated before the dialog is left, so a
        // control that wrote to the image at once instead of on OK would be caught.
        for (const char *name :
             {"cboSqLevel", "cboToT", "cboBattSave", "cboWorkModeA", "cboWorkModeB", "cboScanModes",
              "cboVFOStep", "cboLamp", "cboColor", "cboAutoLock", "cboVoice", "cboBeepTone",
              "cboMainWatch", "cboWTime", "cboVoxLevel", "cboVoxDelay", "cboMsgMode", "cboPttID"})
            QTest::keyClick(f.combo(name), Qt::Key_End);
        f.typeInto("cboPri", "2");
        f.typeInto("cboRoger", "7");
        f.typeInto("txtPoweronmsg", "ABC");
        f.typeInto("TxtBOT", "54321");
        for (const char *name :
             {"chkDisPTT", "chkPTTCancelSQ", "chkSideTone", "chkRoger", "chkDisName"})
            QTest::keyClick(f.check(name), Qt::Key_Space);
        if (esc)
            QTest::keyClick(f.combo("cboSqLevel"), Qt::Key_Escape);
        else
            f.cancel();
        QCOMPARE(f.dialog.result(), int(QDialog::Rejected));
        QVERIFY(!f.dialog.isVisible());
        QVERIFY(f.warnings.isEmpty());
        QCOMPARE(image.bytes().toHex(), image.baseline().toHex());
    }

    void leavingCodeField_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        // A DTMF code needs at least three digits and a 5-Tone code all five, while an MSK code
        // may be empty.
        QTest::newRow("DTMF 2 digits") << "DTMF"
                                       << "12" << true;
        QTest::newRow("DTMF 3 digits") << "DTMF"
                                       << "123" << false;
        QTest::newRow("5-tone 4 digits") << "5-Tone"
                                         << "1234" << true;
        QTest::newRow("5-tone 5 digits") << "5-Tone"
                                         << "12345" << false;
        QTest::newRow("MSK empty") << "MSK"
                                   << "" << false;
    }
    void leavingCodeField()
    {
        QFETCH(QString, type);
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        MemoryImage image;
        Fixture f(image);
        f.choose("cboPttID", type);
        f.typeInto("TxtEOT", typed);
        QTest::keyClick(f.edit("TxtEOT"), Qt::Key_Tab);
        // Events are processed so that a check put off until after the focus change has also run
        // before the warnings and the focus are looked at.
        QCoreApplication::processEvents();
        if (refused) {
            QCOMPARE(f.warnings, QStringList{"Input format error!"});
            QCOMPARE(QApplication::focusWidget(), f.edit("TxtEOT"));
        } else {
            QVERIFY(f.warnings.isEmpty());
            QVERIFY(QApplication::focusWidget() != f.edit("TxtEOT"));
        }
    }

    void leavingCodeFieldForCancelIsQuiet()
    {
        MemoryImage image;
        Fixture f(image);
        f.choose("cboPttID", "DTMF");
        // One digit is too short for DTMF, and the click on Cancel takes the focus from the field.
        // No warning may appear, not even a delayed one once the events have run.
        f.typeInto("TxtBOT", "1");
        f.cancel();
        QCoreApplication::processEvents();
        QVERIFY(f.warnings.isEmpty());
        QCOMPARE(f.dialog.result(), int(QDialog::Rejected));
        QCOMPARE(image.bytes().toHex(), image.baseline().toHex());
    }

    // A short code reaches OK when the user clicks it straight from the field:
    // one warning, nothing stored, the dialog stays open.
    void okRefusesShortCode()
    {
        MemoryImage image;
        Fixture f(image, Language::Chinese);
        f.choose("cboPttID", "5-Tone");
        f.typeInto("TxtBOT", "123");
        f.ok();
        QCoreApplication::processEvents();
        // Leaving the field and pressing OK both find the short code, so the comparison with a
        // list of one entry matters: the user must not be warned twice.
        QCOMPARE(f.warnings, QStringList{QStringLiteral("输入格式错误！")});
        QVERIFY(f.dialog.isVisible());
        QCOMPARE(QApplication::focusWidget(), f.edit("TxtBOT"));
        QCOMPARE(image.bytes().toHex(), image.baseline().toHex());
    }

    // Every control the field table names is in the dialog, and over random
    // settings blocks it shows the value the block reads as; OK without a
    // change stores the block back as the block's own write does.
    void controlsFollowTheFieldTable()
    {
        // The fixed seed produces the same 20 blocks in each run, so a failing round can be
        // repeated.
        QRandomGenerator rng(0xF1E1D);
        for (int round = 0; round < 20; ++round) {
            MemoryImage image;
            for (int a = Region::Settings; a <= Region::SettingsEnd; ++a)
                image.setByte(a, quint8(rng.bounded(256)));
            // Set after the random fill, which would otherwise overwrite it. The remainder runs
            // through 0, 1 and 2, so MSK, DTMF and 5-Tone each get several rounds.
            image.setByte(0xC68, quint8(round % 3)); // a PTT-ID type with codes to show
            // The copy is read and written back without the dialog. That gives the form in which
            // out-of-range values are stored, and the dialog has to arrive at the same bytes.
            MemoryImage expected = image;
            writeOptionalFeatures(expected, readOptionalFeatures(expected));
            const OptionalFeatures o = readOptionalFeatures(image);

            Fixture f(image);
            for (int i = 0; i < int(OptionField::Count); ++i) {
                const OptionField field = OptionField(i);
                const char *name = optionFieldControl(field);
                // A field with no control of its own gives a null name and is skipped here; the
                // byte comparison after OK still covers it.
                if (!name)
                    continue;
                QWidget *w = f.dialog.findChild<QWidget *>(QString::fromLatin1(name));
                QVERIFY2(w, name);
                if (auto *check = qobject_cast<QCheckBox *>(w)) {
                    QCOMPARE(check->isChecked(), optionValue(o, field) != 0);
                } else {
                    auto *list = qobject_cast<QComboBox *>(w);
                    QVERIFY2(list, name);
                    // An editable list can show a value that has no entry, such as priority
                    // channel 200, so its index says nothing and only the stored bytes are
                    // checked.
                    if (!list->isEditable())
                        QCOMPARE(list->currentIndex(), optionValue(o, field));
                }
            }
            f.ok();
            // Random blocks hold values that could not be typed, yet OK must accept them as long
            // as nobody has touched the fields.
            QVERIFY(f.warnings.isEmpty());
            QCOMPARE(image.bytes().toHex(), expected.bytes().toHex());
        }
    }
};

QTEST_MAIN(TestFrmOptFeatures)
#include "tst_frmoptfeatures.moc"
