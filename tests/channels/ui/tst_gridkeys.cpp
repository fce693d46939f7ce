// The grids' key table against the keys the channel and VFO windows really
// bind: a key added to a window without the table (and so without the
// Keyboard Shortcuts page) fails here.

#include "channels/ui/frmChannel.h"
#include "channels/ui/frmVFO.h"
#include "channels/ui/gridkeys.h"
#include "image/codecs.h"

#include <QAction>
#include <QLibraryInfo>
#include <QSet>
#include <QTest>
#include <QTranslator>

#include <cstring>

using namespace zr;

// Checks the key table in both directions: what it lists must be bound in the windows, and what
// the windows bind must be listed. boundKeys() collects the shortcuts from a window's actions, and
// the tests compare them with gridKeyBindings() by action name. The other tests look for keys
// bound twice and check the texts shown for the keys in English and Chinese. The windows are built
// but not shown, as no key is pressed.
class TestGridKeys : public QObject
{
    Q_OBJECT

    MemoryImage m_image;
    Language m_lang = Language::English;
    QStringList m_tones = buildToneList(Language::English);
    CellCursor m_cursor;

    /// Every action of the window that binds keys, by object name.
    static QHash<QString, QList<QKeySequence>> boundKeys(const QWidget &w)
    {
        // Names must be unique within a window, because insert() replaces an earlier entry. An
        // action without a name lands under the empty string, which the table check then reports.
        QHash<QString, QList<QKeySequence>> keys;
        for (const QAction *a : w.findChildren<QAction *>())
            if (!a->shortcuts().isEmpty())
                keys.insert(a->objectName(), a->shortcuts());
        return keys;
    }

private slots:
    void windowsBindWhatTheTableSays()
    {
        frmChannel channel(m_image, m_lang, m_tones, m_cursor);
        frmVFO vfo(m_image, m_lang, m_tones, m_cursor);
        const auto channelKeys = boundKeys(channel);
        const auto vfoKeys = boundKeys(vfo);
        QSet<QString> listed;
        for (const GridKeyBinding &b : gridKeyBindings()) {
            QVERIFY2(!b.description.text(Language::English).isEmpty(), b.action);
            QVERIFY2(!b.description.text(Language::Chinese).isEmpty(), b.action);
            QVERIFY(!b.keysText(Language::English).isEmpty());
            // Entries without an action describe keys that no QAction binds, so just their texts
            // can be checked.
            if (!b.action)
                continue;
            const QString name = QString::fromLatin1(b.action);
            listed << name;
            // The order of the keys counts as well. A name the window lacks gives an empty list,
            // which does not match the table's keys.
            QCOMPARE(channelKeys.value(name), b.keys);
            QCOMPARE(vfoKeys.contains(name), !b.channelOnly);
            if (!b.channelOnly)
                QCOMPARE(vfoKeys.value(name), b.keys);
        }
        // The other direction: an action bound in a window but absent from the table.
        for (const QString &name : channelKeys.keys())
            QVERIFY2(listed.contains(name), qPrintable(name + " binds keys the table lacks"));
        for (const QString &name : vfoKeys.keys())
            QVERIFY2(listed.contains(name), qPrintable(name + " binds keys the table lacks"));
    }

    void noKeyIsBoundTwice()
    {
        frmChannel channel(m_image, m_lang, m_tones, m_cursor);
        // Qt triggers neither action when two claim the same key in one context. The channel
        // window is enough here, since the test above holds the VFO window's keys to a subset of
        // it.
        QHash<QKeySequence, QString> owner;
        for (const auto &[name, keys] : boundKeys(channel).asKeyValueRange())
            for (const QKeySequence &key : keys) {
                QVERIFY2(!owner.contains(key),
                         qPrintable(key.toString() + ": " + name + " and " + owner.value(key)));
                owner.insert(key, name);
            }
    }

    void keysTexts()
    {
        QCOMPARE(gridShortcuts("actRedo"),
                 (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Y),
                                      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}));
        QVERIFY(gridShortcuts("actNoSuchAction").isEmpty());
        // The action may be null, so it is tested before strcmp().
        for (const GridKeyBinding &b : gridKeyBindings())
            if (b.action && std::strcmp(b.action, "actRedo") == 0)
                QCOMPARE(b.keysText(Language::English), QStringLiteral("Ctrl+Y, Ctrl+Shift+Z"));
    }

    // With the toolkit's Chinese texts (which call Return and Enter both
    // "回车"), no line of the page names one key twice.
    void chineseKeysNamedApart()
    {
        QTranslator qt;
        if (!qt.load(QStringLiteral("qtbase_zh_CN"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QSKIP("the toolkit's Chinese texts are not installed");
        // Installed before keysText() is called, because key names are translated when the text is
        // made.
        QCoreApplication::installTranslator(&qt);
        for (const GridKeyBinding &b : gridKeyBindings()) {
            const QStringList keys = b.keysText(Language::Chinese).split(QStringLiteral("、"));
            // A set drops repeats: a line with "回车" twice has two entries but a set of one.
            QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
        }
        QCoreApplication::removeTranslator(&qt);
    }
};

QTEST_MAIN(TestGridKeys)
#include "tst_gridkeys.moc"
