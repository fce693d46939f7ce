#pragma once

#include "image/memoryimage.h"
#include "settings/optsignal.h"
#include "texts/texts.h"

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QSpinBox;

namespace zr {

/// The option signal panel: a non-modal child window of the main window with
/// one row per setting (label `LblOPSet(i)`, field `TxtOPSet(i)`, spinner
/// `UDOpSet(i)`). It has no OK button: closing it hides it and stores its
/// values. It says when it is shown or hidden (shownChanged()); while it is
/// shown, bit 3 of the main window's OpenWindows is set.
class frmOptSignal : public QWidget
{
    Q_OBJECT

public:
    /// The bit of OpenWindows that tells the panel is loaded.
    static constexpr quint8 OpenWindowsBit = 0x08;

    frmOptSignal(MemoryImage &image, Language lang, QWidget *parent = nullptr);

    /// Titles and labels in the current language, then both settings from the image.
    void RefreshAll();
    /// The language of the next RefreshAll().
    void setLanguage(Language lang) { m_lang = lang; }
    /// Both settings into the image (an entry still being typed is taken first).
    void SaveData();

signals:
    /// The panel was shown (true) or closed, which hides it (false).
    void shownChanged(bool shown);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int fieldIndex(QObject *watched) const;
    void showValue(int index);
    void applyField(int index);

    MemoryImage &m_image;
    Language m_lang;
    std::array<QLabel *, OptSignal::Count> m_labels{};
    std::array<QLineEdit *, OptSignal::Count> m_fields{};
    std::array<QSpinBox *, OptSignal::Count> m_spinners{};
    std::array<QString, OptSignal::Count> m_focusTexts;
    /// Each field's value as last read from or stored into the image, and
    /// what the image read as then: a field not changed in the panel whose
    /// image value has changed since (the image replaced by New, Open or a
    /// radio read while the panel stayed open) is not stored on close, so
    /// the panel never puts an old value back.
    std::array<int, OptSignal::Count> m_shownValues{};
    std::array<int, OptSignal::Count> m_imageValues{};
};

} // namespace zr
