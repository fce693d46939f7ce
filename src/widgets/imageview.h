#pragma once

#include <QList>

#include <optional>

class QAction;

namespace zr {

/// A non-modal child window that shows part of the image as decoded texts
/// (the channel grid and the VFO window). The main window calls it to
/// reload from the image and to store its texts back.
class ImageView
{
public:
    virtual ~ImageView() = default;
    /// Reloads every control from the image in the current language.
    virtual void RefreshChannel() = 0;
    /// Stores every control into the image.
    virtual void SaveData() = 0;
    /// True when a control holds an edit that SaveData has not stored yet.
    virtual bool hasUnstoredEdits() const = 0;
    /// The memory channels (1-128, ascending) whose receive-frequency cell is
    /// set. Only the channel grid answers; other views have no such rows.
    virtual std::optional<QList<int>> programmedChannels() const { return std::nullopt; }
    /// The view's own Undo and Redo actions (with their keys and enabled
    /// states), which the main window's Edit menu triggers; nullptr for a
    /// view without an edit history.
    virtual QAction *undoAction() const { return nullptr; }
    virtual QAction *redoAction() const { return nullptr; }
};

} // namespace zr
