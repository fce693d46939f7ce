/*
 * Checks the application state object: its starting values, and that its setters signal real
 * changes only. One data-driven test goes through the properties by name using Qt's meta-object
 * system, while two others call setters directly and look at what the signals carry. Each test,
 * and each data row, builds its own AppState, so no order between them matters.
 */
#include "app/appstate.h"

#include <QSignalSpy>
#include <QTest>

using namespace zr;

class TestAppState : public QObject
{
    Q_OBJECT

private slots:
    void freshStart()
    {
        const AppState state;
        QCOMPARE(state.LanguageCode(), Language::English);
        QVERIFY(state.ToneList().isEmpty());
        QCOMPARE(state.OpenWindows(), quint8(1));
        QCOMPARE(state.TransferDirection(), AppState::ReadFromRadio);
        QCOMPARE(state.SerialPortNumber(), 1);
        QCOMPARE(state.SerialDevicePath(), QString());
    }

    // Every setter signals a change once, and setting the value it already
    // holds signals nothing (a window would otherwise relabel for nothing).
    void setterSignalsOnlyAChange_data()
    {
        // Each value must differ from the one a fresh AppState holds, or the test body fails
        // before it writes anything.
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("language") << "LanguageCode" << QVariant::fromValue(Language::Chinese);
        QTest::newRow("tones") << "ToneList" << QVariant(QStringList{"None", "67.0"});
        QTest::newRow("open windows") << "OpenWindows" << QVariant::fromValue(quint8(9));
        QTest::newRow("direction")
            << "TransferDirection" << QVariant::fromValue(AppState::WriteToRadio);
        QTest::newRow("port") << "SerialPortNumber" << QVariant(20);
        QTest::newRow("device") << "SerialDevicePath" << QVariant(QStringLiteral("/dev/pts/3"));
    }
    void setterSignalsOnlyAChange()
    {
        QFETCH(QString, property);
        QFETCH(QVariant, value);
        AppState state;
        // Looking the property up by name lets one body serve all rows. An unknown name gives
        // index -1 and an invalid property, which the next check catches.
        const QMetaProperty meta =
            state.metaObject()->property(state.metaObject()->indexOfProperty(qPrintable(property)));
        QVERIFY(meta.isValid() && meta.hasNotifySignal());
        QSignalSpy changed(&state, meta.notifySignal());
        const QVariant before = meta.read(&state);
        QVERIFY(before != value);

        QVERIFY(meta.write(&state, value));
        QCOMPARE(meta.read(&state), value);
        QCOMPARE(changed.size(), 1);
        QVERIFY(meta.write(&state, value));
        QCOMPARE(changed.size(), 1);
        // Going back to the first value is a change like any other, so the count rises to 2.
        QVERIFY(meta.write(&state, before));
        QCOMPARE(meta.read(&state), before);
        QCOMPARE(changed.size(), 2);
    }

    void languageSignalCarriesTheNewLanguage()
    {
        AppState state;
        QList<Language> seen;
        connect(&state, &AppState::languageCodeChanged, this,
                [&seen](Language lang) { seen << lang; });
        state.setLanguageCode(Language::Chinese);
        // The repeated call must add nothing, so three calls leave two entries in `seen`.
        state.setLanguageCode(Language::Chinese);
        state.setLanguageCode(Language::English);
        QCOMPARE(seen, (QList<Language>{Language::Chinese, Language::English}));
    }

    // setOpenWindow changes only the bits it is given.
    void openWindowBits()
    {
        AppState state;
        QSignalSpy changed(&state, &AppState::openWindowsChanged);
        // A fresh state holds 0x01, so adding 0x08 gives 0x09.
        state.setOpenWindow(0x08, true);
        QCOMPARE(state.OpenWindows(), quint8(0x09));
        state.setOpenWindow(0x08, true);
        QCOMPARE(changed.size(), 1);
        // Clearing 0x01 from 0x09 leaves 0x08, showing that the other bit is kept.
        state.setOpenWindow(0x01, false);
        QCOMPARE(state.OpenWindows(), quint8(0x08));
        state.setOpenWindow(0x08, false);
        QCOMPARE(state.OpenWindows(), quint8(0x00));
        // Four calls were made, but the second changed nothing, so three signals remain. The last
        // one carries the final value, 0.
        QCOMPARE(changed.size(), 3);
        QCOMPARE(changed.last().first().value<quint8>(), quint8(0));
    }
};

QTEST_GUILESS_MAIN(TestAppState)
#include "tst_appstate.moc"
