/*
 * Reduces a whole-image edit to the bytes it changed and moves such steps between two stacks.
 * record() pushes onto the done stack; undo() and redo() first compare the image with the side of
 * the step they start from, then write its other side and move the step across. The back of each
 * vector is the step whose turn is next.
 */
#include "image/imagehistory.h"

namespace zr {

void ImageHistory::record(const QString &label, const QByteArray &before, const QByteArray &after)
{
    Step step{label, {}};
    // Only the common length is compared, so surplus bytes of a longer array leave no change.
    const qsizetype n = qMin(before.size(), after.size());
    for (qsizetype a = 0; a < n; ++a) {
        if (before[a] != after[a])
            step.changes.push_back({int(a), quint8(before[a]), quint8(after[a])});
    }
    if (step.changes.empty())
        return;
    // Comes after the empty check, so an edit that changed nothing leaves the redo steps intact.
    m_undone.clear();
    m_done.push_back(std::move(step));
    if (m_done.size() > size_t(Depth))
        m_done.erase(m_done.begin());
}

QString ImageHistory::undoLabel() const
{
    return m_done.empty() ? QString() : m_done.back().label;
}

QString ImageHistory::redoLabel() const
{
    return m_undone.empty() ? QString() : m_undone.back().label;
}

bool ImageHistory::holds(const MemoryImage &image, const Step &step, bool after)
{
    for (const Change &c : step.changes) {
        if (image.byte(c.address) != (after ? c.after : c.before))
            return false;
    }
    return true;
}

void ImageHistory::apply(MemoryImage &image, const Step &step, bool after)
{
    for (const Change &c : step.changes)
        image.setByte(c.address, after ? c.after : c.before);
}

bool ImageHistory::undoApplies(const MemoryImage &image) const
{
    return !m_done.empty() && holds(image, m_done.back(), true);
}

bool ImageHistory::redoApplies(const MemoryImage &image) const
{
    return !m_undone.empty() && holds(image, m_undone.back(), false);
}

bool ImageHistory::undo(MemoryImage &image)
{
    if (!undoApplies(image))
        return false;
    apply(image, m_done.back(), false);
    // Moved only after apply() has read the step; the emptied entry must then be popped.
    m_undone.push_back(std::move(m_done.back()));
    m_done.pop_back();
    return true;
}

bool ImageHistory::redo(MemoryImage &image)
{
    if (!redoApplies(image))
        return false;
    apply(image, m_undone.back(), true);
    m_done.push_back(std::move(m_undone.back()));
    m_undone.pop_back();
    return true;
}

void ImageHistory::clear()
{
    m_done.clear();
    m_undone.clear();
}

} // namespace zr
