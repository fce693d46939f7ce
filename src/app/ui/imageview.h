#pragma once

namespace zr {

/// A non-modal window that holds decoded image data in its controls: the
/// main window refreshes it from the image and has it store its data back.
class ImageView
{
public:
    virtual ~ImageView() = default;
    /// Re-labels the window in the current language and decodes the image.
    virtual void RefreshChannel() = 0;
    /// Commits an open editor and encodes the window's data into the image.
    virtual void SaveData() = 0;
    /// True once a committed edit happened since the last refresh or save.
    virtual bool hasUnstoredEdits() const = 0;
};

} // namespace zr
