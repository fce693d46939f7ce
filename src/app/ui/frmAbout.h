#pragma once

#include "app/buildinfo.h"
#include "texts/texts.h"

#include <QDate>
#include <QDialog>

namespace zr {

/// The about box: product, version and release date; OK closes it.
class frmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit frmAbout(Language lang, QWidget *parent = nullptr);

    /// The release shown in the box: the build's version and its date.
    static constexpr const char *Version = ProgramVersion;
    static QDate releaseDate()
    {
        return QDate::fromString(QString::fromLatin1(ProgramReleaseDate), Qt::ISODate);
    }
};

} // namespace zr
