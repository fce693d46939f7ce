#pragma once

#include "texts/texts.h"

#include <QDialog>

class QPushButton;

namespace zr {

class KeyFilterEdit;
class MemoryImage;
class OverlayGrid;

/// The MSK dialog: the radio's own MSK ID code and its call list of nine
/// codes. Reads the image when built; OK stores all ten codes, then closes;
/// Cancel, Esc and the close box store nothing.
class frmMSK : public QDialog
{
    Q_OBJECT

public:
    frmMSK(MemoryImage &image, Language lang, QWidget *parent = nullptr);

private:
    void load();
    void onOk();

    MemoryImage &m_image;
    KeyFilterEdit *m_ownId = nullptr;
    OverlayGrid *m_grid = nullptr;
};

} // namespace zr
