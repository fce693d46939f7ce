#include "app/ui/startup.h"

#include "app/buildinfo.h"
#include "app/languagesetting.h"
#include "app/ui/programicon.h"
#include "widgets/outlinestyle.h"

#include <QApplication>

namespace zr {

void prepareApplication(QApplication &app)
{
    QApplication::setOrganizationName(QString::fromLatin1(SettingsOrganisation));
    QApplication::setApplicationName(QString::fromLatin1(SettingsApplication));
    QApplication::setApplicationVersion(QString::fromLatin1(ProgramVersion));
    // The window belongs to the installed desktop entry (and its icon).
    QApplication::setDesktopFileName(QString::fromLatin1(DesktopAppId));
    app.setWindowIcon(programIcon());
    // Frames stay visible in a dark high-contrast palette.
    keepFramesVisible();
}

} // namespace zr
