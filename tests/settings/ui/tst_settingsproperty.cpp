// Opening a settings dialog on any image and pressing OK without touching a
// control changes only what that dialog owns, and a second round changes
// nothing more: every read-as substitution settles in one step.

#include "settings/ui/frmKeySet.h"
#include "settings/ui/frmOptFeatures.h"
#include "signalling/ui/frmStun.h"

#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>

#include <functional>

using namespace zr;

namespace {

constexpr int Rounds = 200;

using Opener = std::function<QDialog *(MemoryImage &)>;

// Bits of each address a dialog may change; all others must stay.
using OwnedBits = std::function<QByteArray(const MemoryImage &before)>;

// A mask with no bit set, as long as the image. Each dialog's mask starts from this and adds the
// bits it may change.
QByteArray nothingOwned()
{
    return QByteArray(Region::ImageSize, 0);
}

// Builds the mask by first granting the 48 bytes from 0xC60 to 0xC8F, then taking back what the
// dialog must preserve. The result depends on the image, because the PTT-ID type decides which
// code bytes are in use.
QByteArray optionFeaturesOwned(const MemoryImage &before)
{
    QByteArray m = nothingOwned();
    for (int a = 0xC60; a <= 0xC8F; ++a)
        m[a] = char(0xFF);
    for (int a : {0xC6B, 0xC6C, 0xC6F})
        m[a] = 0;
    // Takes bits out of the mask so that they must survive. At 0xC62, 0xFF without 0xC0 leaves
    // 0x3F, so the top two bits are protected.
    auto keep = [&m](int a, int bits) { m[a] = char(quint8(m[a]) & ~bits); };
    keep(0xC61, 0x08); // dual watch: no visible control
    keep(0xC62, 0xC0); // stun flags
    keep(0xC65, 0xF0);
    // 0x33 and 0xC4 together make 0xF7, so 0x08 is the one bit of this byte the dialog may change.
    // The 0x33 part is what keyAssignment() owns.
    keep(0xC69, 0x33 | 0xC4); // key assignment and bits nobody edits
    keep(0xC6A, 0x07);
    // Code-row bytes the (read-as) PTT-ID type does not use.
    const int type = before.byte(0xC68) > 2 ? 0 : before.byte(0xC68);
    // The lists cover two rows eight bytes apart. A stored type of 7 is above 2 and reads as 0, so
    // 0xC86 and 0xC87 must stay in the first row, and 0xC8E and 0xC8F in the second.
    const QList<int> unused = type == 0   ? QList<int>{0xC86, 0xC87, 0xC8E, 0xC8F}
                              : type == 1 ? QList<int>{0xC84, 0xC85, 0xC86, 0xC8C, 0xC8D, 0xC8E}
                                          : QList<int>{0xC83, 0xC84, 0xC85, 0xC86, 0xC87,
                                                       0xC8B, 0xC8C, 0xC8D, 0xC8E, 0xC8F};
    for (int a : unused)
        m[a] = 0;
    return m;
}

// The caller's generator moves on with each call, so successive rounds get different images while
// the whole sequence still follows from one seed.
MemoryImage randomImage(QRandomGenerator &rng)
{
    QByteArray bytes(Region::ImageSize, 0);
    for (char &b : bytes)
        b = char(rng.bounded(256));
    // A third of the images get a valid PTT-ID type, so every code layout
    // is covered often.
    if (rng.bounded(3) == 0)
        bytes[0xC68] = char(rng.bounded(3));
    MemoryImage image;
    image.replace(bytes);
    return image;
}

// The result is read after the click, which works because accepting a QDialog hides it without
// deleting it. The caller keeps ownership.
void pressOk(QDialog *dialog, const char *okName)
{
    dialog->show();
    auto *ok = dialog->findChild<QPushButton *>(QString::fromLatin1(okName));
    QVERIFY(ok);
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
}

} // namespace

class TestSettingsProperty : public QObject
{
    Q_OBJECT

    void run(const Opener &open, const char *okName, const OwnedBits &owned, quint32 seed)
    {
        QRandomGenerator rng(seed);
        for (int round = 0; round < Rounds; ++round) {
            MemoryImage image = randomImage(rng);
            const QByteArray before = image.bytes();
            // The mask is taken before the dialog runs. OK may rewrite the type byte at 0xC68, and
            // a mask built afterwards could describe another layout.
            const QByteArray mask = owned(image);
            {
                // The opener returns a new dialog that this scope owns. It is destroyed before the
                // image is read, so anything stored on destruction is counted too.
                std::unique_ptr<QDialog> dialog(open(image));
                pressOk(dialog.get(), okName);
            }
            const QByteArray once = image.bytes();
            for (int a = 0; a < Region::ImageSize; ++a) {
                const quint8 changed = quint8(before[a] ^ once[a]);
                if (changed & ~quint8(mask[a]))
                    QFAIL(qPrintable(QStringLiteral("round %1: 0x%2 went from %3 to %4")
                                         .arg(round)
                                         .arg(a, 3, 16)
                                         .arg(quint8(before[a]), 2, 16, QLatin1Char('0'))
                                         .arg(quint8(once[a]), 2, 16, QLatin1Char('0'))));
            }
            {
                // A fresh dialog reads the stored bytes again. Reusing the first one would only
                // test the values still held in its controls.
                std::unique_ptr<QDialog> dialog(open(image));
                pressOk(dialog.get(), okName);
            }
            // On failure both states of 0xC60 to 0xC8F are printed as hex, one above the other, so
            // the differing byte can be found by eye.
            if (image.bytes() != once)
                QFAIL(qPrintable(
                    QStringLiteral("round %1: a second OK changed\n%2\n%3")
                        .arg(round)
                        .arg(QString::fromLatin1(once.mid(0xC60, 48).toHex(' ')))
                        .arg(QString::fromLatin1(image.bytes().mid(0xC60, 48).toHex(' ')))));
        }
    }

private slots:
    void optionFeatures()
    {
        // Channels and language come from their own generator, which leaves the image sequence
        // alone. It also moves on between the two openings of a round, so the second OK may see
        // another language and channel list and must still change nothing.
        QRandomGenerator channels(7);
        run(
            [&channels](MemoryImage &image) -> QDialog * {
                QList<int> programmed;
                // Each channel from 1 to 128 is listed with a chance of one in four, which gives
                // about 32 per opening.
                for (int n = 1; n <= 128; ++n)
                    if (channels.bounded(4) == 0)
                        programmed << n;
                auto *d = new frmOptFeatures(image, Language(channels.bounded(2)), programmed);
                // An untouched dialog must accept its own read-as values, so a warning counts as a
                // failure.
                d->setMessageBoxes([](const MessageBoxRequest &box) {
                    QTest::qFail(qPrintable(QStringLiteral("unexpected warning: ") + box.text),
                                 __FILE__, __LINE__);
                    return QMessageBox::Ok;
                });
                return d;
            },
            "Command1", optionFeaturesOwned, 0x0F7F);
    }

    void keyAssignment()
    {
        run([](MemoryImage &image) -> QDialog * { return new frmKeySet(image, Language::English); },
            "cmdOK",
            [](const MemoryImage &) {
                QByteArray m = nothingOwned();
                // Bits 0, 1, 4 and 5 of one byte are all this dialog may change. The option
                // features mask protects these same bits.
                m[0xC69] = char(0x33);
                return m;
            },
            0x0C69);
    }

    void stun()
    {
        run([](MemoryImage &image) -> QDialog * { return new frmStun(image, Language::Chinese); },
            "Command1(0)",
            [](const MemoryImage &) {
                QByteArray m = nothingOwned();
                // Only the top two bits belong to this dialog. They are the stun flags that the
                // option features dialog has to keep.
                m[0xC62] = char(0xC0);
                return m;
            },
            0x57);
    }
};

QTEST_MAIN(TestSettingsProperty)
#include "tst_settingsproperty.moc"
