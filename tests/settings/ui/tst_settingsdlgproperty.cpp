// Opening each settings dialog and pressing OK without touching anything may
// change only the bytes (and bits) the dialog owns, and a second open and OK
// changes nothing more: every read-as substitution settles in one step.

#include "settings/ui/frmMemoryMap.h"
#include "settings/ui/frmModelInfo.h"
#include "settings/ui/frmOptSignal.h"
#include "settings/ui/frmRadio.h"

#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>

#include <functional>

using namespace zr;

namespace {

// Seeds run from 1 up to and including this number, and each seed fixes its image, so the seed
// named in a failure message is enough to rebuild that image.
constexpr int ImageCount = 200;

// The bits each dialog may change, per address.
using Owned = std::function<quint8(int address)>;

// A random image whose band limits were decoded from it, as after a read.
// Broadcast frequencies are a mix of erased, well-formed and garbage ones.
MemoryImage randomImage(quint32 seed)
{
    QRandomGenerator rng(seed);
    MemoryImage image;
    QByteArray bytes(Region::ImageSize, 0);
    for (char &b : bytes)
        b = char(rng.bounded(256));
    image.replace(bytes);
    // Eleven entries of four bytes, from 0xC94 to 0xCBF, the same range that broadcastRadio() lets
    // its dialog change.
    for (int k = 0; k < 11; ++k) {
        const int at = 0xC94 + 4 * k;
        switch (rng.bounded(3)) {
        case 0:
            image.fill(at, 4, 0xFF);
            break;
        case 1:
            // Both halves of a byte get a digit from 0 to 9, so 9 and 5 become 0x95 and no half
            // holds A to F.
            for (int i = 0; i < 4; ++i)
                image.setByte(at + i, quint8(rng.bounded(10) << 4 | rng.bounded(10)));
            break;
        // Left as it is, the entry keeps its random bytes and serves as the garbage case.
        default:
            break;
        }
    }
    // A plain random byte would be below 12 in only about one image in twenty. Forcing it in half
    // of them exercises small values as often as large ones.
    if (rng.bounded(2))
        image.setByte(0xC90, quint8(rng.bounded(12)));
    if (rng.bounded(2))
        image.setByte(0xFB6, quint8(rng.bounded(100)));
    // Decoding comes after the last byte is set, so the limits belong to the final bytes.
    // checkDialog() later compares them with the limits found after OK.
    image.decodeBandLimits();
    image.takeBaseline();
    return image;
}

void clickOk(QDialog &dialog, const char *name)
{
    auto *ok = dialog.findChild<QPushButton *>(QLatin1String(name));
    QVERIFY(ok);
    dialog.show();
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

// Runs `openAndOk` twice on each random image and checks both rules.
void checkDialog(const std::function<void(MemoryImage &)> &openAndOk, const Owned &owned)
{
    for (quint32 seed = 1; seed <= ImageCount; ++seed) {
        MemoryImage image = randomImage(seed);
        const QByteArray before = image.bytes();
        const BandLimits limits = image.bandLimits();
        openAndOk(image);
        // QVERIFY and QCOMPARE in clickOk() return only from that helper. Without this check the
        // loop would go on through the remaining seeds after a failure.
        if (QTest::currentTestFailed())
            return;
        const QByteArray once = image.bytes();
        for (int a = 0; a < Region::ImageSize; ++a) {
            // The exclusive or leaves a 1 for each bit that differs. With an owned mask of 0x17, a
            // change from 0x05 to 0x0D gives 0x08, which lies outside the mask and fails.
            const quint8 changed = quint8(before[a] ^ once[a]);
            if (changed & ~owned(a))
                QFAIL(qPrintable(QStringLiteral("seed %1: byte 0x%2 changed from %3 to %4")
                                     .arg(seed)
                                     .arg(a, 3, 16, QLatin1Char('0'))
                                     .arg(quint8(before[a]), 2, 16, QLatin1Char('0'))
                                     .arg(quint8(once[a]), 2, 16, QLatin1Char('0'))));
        }
        // The byte mask does not cover the decoded limits, so they are compared on their own.
        QCOMPARE(image.bandLimits(), limits);
        // The second round starts from the image the first one left. Here the mask no longer
        // counts: even an owned byte must stay as it is.
        openAndOk(image);
        if (image.bytes() != once)
            QFAIL(qPrintable(QStringLiteral("seed %1: a second OK changed the image").arg(seed)));
    }
}

} // namespace

class TestSettingsDialogProperty : public QObject
{
    Q_OBJECT

private slots:
    void broadcastRadio()
    {
        checkDialog(
            [](MemoryImage &image) {
                frmRadio dialog(image, Language::English);
                clickOk(dialog, "CmdOK");
            },
            [](int a) -> quint8 {
                if (a == 0xC90)
                    return 0xFF;
                // Bits 0, 1, 2 and 4 may change. The other four must come back exactly as they
                // were read.
                if (a == 0xC91)
                    return 0x17;
                return a >= 0xC94 && a <= 0xCBF ? 0xFF : 0x00;
            });
    }

    void modelInformation()
    {
        // The mask is zero at each address, so an untouched OK has to leave the whole image alone,
        // whatever random bytes it holds.
        checkDialog(
            [](MemoryImage &image) {
                frmModelInfo dialog(image, Language::English);
                // Nothing was edited, so a question here is a failure in itself, even if the image
                // stays the same.
                dialog.setMessageBoxes([](const MessageBoxRequest &) {
                    QTest::qFail("asked to confirm without a change", __FILE__, __LINE__);
                    return QMessageBox::Cancel;
                });
                clickOk(dialog, "cmdOK");
            },
            [](int) -> quint8 { return 0x00; });
    }

    void memoryMap()
    {
        checkDialog(
            [](MemoryImage &image) {
                frmMemoryMap dialog(image, Language::English);
                clickOk(dialog, "cmdOK");
            },
            [](int) -> quint8 { return 0x00; });
    }

    void optionSignal()
    {
        checkDialog(
            [](MemoryImage &image) {
                const Language lang = Language::English;
                frmOptSignal panel(image, lang);
                // The panel is not driven through an OK button. Loading the controls and storing
                // them straight back takes the place of opening and pressing OK.
                panel.RefreshAll();
                panel.SaveData();
            },
            [](int a) -> quint8 { return a == 0xFB6 || a == 0xFB7 ? 0xFF : 0x00; });
    }
};

QTEST_MAIN(TestSettingsDialogProperty)
#include "tst_settingsdlgproperty.moc"
