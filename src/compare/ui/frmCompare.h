#pragma once

#include "compare/imagediff.h"
#include "image/memoryimage.h"
#include "texts/texts.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QStackedWidget;
class QTreeWidget;

namespace zr {

/// What two images hold differently, by field: one branch per area (a
/// channel, a VFO, a settings or signalling window, the bytes no editor
/// shows), one line per field with its caption, the value on each side and
/// its key in the radio text. A write comparison lists the calibration
/// block under a branch of its own, as not written. "Show bytes" switches to
/// the differing bytes; "Copy All" puts the view as text on the clipboard.
/// The images are copied when it opens: nothing in it changes them.
class frmCompare : public QDialog
{
    Q_OBJECT

public:
    /// Compares `oldImage` with `newImage` (the columns titled `oldTitle`
    /// and `newTitle`); `intro` says above the list what is compared.
    frmCompare(const MemoryImage &oldImage, const MemoryImage &newImage, compare::DiffScope scope,
               const QString &intro, const QString &oldTitle, const QString &newTitle,
               Language lang, QWidget *parent = nullptr);

    const compare::ImageDiff &diff() const { return m_diff; }
    /// Whether the byte view is shown instead of the fields.
    bool showsBytes() const;
    void setShowBytes(bool on);
    /// The view shown, as the text Copy All puts on the clipboard: the
    /// report of the fields (as zr740uv-cli diff prints it), or of the bytes.
    QString reportText() const;

private:
    void fillFields();
    void fillBytes();

    MemoryImage m_old;
    MemoryImage m_new;
    compare::DiffScope m_scope;
    Language m_lang;
    compare::ImageDiff m_diff;
    QStringList m_byteLines;
    QTreeWidget *m_fields = nullptr;
    QTreeWidget *m_bytes = nullptr;
    QStackedWidget *m_views = nullptr;
    QCheckBox *m_showBytes = nullptr;
    QLabel *m_summary = nullptr;
};

} // namespace zr
