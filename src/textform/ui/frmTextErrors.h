#pragma once

#include "textform/textimport.h"
#include "texts/texts.h"

#include <QDialog>

class QListWidget;

namespace zr {

/// The list of what is wrong in a radio text that was not imported: one
/// entry per error with its line and column, the first one selected, and
/// OK to close. Nothing in it changes the image.
class frmTextErrors : public QDialog
{
    Q_OBJECT

public:
    frmTextErrors(const QString &fileName, const textform::TextImport &result, Language lang,
                  QWidget *parent = nullptr);

    /// The entries of the list, as shown.
    QStringList entries() const;

private:
    QListWidget *m_errorList = nullptr;
};

} // namespace zr
