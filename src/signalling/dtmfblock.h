#pragma once

#include "image/fields.h"
#include "image/memoryimage.h"
#include "texts/texts.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

/// The DTMF block of the image (0xD00-0xDEF): timing, decoder options, the
/// radio's own ID code, four stun codes and nine autodial numbers.
namespace zr::dtmf {

/// The one-byte settings, in the order the dialog stores them.
enum class Setting {
    DigitTime,        ///< units of 10 ms, 5-20
    InterDigitTime,   ///< units of 10 ms, 5-20
    FirstDigitTime,   ///< units of 10 ms, 5-20
    FirstDigitDelay,  ///< units of 50 ms, 2-20
    QtDelay,          ///< delay when a QT tone is in use, units of 50 ms, 2-20
    DKey,             ///< 0 D code, 1-16 seconds
    AutodialGroup,    ///< 0-8, group 1-9
    Signalling,       ///< 0 code squelch, 1 selective call
    IntermediateCode, ///< 0-15, the key of that nibble
    GroupCode,        ///< 0 Off, 1-6 the letters A-F
    AutoResetTimer,   ///< 0 Off, 1-15 seconds
    AlertTranspond,   ///< 0 Off, 1 call alert, 2 transpond with alert, 3 transpond with ID
};
constexpr int SettingCount = 12;

/// The block's byte settings, read through the functions of image/fields.h: `setting(s)` is where
/// one lives and how its byte reads, `unitMs(s)` the milliseconds per unit of a time setting (0 for
/// the others), `settingKey(s)` its key in the text form of the image ("digit_time", "group_code",
/// ...); `readSetting` gives its decoded value (read-as rule applied): a unit count for the times,
/// the list index for the others; `writeSetting` stores one, changing only its own byte.
const ByteSettingTable<Setting, SettingCount> &byteSettings(Setting);
using zr::setting;

/// The entries of a list setting in list order (the decoded value is the
/// index); empty for the times, which are shown in milliseconds.
QStringList settingEntries(Setting s, Language lang);

/// A key code: five bytes of nibbles and a length byte. A stored length
/// outside minLength..maxLength reads as an empty code.
struct KeyCodeField
{
    int codeAddress;
    int lengthAddress;
    int minLength;
    int maxLength;
    int maxKeys; ///< the most keys the field takes when written
};

/// The ID code and the four stun codes.
enum class Code { Id, TxStun, CancelTxStun, RxTxStun, CancelRxTxStun };
constexpr int CodeCount = 5;
constexpr int CodeKeysMax = 8;

/// Where the ID code or a stun code lives (stored length 3-8).
const KeyCodeField &codeField(Code c);
/// The short English key of a code: "id_code", "tx_stun", "cancel_tx_stun",
/// "rxtx_stun", "cancel_rxtx_stun".
const char *codeKey(Code c);

constexpr int AutodialCount = 9;
/// Autodial entries hold up to ten keys: the five code bytes have no room for
/// more. Nine keys leave the tenth nibble as filler.
constexpr int AutodialKeysMax = 10;
/// Autodial entry `k` (0-8), shown as number k + 1.
KeyCodeField autodialField(int k);

/// The keys of the code in `field`, "0"-"9", "A"-"D", "*", "#".
QString readKeys(const MemoryImage &image, const KeyCodeField &field);
/// Writes `keys` (at most field.maxKeys) and their count.
void writeKeys(MemoryImage &image, const KeyCodeField &field, const QString &keys);

/// Whether `c` is a DTMF key ("a"-"d" count as keys too; callers upper-case).
bool isKey(QChar c);

/// The first `length` keys (at most ten) of the five code bytes.
QString decodeKeys(const QByteArray &code, int length);
/// The five code bytes of `keys` (at most ten): one key per nibble, first key
/// high; filler 0xF. Up to eight keys the fifth byte is 0x0F; nine keys
/// leave the tenth nibble 0xF; ten keys fill all five bytes.
QByteArray encodeKeys(const QString &keys);

} // namespace zr::dtmf
