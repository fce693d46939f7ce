#pragma once

#include "texts/texts.h"

#include <QString>
#include <QStringList>

namespace zr::compare {

/// Where a field of the text form is edited, in the words of the window:
/// the area ("Channel 12", "VFO-A", "Optional Features", "DTMF") and the
/// field's caption there ("TX Power", "Squelch Level", "ID Code"). A memory
/// channel's state (its key "channels.N") has no field caption.
struct FieldCaption
{
    QString area;
    QString field;
};

/// The caption of the field at `path`, a key path of the text form
/// ({"channels", "12", "tx_power"}, {"dtmf", "id_code"}); an entry of
/// `unmapped` is named by the area its row belongs to and "Bytes no editor
/// shows". A path the text form does not have gives its keys as they are.
FieldCaption fieldCaption(const QStringList &path, Language lang);

/// A shown value of the field at `path` (as the text form writes it, in
/// English) in the words its window uses in `lang`: a list entry as that
/// list shows it ("High" is "高" in Chinese), the no-tone word, a memory
/// channel's state. Numbers, texts and values of no list stay as they are.
QString fieldValueCaption(const QStringList &path, const QString &value, Language lang);

/// The area image byte `address` belongs to, as fieldCaption names it
/// ("Channel 5" for its record and name slot, "CTCSS table", "Analog Set").
QString areaCaption(int address, Language lang);

} // namespace zr::compare
