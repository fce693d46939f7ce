#pragma once

#include "image/fields.h"
#include "image/memoryimage.h"
#include "texts/texts.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>

namespace zr {

/// The packed option fields of the settings block 0xC60-0xC6F, including the
/// bits that other editors own (stun, key assignment). The position of each
/// lives only in the table behind optionFieldPosition().
enum class OptionField : int {
    WorkModeA,         ///< 0 VFO, 1 MR, 2 channel name, 3 channel frequency
    MskReverse,        ///< MSK transmit coding inverted
    RogerBeep,         ///< roger tone on/off
    WorkModeB,         ///< as WorkModeA
    DisplayPttId,      ///< show the received PTT-ID
    PttCancelsSquelch, ///< PTT cancels the coded squelch
    ScanMode,          ///< 0 time, 1 carrier, 2 seek
    AutoLock,          ///< automatic key lock
    DualWatch,         ///< no visible control; carried
    Lamp,              ///< 0 off, 1 auto, 2 on
    Colour,            ///< 1 blue, 2 orange, 3 purple
    Voice,             ///< 0 off, 2 Chinese, 3 English
    Beep,              ///< key beep
    BatterySave,       ///< battery save
    MessageMode,       ///< 0 off, 1 supply voltage, 2 power-on message
    TxStun,            ///< transmitter stunned (stun dialog)
    RxStun,            ///< receiver stunned (stun dialog)
    Squelch,           ///< 0-9
    TimeOut,           ///< 0 off, n x 30 s
    VoxLevel,          ///< 0 off, 1-9; the read compares the whole byte
    VoxDelay,          ///< n means n + 1 seconds
    Step,              ///< 5, 6.25, 10, 12.5, 25 kHz
    PttIdType,         ///< 0 MSK, 1 DTMF, 2 5-tone
    KeyPress,          ///< PF short-press function (key assignment dialog)
    SideTone,          ///< DTMF side tone
    KeyHold,           ///< PF hold function (key assignment dialog)
    MainWatch,         ///< 0 band A, 1 band B
    RogerTone,         ///< tone number - 1; 10-15 have no tone
    Priority,          ///< 0xFF none, n is memory channel n + 1
    WaitTime,          ///< units of 50 ms
    Count
};

/// Where one option field lies: its byte and the bits of that byte.
using OptionFieldPosition = BitSpan;

/// The byte and mask of `field`.
OptionFieldPosition optionFieldPosition(OptionField field);

/// The raw stored bits of `field`, shifted down to bit 0 (no read-as rule).
int readOptionField(const MemoryImage &image, OptionField field);
/// Merges `value` into the bits of `field`, keeping the other bits of its byte.
void writeOptionField(MemoryImage &image, OptionField field, int value);

/// Which editor owns an option field's bits: the Option Features dialog,
/// the key assignment dialog or the stun dialog.
enum class OptionFieldOwner { OptionFeatures, KeyAssignment, Stun };
/// The editor that owns `field`.
OptionFieldOwner optionFieldOwner(OptionField field);

/// The short English key of `field` in the text form of the image
/// ("squelch", "work_mode_a", "pf_press", "tx_stun", ...).
const char *optionFieldKey(OptionField field);

/// The Qt object name of the control that shows `field` in the option
/// features dialog ("cboSqLevel", "chkDisName", ...), or nullptr for the
/// fields it has no control for (the key assignment).
const char *optionFieldControl(OptionField field);

/// The entries an editor offers for `field`, in list order; a check box's
/// two states are "Off" and "On". The priority channel offers "None" only
/// (its channel numbers depend on the programmed channels).
QStringList optionFieldEntries(OptionField field, Language lang);

/// The value `field` is shown as, the read-as rule of its stored bits
/// applied: the index into optionFieldEntries, except for the priority
/// channel (0 none, else the channel number 1-256). A roger tone of 10-15,
/// which has no entry, gives -1.
int readOptionFieldValue(const MemoryImage &image, OptionField field);
/// The stored bits of a shown value (list index, or priority channel number).
int storedOptionFieldValue(OptionField field, int value);

/// The four texts of the settings block.
enum class OptionText {
    Pin,     ///< power-on PIN, 0xC70-0xC75
    Message, ///< power-on message, 0xC78-0xC7D
    Bot,     ///< PTT-ID code sent first, in the layout of the stored PTT-ID type
    Eot,     ///< PTT-ID code sent last
};
/// The short English key of a text: "pin", "message", "bot", "eot".
const char *optionTextKey(OptionText text);
/// A text as the dialog shows it; the codes are read in the layout of the
/// PTT-ID type stored in 0xC68 (its read-as rule applied).
QString readOptionText(const MemoryImage &image, OptionText text);
/// Writes a text into its field only: the PIN and message fields are filled
/// with 0xFF and get the characters, the codes are stored in the layout of
/// the stored PTT-ID type (as writeOptionalFeatures stores them).
void writeOptionText(MemoryImage &image, OptionText text, const QString &value);
/// The bytes a text is kept in; for the codes they depend on the stored
/// PTT-ID type (the DTMF length bytes included).
QList<BitSpan> optionTextBits(const MemoryImage &image, OptionText text);

/// Most characters of the power-on message.
inline constexpr int PowerOnMessageLength = 6;
/// Whether the power-on message can show `c`: space, "*", "+", "-", "0"-"9"
/// and "A"-"Z" (the field raises "a"-"z" before asking).
bool isPowerOnMessageCharacter(QChar c);

/// The PTT-ID type of 0xC68, which also decides the layout of the code row.
enum class PttIdType : int { Msk = 0, Dtmf = 1, FiveTone = 2 };

/// The shape of a PTT-ID code of one type: how many characters the field
/// holds and the codes a freshly chosen type starts with.
struct PttIdCodeFormat
{
    int maxLength;
    const char *defaultBot;
    const char *defaultEot;
};

/// The code format of `type`: MSK 6 characters ("12345", "TALVER"), DTMF up
/// to 8 digits ("123", "123"), 5-tone exactly 5 digits ("12345", "12345").
PttIdCodeFormat pttIdCodeFormat(PttIdType type);

/// Whether `code` has a stored form under `type`: MSK up to 6 single-byte
/// characters (0x00-0xFE); DTMF 3-8 and 5-tone exactly 5 of "0"-"9", "A"-"F".
bool isStorablePttIdCode(PttIdType type, const QString &code);

/// The wait-time entries in units of 50 ms: 0.3 s, 0.5 s, 1 s ... 12 s.
inline constexpr std::array<int, 14> WaitTimeUnits = {6,   10,  20,  40,  60,  80,  100,
                                                      120, 140, 160, 180, 200, 220, 240};

/// Every option of the settings block as the editors show it, after the
/// read-as rules: list indexes, numbers, flags and texts.
struct OptionalFeatures
{
    int workModeA = 0; ///< 0-3
    int workModeB = 0; ///< 0-3
    bool mskReverse = false;
    bool rogerBeep = true;
    bool displayPttId = true;
    bool pttCancelsSquelch = true;
    int scanMode = 0; ///< 0-2
    bool autoLock = false;
    bool dualWatch = true;
    int lamp = 1;   ///< 0-2
    int colour = 0; ///< list index: 0 blue, 1 orange, 2 purple
    int voice = 0;  ///< list index: 0 off, 1 Chinese, 2 English
    bool beep = true;
    bool batterySave = true;
    int messageMode = 1; ///< 0-2
    bool txStun = false; ///< shown only; the block's write carries the stored bit
    bool rxStun = false; ///< shown only; the block's write carries the stored bit
    int squelch = 4;     ///< 0-9
    int timeOut = 2;     ///< 0 off, 1-9 (n x 30 s)
    int voxLevel = 0;    ///< 0 off, 1-9
    int voxDelay = 1;    ///< 0-3 (n + 1 seconds)
    int step = 4;        ///< 0-4
    PttIdType pttIdType = PttIdType::Msk;
    bool sideTone = true;
    int mainWatch = 0; ///< 0 A, 1 B
    /// The stored tone number 0-15: 0-9 are the list's "1"-"10"; 10-15 have
    /// no entry and are written back as they were.
    int rogerTone = 0;
    int priority = 0; ///< 0 none, else the channel number 1-255
    int waitTime = 9; ///< index into WaitTimeUnits
    QString pin;      ///< power-on PIN, up to 6 characters
    QString message;  ///< power-on message, up to 6 characters
    QString bot;      ///< PTT-ID code sent first, in the form of pttIdType
    QString eot;      ///< PTT-ID code sent last, in the form of pttIdType

    bool operator==(const OptionalFeatures &) const = default;
};

/// The value of `field` in `options` as readOptionFieldValue gives it (a
/// flag is 0 or 1), but the roger tone, which `options` keeps as its stored
/// number; 0 for a field `options` does not hold (the key assignment).
int optionValue(const OptionalFeatures &options, OptionField field);
/// Sets the value of `field` in `options`; a field `options` does not hold
/// is left alone.
void setOptionValue(OptionalFeatures &options, OptionField field, int value);

/// Decodes the whole settings block with every read-as rule applied, so each
/// value has an entry in its editor's list.
OptionalFeatures readOptionalFeatures(const MemoryImage &image);

/// Stores `options` into the settings block, read-modify-write: each field
/// is merged into its byte under its mask; 0xC70-0xC7F is refilled with 0xFF
/// and then gets the PIN and the message; the type goes to 0xC68 and the
/// codes are stored in its layout, leaving the code-row bytes the type does
/// not use as they were. 0xC6B, 0xC6C, 0xC6F, the stun bits and the key
/// assignment bits are never written. Characters without a single-byte code
/// are left out; codes are cut to their type's length, and a DTMF or 5-tone
/// character that is no hexadecimal digit is stored as nibble 0xF.
void writeOptionalFeatures(MemoryImage &image, const OptionalFeatures &options);

} // namespace zr
