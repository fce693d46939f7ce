#include "app/ui/mdiform1.h"
#include "app/ui/startup.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    zr::prepareApplication(app);
    zr::MDIForm1 window;
    // Without a window manager "maximised" means nothing: fill the screen.
    window.setGeometry(window.screen()->availableGeometry());
    window.showMaximized();
    return app.exec();
}
