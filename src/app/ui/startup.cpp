#include "app/ui/startup.h"

#include "app/languagesetting.h"
#include "app/ui/frmabout.h"
#include "app/ui/programicon.h"

#include <QApplication>

namespace zr {

void prepareApplication(QApplication &app)
{
    QApplication::setOrganizationName(QString::fromLatin1(SettingsOrganisation));
    QApplication::setApplicationName(QString::fromLatin1(SettingsApplication));
    QApplication::setApplicationVersion(QString::fromLatin1(frmAbout::Version));
    QApplication::setDesktopFileName(QStringLiteral("zr740uv"));
    app.setWindowIcon(programIcon());
}

} // namespace zr
