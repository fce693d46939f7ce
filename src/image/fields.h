#pragma once

#include "base/check.h"
#include "image/memoryimage.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <array>
#include <limits>
#include <span>

namespace zr {

// The kinds of field the blocks of the image are declared with. Each block
// keeps a table of its fields in these terms; the reading and writing of
// every kind is done here and nowhere else.

/// How the stored value of a field reads as the value an editor shows (a
/// count of units or the index of a list entry), and how a shown value is
/// stored. The default rule shows every stored value as itself.
///
/// A stored value `s` reads, in this order: as 0 when `zeroIsOff` is set
/// and `s` is 0xFF; when `codes` is given, as the index of `s` in `codes`;
/// otherwise as `(s - storedOffset) / storedStep`. A result outside
/// `low`..`high` (or a stored value `codes` lacks) reads as `substitute`.
struct ReadAs
{
    /// A `substitute` saying that the stored value has no shown value.
    static constexpr int NoEntry = -1;

    int low = 0;
    int high = std::numeric_limits<int>::max();
    int substitute = 0;
    int storedOffset = 0;
    bool zeroIsOff = false;
    int storedStep = 1;
    std::span<const int> codes = {};

    /// The shown value of the stored value `s`.
    constexpr int decode(int s) const
    {
        if (zeroIsOff && s == 0xFF)
            return 0;
        if (!codes.empty()) {
            for (size_t i = 0; i < codes.size(); ++i) {
                if (codes[i] == s)
                    return int(i);
            }
            return substitute;
        }
        const int v = (s - storedOffset) / storedStep;
        return v >= low && v <= high ? v : substitute;
    }
    /// The stored value of the shown value `v`. With `codes`, `v` is first
    /// held to the list's indexes.
    constexpr int encode(int v) const
    {
        if (zeroIsOff && v == 0)
            return 0xFF;
        if (!codes.empty())
            return codes[size_t(qBound(0, v, int(codes.size()) - 1))];
        return v * storedStep + storedOffset;
    }
};

/// Some bits of one byte that hold one value, and the rule it reads by.
struct BitField
{
    int address;
    quint8 mask;
    ReadAs rule = {};
    /// The rule's range check looks at the whole byte, not only the field's
    /// bits: a set bit outside the mask makes the field read as the rule's
    /// substitute.
    bool readsWholeByte = false;

    constexpr BitSpan span() const { return {address, mask}; }
    /// The stored bits, shifted down to bit 0, with no rule applied.
    int stored(const MemoryImage &image) const { return image.bits(address, mask); }
    /// Replaces the field's bits with `bits`; the other bits of the byte stay.
    void store(MemoryImage &image, int bits) const { image.setBits(address, mask, bits); }
    /// The shown value: the stored bits read by the rule.
    int read(const MemoryImage &image) const;
    /// Stores the shown value `value` by the rule.
    void write(MemoryImage &image, int value) const { store(image, rule.encode(value)); }
};

/// One setting kept in one whole byte, with its range and substitute: a
/// stored byte reads by `rule`; a rule whose substitute is
/// `ByteSetting::NoEntry` gives the byte no shown value, and handing
/// `NoEntry` back leaves the stored byte as it is.
struct ByteSetting
{
    static constexpr int NoEntry = ReadAs::NoEntry;

    int address;
    ReadAs rule;

    int low() const { return rule.low; }
    int high() const { return rule.high; }
    int read(const MemoryImage &image) const { return rule.decode(image.byte(address)); }
    /// Stores `value`; `NoEntry` keeps the stored byte. Any other value outside
    /// `low`..`high` (but 0 when zero is Off) is a programming fault.
    void write(MemoryImage &image, int value) const;
};

/// A block's table of byte settings, one entry for each value of its enum
/// `Id`, in the enum's order.
template <class Id, size_t N> struct ByteSettingTable
{
    struct Entry
    {
        Id id;
        ByteSetting byte;
        int unitMs;      ///< milliseconds per unit of a time setting; 0 for the others
        const char *key; ///< the setting's key in the text form of the image
    };
    std::array<Entry, N> entries;

    constexpr bool isInOrder() const
    {
        for (size_t i = 0; i < N; ++i) {
            if (size_t(entries[i].id) != i)
                return false;
        }
        return true;
    }
    const Entry &operator[](Id id) const
    {
        ZR_CHECK(size_t(id) < N, "no byte setting %d", int(id));
        return entries[size_t(id)];
    }
};

// A block with a table of byte settings declares, beside its enum `Id` of
// settings, `const ByteSettingTable<Id, N> &byteSettings(Id)`; the functions
// below find it by the type of their argument.

/// Where setting `s` lives and how its byte reads.
template <class Id> const ByteSetting &setting(Id s)
{
    return byteSettings(s)[s].byte;
}
/// Milliseconds per unit of a time setting; 0 for the other settings.
template <class Id> int unitMs(Id s)
{
    return byteSettings(s)[s].unitMs;
}
/// The key of setting `s` in the text form of the image.
template <class Id> const char *settingKey(Id s)
{
    return byteSettings(s)[s].key;
}
/// The decoded value of setting `s`, its read-as rule applied.
template <class Id> int readSetting(const MemoryImage &image, Id s)
{
    return setting(s).read(image);
}
/// Stores a decoded value; only the setting's own byte changes.
template <class Id> void writeSetting(MemoryImage &image, Id s, int value)
{
    setting(s).write(image, value);
}

/// Whether `c` can be kept in a byte text: it has a single-byte (Latin-1)
/// code and that code is not the filler 0xFF (which would read back as
/// nothing).
constexpr bool isByteTextChar(QChar c)
{
    return c.unicode() < 0xFF;
}

/// A short text the radio keeps one byte per character, in the byte's
/// single-byte (Latin-1) character, with 0xFF in the unused positions.
struct ByteText
{
    /// How a stored text is read.
    enum class Read {
        SkipFiller,  ///< every byte but 0xFF adds its character, wherever 0xFF stands
        StopAtFiller ///< the characters up to the first 0xFF
    };
    /// How a text is stored; every rule writes the characters from the first
    /// byte on and 0xFF after them.
    enum class Write {
        Exact,    ///< the text must fit and hold storable characters only
        LeaveOut, ///< cut to the field; characters that cannot be kept are left out
        Space     ///< cut to the field; a character above U+00FF is kept as a space
    };

    int address;
    int size;
    Read readRule;
    Write writeRule;

    QString read(const MemoryImage &image) const { return decode(image.read(address, size)); }
    void write(MemoryImage &image, const QString &text) const
    {
        image.write(address, encode(text));
    }
    /// The text of `bytes` (up to `size` of them) by the read rule.
    QString decode(const QByteArray &bytes) const;
    /// The `size` bytes that store `text` by the write rule.
    QByteArray encode(const QString &text) const;
};

/// A code kept one character per nibble, the first character in the high
/// nibble of the first byte, unused nibbles 0xF.
struct NibbleCode
{
    /// The character of each nibble value 0x0-0xF.
    const char *digits;
    /// What a character is called in a fault message ("DTMF key"); nullptr
    /// stores a character that has no nibble as 0xF instead of failing.
    const char *what = nullptr;

    /// Whether `c` is one of `digits`, as written (upper case).
    bool has(QChar c) const;
    /// The nibble of `c` (upper-cased): its place in `digits`, else its
    /// value as a hexadecimal digit.
    int nibbleOf(QChar c) const;
    /// The characters of the first `count` nibbles of `bytes` (at most all
    /// of them).
    QString decode(const QByteArray &bytes, int count) const;
    /// `byteCount` bytes holding `text` (at most two characters a byte),
    /// padded with 0xF.
    QByteArray encode(const QString &text, int byteCount) const;
};

/// A nibble code whose length is kept in a byte of its own.
struct CountedNibbleCode
{
    NibbleCode code;
    int address;       ///< the code's first byte
    int bytes;         ///< the bytes that hold it
    int lengthAddress; ///< the byte that holds its length
    /// How the length byte reads: a length outside the rule's range reads as
    /// its substitute.
    ReadAs length;

    /// The code's first characters, as many as its length byte reads as.
    QString read(const MemoryImage &image) const
    {
        return code.decode(image.read(address, bytes), length.decode(image.byte(lengthAddress)));
    }
    /// Writes `text` (at most two characters a byte) and its length.
    void write(MemoryImage &image, const QString &text) const
    {
        image.write(address, code.encode(text, bytes));
        image.setByte(lengthAddress, quint8(text.size()));
    }
};

/// Upper-case hexadecimal digits; a character that is none is a fault.
inline constexpr NibbleCode HexCode{"0123456789ABCDEF", "hexadecimal digit"};

} // namespace zr
