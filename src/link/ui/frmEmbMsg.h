#pragma once

#include "texts/texts.h"

#include <QDialog>

class QPushButton;

namespace zr {

class KeyFilterEdit;
class MemoryImage;

/// The embedded message dialog ("Radio Information"): one 16-character text
/// kept in the image. Reads it when built (Getdatas); Close stores it and
/// closes; Esc and the window's close box store nothing.
class frmEmbMsg : public QDialog
{
    Q_OBJECT

public:
    frmEmbMsg(MemoryImage &image, Language lang, QWidget *parent = nullptr);

    /// Shows the text held in the image.
    void Getdatas();

private:
    void onClose();

    MemoryImage &m_image;
    KeyFilterEdit *m_message = nullptr;
};

} // namespace zr
