#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace zr {

/// The undo history of a window's grids: every change of a cell's text or
/// lock, grouped into steps (one typed value, one list choice, one paste, one
/// row operation). It holds what the cells held, never image bytes, and is
/// emptied when the window reloads from the image.
class GridUndo : public QObject
{
    Q_OBJECT

public:
    /// One change of one cell: its text or, for `lock`, its lock.
    struct Change
    {
        int grid = 0;
        int row = 0;
        int column = 0;
        bool lock = false;
        QString before;
        QString after;
        bool lockedBefore = false;
        bool lockedAfter = false;
    };
    /// Puts a cell back to the state `undo` ? before : after. Called while
    /// recording is off, so the window's own setters may be used.
    using Apply = std::function<void(const Change &, bool undo)>;

    explicit GridUndo(Apply apply, QObject *parent = nullptr);

    void recordText(int grid, int row, int column, const QString &before, const QString &after);
    void recordLock(int grid, int row, int column, bool before, bool after);

    /// Everything recorded until the matching endStep() is one step; steps
    /// nest. A change outside any step is a step of its own.
    void beginStep();
    void endStep();

    /// Takes back the last step; returns its first change (for the cursor).
    std::optional<Change> undo();
    /// Makes the last undone step again; returns its first change.
    std::optional<Change> redo();
    bool canUndo() const { return !m_done.empty(); }
    bool canRedo() const { return !m_undone.empty(); }
    /// Forgets every step (after a reload from the image).
    void clear();

signals:
    /// canUndo() or canRedo() may have changed.
    void changed();
    /// A new step has begun (the first change after a step ended).
    void stepAdded();
    /// A change is complete: a step ended, a change outside any step was
    /// made, or a step was undone or redone.
    void stepEnded();
    /// Every step was forgotten.
    void cleared();

private:
    using Step = std::vector<Change>;
    void record(Change change);

    Apply m_apply;
    std::vector<Step> m_done;
    std::vector<Step> m_undone;
    int m_depth = 0;
    bool m_stepOpen = false; ///< the last step of m_done still takes changes
    bool m_recorded = false; ///< the outermost step open now has changes
    bool m_applying = false;
};

/// Groups the changes made while it lives into one undo step.
class UndoStep
{
public:
    explicit UndoStep(GridUndo &undo) : m_undo(undo) { m_undo.beginStep(); }
    ~UndoStep() { m_undo.endStep(); }
    UndoStep(const UndoStep &) = delete;
    UndoStep &operator=(const UndoStep &) = delete;

private:
    GridUndo &m_undo;
};

} // namespace zr
