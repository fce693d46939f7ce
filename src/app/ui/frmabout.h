#pragma once

#include "app/texts.h"

#include <QDate>
#include <QDialog>

namespace zr {

/// The about box: product, version and release date; OK closes it.
class frmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit frmAbout(Language lang, QWidget *parent = nullptr);

    /// The release shown in the box.
    static constexpr const char *Version = "1.0.3";
    static QDate releaseDate() { return QDate(2012, 2, 1); }
};

} // namespace zr
