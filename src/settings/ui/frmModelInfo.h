#pragma once

#include "image/memoryimage.h"
#include "settings/modelinfo.h"
#include "texts/texts.h"

#include <QDialog>

#include <array>
#include <functional>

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
    /// Asks the user to confirm (text, title); true for OK.
    using Confirm = std::function<bool(QWidget *parent, const QString &text, const QString &title)>;

    frmModelInfo(MemoryImage &image, Language lang, QWidget *parent = nullptr);

    /// Replaces the question box shown before the image is reset (tests
    /// answer it without a modal loop).
    void setConfirm(Confirm confirm) { m_confirm = std::move(confirm); }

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
    Confirm m_confirm;
};

} // namespace zr
