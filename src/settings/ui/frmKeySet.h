#pragma once

#include "image/memoryimage.h"
#include "texts/texts.h"

#include <QDialog>

class QComboBox;

namespace zr {

/// The modal editor of the programmable side key: one function for a short
/// press, one for a hold. It writes only the key's own bits, on OK.
class frmKeySet : public QDialog
{
    Q_OBJECT

public:
    frmKeySet(MemoryImage &image, Language lang, QWidget *parent = nullptr);

private:
    void okClicked();

    MemoryImage &m_image;
    QComboBox *m_pressFunction;
    QComboBox *m_holdFunction;
};

} // namespace zr
