#pragma once

#include "image/memoryimage.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace zr {

/// Changes made to the image as a whole (an imported text, say), as steps
/// that can be undone and redone. Each step keeps only the bytes it changed,
/// with their values before and after, so it restores exactly those bytes
/// and nothing else. A step is undone only while the image still holds what
/// the step left there (and redone only while it holds what the step found);
/// once later edits have changed one of its bytes it no longer applies.
class ImageHistory
{
public:
    /// At most this many steps are kept; the oldest go first.
    static constexpr int Depth = 20;

    /// Records a step named `label` from the image bytes before and after it.
    /// A step that changed nothing is not recorded. Steps undone before are
    /// forgotten.
    void record(const QString &label, const QByteArray &before, const QByteArray &after);

    bool canUndo() const { return !m_done.empty(); }
    bool canRedo() const { return !m_undone.empty(); }
    /// The label of the step Undo or Redo would take back or make again.
    QString undoLabel() const;
    QString redoLabel() const;

    /// Whether the last step can be taken back on `image`.
    bool undoApplies(const MemoryImage &image) const;
    /// Whether the last undone step can be made again on `image`.
    bool redoApplies(const MemoryImage &image) const;
    /// Puts back the bytes of the last step. Returns false, changing
    /// nothing, when nothing can be undone or the step no longer applies.
    bool undo(MemoryImage &image);
    /// Makes the last undone step again; false as for undo().
    bool redo(MemoryImage &image);
    /// Forgets every step (the image was replaced as a whole).
    void clear();

private:
    struct Change
    {
        int address;
        quint8 before;
        quint8 after;
    };
    struct Step
    {
        QString label;
        std::vector<Change> changes;
    };
    static bool holds(const MemoryImage &image, const Step &step, bool after);
    static void apply(MemoryImage &image, const Step &step, bool after);

    std::vector<Step> m_done;
    std::vector<Step> m_undone;
};

} // namespace zr
