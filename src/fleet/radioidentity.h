#pragma once

#include "image/memoryimage.h"
#include "texts/texts.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

/// The radios of a fleet and the identity each one gets: one image for all,
/// and per radio its port and its own codes, set through the same field
/// rules as the signalling and option dialogs.
namespace zr::fleet {

/// The identity fields a radio of a fleet may get on its own.
enum class IdentityField { DtmfId, FiveToneId, MskId, Bot, Eot, PowerOnMessage };
constexpr int IdentityFieldCount = 6;

/// The column of a field in an identities file: "dtmf_id", "fivetone_id",
/// "msk_id", "bot", "eot", "power_on_message".
const char *identityFieldKey(IdentityField field);
/// The field's caption in the fleet dialog and in messages.
QString identityFieldCaption(IdentityField field, Language lang);

/// Most radios in one fleet.
constexpr int FleetRadioLimit = 256;
/// Most bytes of an identities file: a full fleet takes a few kilobytes.
constexpr qint64 IdentityFileLimit = 256 * 1024;

/// One radio of a fleet: its port and the identity fields it gets. An empty
/// value keeps the image's.
struct RadioIdentity
{
    QString port;
    std::array<QString, IdentityFieldCount> values;
    /// The line of the identities file it came from; 0 when typed in.
    int line = 0;

    QString &operator[](IdentityField f) { return values[size_t(f)]; }
    const QString &operator[](IdentityField f) const { return values[size_t(f)]; }
    bool operator==(const RadioIdentity &) const = default;
};

/// `value` as the field's dialog would keep it: the DTMF, 5-tone and MSK
/// codes and the power-on message raise lower case, so do the PTT-ID codes
/// when the image's PTT-ID type is DTMF or 5-tone.
QString normalizedValue(const MemoryImage &image, IdentityField field, const QString &value);
/// Why the field's dialog would refuse `value` (normalized first) for
/// `image`, in `lang`; "" when it would store it. The DTMF ID takes 3-8 keys
/// 0-9, A-D, *, #; the 5-tone ID up to 5 digits 0-9, A-F; the MSK ID up to 4
/// of them; BOT and EOT what the image's PTT-ID type stores; the power-on
/// message up to 6 of space, *, +, -, 0-9, A-Z. An empty value is kept and
/// never refused.
QString valueProblem(const MemoryImage &image, IdentityField field, const QString &value,
                     Language lang);

/// Every reason the fleet cannot be programmed with `image`: no radio, too
/// many, a radio without a port, a port given twice, a value its dialog
/// would refuse. Each names the radio by its file line or its row (from 1)
/// and its port. Empty when every radio can be programmed.
QStringList fleetProblems(const MemoryImage &image, const QList<RadioIdentity> &radios,
                          Language lang);

/// `image` with the radio's own fields stored, each as its dialog stores it;
/// the other bytes stay. The values must have passed fleetProblems().
MemoryImage imageFor(const MemoryImage &image, const RadioIdentity &radio);

/// What an identities file gives: the radios in file order, or why it
/// cannot be taken (nothing taken then).
struct IdentityList
{
    QList<RadioIdentity> radios;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

/// Reads an identities file's text: a heading naming the columns (port
/// required, the others as identityFieldKey names them, in any order), then
/// one radio per line; cells are trimmed and an empty one keeps the image's
/// value. UTF-8 with or without a byte-order mark, quoted fields as in
/// channel lists, "#" lines and blank lines passed over. An unknown column,
/// a row with more cells than the heading, more than FleetRadioLimit radios
/// or a file over IdentityFileLimit refuse the whole file, the message
/// naming the line. The values are checked by fleetProblems().
IdentityList readIdentityList(const QByteArray &data, Language lang);
/// The same for a file (read with its bound).
IdentityList readIdentityFile(const QString &path, Language lang);
/// The radios as an identities file (heading and one line each, CRLF).
QByteArray identityListText(const QList<RadioIdentity> &radios);

/// Fills `field` of every radio from `start`, counting up by `step`: "101"
/// gives 101, 102, 103 ...; the digits at the end of `start` are counted,
/// what stands before them is kept, and the count keeps their width
/// ("R07" gives R07, R08 ... R10). Returns why it cannot ("" when done):
/// no digits at the end, a step below 1; the radios are unchanged then.
QString fillByStep(QList<RadioIdentity> &radios, IdentityField field, const QString &start,
                   int step, Language lang);

} // namespace zr::fleet
