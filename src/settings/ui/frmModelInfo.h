#pragma once

#include "image/memoryimage.h"
#include "settings/modelinfo.h"
#include "texts/texts.h"
#include "widgets/messageboxes.h"

#include <QDialog>

#include <array>

class QLineEdit;

namespace zr {

/// The model information dialog: the band limits in `TxtFreq1(0)`-`(3)`
/// (band A lower, upper, band B lower, upper). Confirmed new limits replace
/// the whole image by the default image for them; the dialog then emits
/// imageReset() so that the main window reloads its views and names the
/// document "Untitled".
class frmModelInfo : public QDialog
{
    Q_OBJECT

public:
    frmModelInfo(MemoryImage &image, Language lang, QWidget *parent = nullptr);

    /// How the dialog shows the question asked before the image is reset
    /// (a real box while none is set).
    void setMessageBoxes(MessageBoxHandler handler) { m_messageBoxes = std::move(handler); }

    /// Checks and corrects the entry of box `box` (0-3).
    void ValidateLimit(int box);

signals:
    /// The image was rebuilt for new band limits.
    void imageReset();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int boxIndex(QObject *watched) const;
    ModelInfo::LimitTexts texts() const;
    void onOk();

    MemoryImage &m_image;
    Language m_lang;
    std::array<QLineEdit *, ModelInfo::BoxCount> m_limitBoxes{};
    ModelInfo::LimitTexts m_openingTexts;
    std::array<QString, ModelInfo::BoxCount> m_focusTexts;
    MessageBoxHandler m_messageBoxes;
};

} // namespace zr
