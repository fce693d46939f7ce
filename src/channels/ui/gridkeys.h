#pragma once

#include "texts/texts.h"

#include <QKeySequence>
#include <QList>
#include <QString>

namespace zr {

/// One key, or one group of keys that do the same, of the channel and VFO
/// grids. This table is the one place the grids' keys are written down: the
/// window actions take their shortcuts from it, and Help > Keyboard
/// Shortcuts lists it. A key added to the grids is added here.
struct GridKeyBinding
{
    /// Object name of the window action bound to `keys` ("actUndo"), or
    /// nullptr for keys the grid or its editors read themselves.
    const char *action;
    /// The keys, as bound (for an action) or as read.
    QList<QKeySequence> keys;
    /// Shown instead of `keys` when the keys are a class ("0-9 and .").
    TextPair keyText;
    /// What the keys do.
    TextPair description;
    /// Whether only the channel window has them (the VFO window has no row
    /// commands).
    bool channelOnly;

    /// The keys as the help page shows them, in `lang`.
    QString keysText(Language lang) const;
};

/// Every key of the grids, in the order the help page lists them.
const QList<GridKeyBinding> &gridKeyBindings();

/// The keys of the window action `action` (empty for a name not in the table).
QList<QKeySequence> gridShortcuts(const char *action);

} // namespace zr
