#pragma once

#include "texts/texts.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <utility>

namespace zr {

/// Help > Keyboard Shortcuts: every key of the channel and VFO grids (from
/// their one key table), then the keys of the menu commands.
class frmShortcuts : public QDialog
{
    Q_OBJECT
public:
    /// `commandKeys`: the menu commands' keys and captions, as bound now.
    frmShortcuts(Language lang, const QList<std::pair<QString, QString>> &commandKeys,
                 QWidget *parent = nullptr);
};

} // namespace zr
