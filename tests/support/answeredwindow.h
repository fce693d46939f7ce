#pragma once

// The main window for tests: every message box it or a dialog it opens would
// show goes to ask(), which the test answers.

#include "app/ui/MDIForm1.h"
#include "widgets/messageboxes.h"

#include <QMessageBox>

class AnsweredWindow : public zr::MDIForm1
{
public:
    AnsweredWindow()
    {
        setMessageBoxes([this](const zr::MessageBoxRequest &box) {
            return ask(box.icon, box.title, box.text, box.buttons, box.defaultButton);
        });
    }

protected:
    virtual QMessageBox::StandardButton ask(QMessageBox::Icon icon, const QString &title,
                                            const QString &text,
                                            QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton) = 0;
};
