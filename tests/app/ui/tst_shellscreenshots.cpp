// Renders the port dialog listing devices (from a fixed device list), the
// keyboard shortcuts page and the question asked when the program is closed
// with unsaved changes, in both languages. Every control must lie inside its window; with
// ZR_SCREENSHOT_DIR set, the pictures are written there (docs/screenshots in
// the user guide).

#include "app/languagesetting.h"
#include "app/ui/MDIForm1.h"
#include "app/ui/frmShortcuts.h"
#include "link/ui/frmComPort.h"
#include "screenshots.h"

#include <QApplication>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace zr;

namespace {

// Takes the place of a search for real serial ports, so the pictures do not depend on the hardware
// of the machine. The two ttyS entries have no description, maker or ids and the two USB ones have
// them, so the dialog has to lay out bare and detailed rows together.
class FixedDevices : public SerialDeviceSource
{
public:
    QList<SerialDeviceInfo> devices() const override
    {
        return {
            {"/dev/ttyS0", "", "", std::nullopt, std::nullopt},
            {"/dev/ttyACM0", "u-blox GNSS receiver", "u-blox AG", quint16(0x1546), quint16(0x01a7)},
            {"/dev/ttyUSB0", "USB Serial", "1a86", quint16(0x1a86), quint16(0x7523)},
            {"/dev/ttyS1", "", "", std::nullopt, std::nullopt},
        };
    }
};

// A failed check here returns from this helper and not from its caller. The test is still marked
// as failed, but its remaining lines run.
void save(const QImage &image, const QString &name)
{
    QVERIFY(!image.isNull());
    QVERIFY(test::saveScreenshot(image, name));
}

// findChildren() goes down through all levels, while geometry() is relative to the direct parent.
// Grandchildren are therefore left out: their coordinates cannot be compared with the rectangle of
// w. Call it after the window is shown, since before that no child is visible and nothing would be
// checked.
void allInside(QWidget *w)
{
    for (QWidget *child : w->findChildren<QWidget *>()) {
        if (child->isVisible() && child->parentWidget() == w)
            QVERIFY2(w->rect().contains(child->geometry()), qPrintable(child->objectName()));
    }
}

QString suffix(Language lang)
{
    return lang == Language::Chinese ? QStringLiteral("zh") : QStringLiteral("en");
}

} // namespace

class TestShellScreenshots : public QObject
{
    Q_OBJECT

    QTemporaryDir m_settings;

private slots:
    void initTestCase()
    {
        // These paths must be set before the first QSettings is created, because setPath() does
        // not affect objects that already exist. The language stored by quitQuestion() then lands
        // in the temporary directory and not in the user's own settings.
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
    }

    void portDialog_data()
    {
        QTest::addColumn<Language>("lang");
        QTest::newRow("en") << Language::English;
        QTest::newRow("zh") << Language::Chinese;
    }
    void portDialog()
    {
        QFETCH(Language, lang);
        FixedDevices devices;
        int number = 1;
        QString path;
        // This path is not among the fixed devices, so the dialog is given a recent port that its
        // device list does not contain.
        QString recent = QStringLiteral("/dev/pts/3");
        frmComPort d(number, path, recent, devices, lang);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        allInside(&d);
        save(test::windowPicture(&d), QStringLiteral("comport-") + suffix(lang));
    }

    void shortcutsPage_data()
    {
        QTest::addColumn<Language>("lang");
        QTest::newRow("en") << Language::English;
        QTest::newRow("zh") << Language::Chinese;
    }
    void shortcutsPage()
    {
        QFETCH(Language, lang);
        frmShortcuts d(lang, {{QStringLiteral("Ctrl+N"), QStringLiteral("New")},
                              {QStringLiteral("Ctrl+O"), QStringLiteral("Open...")}});
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        allInside(&d);
        save(test::windowPicture(&d), QStringLiteral("shortcuts-") + suffix(lang));
    }

    // The real question of the real window, taken while it is up.
    void quitQuestion_data()
    {
        QTest::addColumn<Language>("lang");
        QTest::newRow("en") << Language::English;
        QTest::newRow("zh") << Language::Chinese;
    }
    void quitQuestion()
    {
        QFETCH(Language, lang);
        {
            // The window takes no language argument, so the language is handed over through the
            // settings. The inner scope destroys the settings object, which writes the value out
            // before the window is built.
            QSettings settings(QString::fromLatin1(SettingsOrganisation),
                               QString::fromLatin1(SettingsApplication));
            storeLanguage(settings, lang);
        }
        MDIForm1 w;
        w.resize(1100, 620);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // A byte changed directly in the image leaves it unsaved, which brings up the question on
        // close.
        w.image().setByte(0xFBA, 0x77);
        w.updateCaption();
        QImage shot;
        // close() does not return until the question is answered, so the answer has to be queued
        // first. The timer fires inside the event loop of the message box, takes both pictures and
        // presses Cancel.
        QTimer::singleShot(0, &w, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            QVERIFY(QTest::qWaitForWindowExposed(box));
            shot = test::windowPicture(&w);
            const QImage question = test::windowPicture(box);
            QPainter p(&shot);
            p.fillRect(shot.rect(), QColor(0, 0, 0, 60));
            // Centres the question on the window: a box 300 wide on a picture 1100 wide starts at
            // x = 400.
            const QPoint at((shot.width() - question.width()) / 2,
                            (shot.height() - question.height()) / 2);
            // The shadow is painted before the question, which then covers all of it but a strip
            // of 4 pixels at the right and the bottom.
            p.fillRect(QRect(at + QPoint(4, 4), question.size()), QColor(0, 0, 0, 80));
            p.drawImage(at, question);
            p.end();
            QTest::mouseClick(box->button(QMessageBox::Cancel), Qt::LeftButton);
        });
        w.close();
        QVERIFY(w.isVisible()); // Cancel keeps it open
        save(shot, QStringLiteral("quit-") + suffix(lang));
    }
};

QTEST_MAIN(TestShellScreenshots)
#include "tst_shellscreenshots.moc"
