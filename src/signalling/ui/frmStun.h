#pragma once

#include "image/memoryimage.h"
#include "texts/texts.h"

#include <QDialog>

class QCheckBox;

namespace zr {

/// The modal view of the radio's stun state: transmitter and receiver
/// stunned. OK writes the two flags and nothing else.
class frmStun : public QDialog
{
    Q_OBJECT

public:
    frmStun(MemoryImage &image, Language lang, QWidget *parent = nullptr);

private:
    void okClicked();

    MemoryImage &m_image;
    QCheckBox *m_txStun;
    QCheckBox *m_rxStun;
};

} // namespace zr
