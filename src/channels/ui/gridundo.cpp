/*
 * Keeps two stacks of steps, done and undone, each step a list of cell changes. Changes recorded
 * between beginStep() and endStep() share one step; outside them each makes its own. undo() and
 * redo() pass the changes to the m_apply callback and move the step to the other stack.
 */
#include "channels/ui/gridundo.h"

#include <utility>

namespace zr {

GridUndo::GridUndo(Apply apply, QObject *parent) : QObject(parent), m_apply(std::move(apply)) {}

void GridUndo::recordText(int grid, int row, int column, const QString &before,
                          const QString &after)
{
    if (before == after)
        return;
    Change c;
    c.grid = grid;
    c.row = row;
    c.column = column;
    c.before = before;
    c.after = after;
    record(c);
}

void GridUndo::recordLock(int grid, int row, int column, bool before, bool after)
{
    if (before == after)
        return;
    Change c;
    c.grid = grid;
    c.row = row;
    c.column = column;
    c.lock = true;
    c.lockedBefore = before;
    c.lockedAfter = after;
    record(c);
}

void GridUndo::record(Change change)
{
    // While undo() or redo() runs, writes made by m_apply may be reported back here; recording
    // them would alter the history being replayed.
    if (m_applying)
        return;
    // Only the first change of an empty history or after an undo changes
    // what can be undone and redone.
    const bool news = m_done.empty() || !m_undone.empty();
    // Three changes inside beginStep()/endStep() give one step: the first finds m_stepOpen false
    // and adds it, the others join it.
    const bool added = !(m_depth > 0 && m_stepOpen);
    if (added)
        m_done.emplace_back();
    m_stepOpen = m_depth > 0;
    m_recorded = m_depth > 0;
    m_done.back().push_back(std::move(change));
    m_undone.clear();
    if (news)
        emit changed();
    if (added)
        emit stepAdded();
    if (m_depth == 0)
        emit stepEnded();
}

void GridUndo::beginStep()
{
    // Steps nest: only the outermost pair opens and closes one.
    if (m_depth++ == 0) {
        m_stepOpen = false;
        m_recorded = false;
    }
}

void GridUndo::endStep()
{
    if (m_depth > 0 && --m_depth == 0) {
        m_stepOpen = false;
        if (std::exchange(m_recorded, false))
            emit stepEnded();
    }
}

std::optional<GridUndo::Change> GridUndo::undo()
{
    if (m_done.empty())
        return std::nullopt;
    Step step = std::move(m_done.back());
    m_done.pop_back();
    m_stepOpen = false;
    m_applying = true;
    // Backwards, so a cell changed from A to B to C ends at A, not B.
    for (auto it = step.rbegin(); it != step.rend(); ++it)
        m_apply(*it, true);
    m_applying = false;
    // Copied before the step is moved away. A step is never empty, as record() creates it together
    // with its first change.
    const Change first = step.front();
    m_undone.push_back(std::move(step));
    emit changed();
    emit stepEnded();
    return first;
}

std::optional<GridUndo::Change> GridUndo::redo()
{
    if (m_undone.empty())
        return std::nullopt;
    Step step = std::move(m_undone.back());
    m_undone.pop_back();
    m_stepOpen = false;
    m_applying = true;
    for (const Change &c : step)
        m_apply(c, false);
    m_applying = false;
    const Change first = step.front();
    m_done.push_back(std::move(step));
    emit changed();
    emit stepEnded();
    return first;
}

void GridUndo::clear()
{
    const bool had = canUndo() || canRedo();
    m_done.clear();
    m_undone.clear();
    m_stepOpen = false;
    if (had) {
        emit changed();
        emit cleared();
    }
}

} // namespace zr
