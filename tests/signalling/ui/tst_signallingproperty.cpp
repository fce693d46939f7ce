// Over many random images: opening each signalling dialog and pressing OK
// (Close for the embedded message) without touching anything changes no
// byte outside the bytes that dialog owns, and a second open and OK changes
// nothing more, so every read-as substitution settles in one step.

#include "image/memoryimage.h"
#include "link/ui/frmEmbMsg.h"
#include "signalling/ui/frm5Tone.h"
#include "signalling/ui/frmDTMF.h"
#include "signalling/ui/frmMSK.h"

#include "dialogtest.h"

#include <QRandomGenerator>

#include <bitset>
#include <functional>

using namespace zr;
using namespace zrtest;

namespace {

constexpr int kImages = 200;

using Owned = std::bitset<Region::ImageSize>;

void own(Owned &owned, int first, int last)
{
    for (int a = first; a <= last; ++a)
        owned.set(a);
}

// The bytes each dialog may write, written out from the block layouts.
Owned dtmfOwned()
{
    Owned o;
    own(o, 0xD00, 0xD05);
    own(o, 0xD07, 0xD07);
    own(o, 0xD30, 0xD39);
    own(o, 0xD3D, 0xD3D);
    own(o, 0xD40, 0xD44);
    own(o, 0xD48, 0xD4E);
    own(o, 0xD50, 0xD54);
    own(o, 0xD58, 0xD5E);
    for (int k = 0; k < 9; ++k) {
        own(o, 0xD60 + 16 * k, 0xD64 + 16 * k);
        own(o, 0xD68 + 16 * k, 0xD68 + 16 * k);
    }
    return o;
}

Owned fiveToneOwned()
{
    Owned o;
    own(o, 0xE00, 0xE0B);
    own(o, 0xE20, 0xE27);
    own(o, 0xE40, 0xE5F);
    own(o, 0xE60, 0xE64);
    own(o, 0xE68, 0xE6E);
    own(o, 0xE70, 0xE74);
    own(o, 0xE78, 0xE7E);
    own(o, 0xE80, 0xE9D);
    return o;
}

Owned rangeOwned(int first, int last)
{
    Owned o;
    own(o, first, last);
    return o;
}

// Random bytes, half of them small values or 0xFF so that lengths, list
// indices and codes in range turn up as often as bytes out of range.
QByteArray randomImage(quint32 seed)
{
    QRandomGenerator rng(seed);
    QByteArray b(Region::ImageSize, '\0');
    for (char &c : b) {
        const quint32 r = rng.generate();
        if (r & 1)
            c = char(r >> 8);
        else if ((r >> 1) % 8 == 0)
            c = char(0xFF);
        else
            c = char((r >> 8) % 24);
    }
    return b;
}

using OpenAndOk = std::function<void(MemoryImage &)>;

template <class Dlg> OpenAndOk okWith(const char *button)
{
    return [button](MemoryImage &image) {
        Dlg dlg(image, Language::English);
        dlg.template findChild<QPushButton *>(QString::fromLatin1(button))->click();
    };
}

} // namespace

class TestSignallingProperty : public QObject
{
    Q_OBJECT

    void check(const OpenAndOk &openAndOk, const Owned &owned,
               const std::function<void(const QByteArray &, const QByteArray &)> &extra = {})
    {
        for (quint32 seed = 1; seed <= kImages; ++seed) {
            MemoryImage image;
            image.replace(randomImage(seed));
            const QByteArray before = image.bytes();
            openAndOk(image);
            const QByteArray once = image.bytes();
            for (int a = 0; a < Region::ImageSize; ++a) {
                if (!owned.test(a) && before[a] != once[a])
                    QFAIL(qPrintable(
                        QStringLiteral("seed %1: byte 0x%2 changed").arg(seed).arg(a, 3, 16)));
            }
            if (extra)
                extra(before, once);
            openAndOk(image);
            if (image.bytes() != once)
                QFAIL(qPrintable(QStringLiteral("seed %1: a second OK changed %2")
                                     .arg(seed)
                                     .arg(differences(once, image.bytes()).join(' '))));
        }
    }

private slots:
    void dtmf() { check(okWith<frmDTMF>("Command1(0)"), dtmfOwned()); }

    void fiveTone()
    {
        // Selectors whose stored value has no list entry keep their byte;
        // with no standard selected the tone table is kept as well.
        check(okWith<frm5Tone>("Command1(0)"), fiveToneOwned(),
              [](const QByteArray &before, const QByteArray &after) {
                  const auto keeps = [&](int a) { return before[a] == after[a]; };
                  if (quint8(before[0xE05]) > 9)
                      QVERIFY(keeps(0xE05));
                  const quint8 alert = quint8(before[0xE06]);
                  if (alert >= 3 && alert <= 254)
                      QVERIFY(keeps(0xE06));
                  if (quint8(before[0xE08]) > 3) {
                      QVERIFY(keeps(0xE08));
                      QCOMPARE(after.mid(0xE40, 32), before.mid(0xE40, 32));
                  }
              });
    }

    void msk() { check(okWith<frmMSK>("Command1(0)"), rangeOwned(0xCC0, 0xCE7)); }

    void embeddedMessage()
    {
        check(okWith<frmEmbMsg>("cmdClose"), rangeOwned(0xC50, 0xC5F),
              [](const QByteArray &before, const QByteArray &after) {
                  // Every character but the filler survives, in order.
                  QByteArray kept = before.mid(0xC50, 16);
                  kept.replace(char(0xFF), QByteArray());
                  QCOMPARE(after.mid(0xC50, kept.size()), kept);
              });
    }
};

QTEST_MAIN(TestSignallingProperty)
#include "tst_signallingproperty.moc"
