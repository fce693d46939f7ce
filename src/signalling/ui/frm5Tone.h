#pragma once

#include "texts/texts.h"

#include <QDialog>

#include <array>

class QComboBox;
class QGroupBox;
class QTabWidget;

namespace zr {

class KeyFilterEdit;
class MemoryImage;
class OverlayGrid;
class UpDown;

/// The 5-tone dialog: the standard with its tone frequencies, the periods
/// and group/repeat digits of all standards, timing, the ID code, the stun
/// codes and the encode groups. Reads the image when built; OK stores every
/// field, then closes; Cancel, Esc and the close box store nothing.
class frm5Tone : public QDialog
{
    Q_OBJECT

public:
    frm5Tone(MemoryImage &image, Language lang, QWidget *parent = nullptr);

private:
    // txt5ToneE(i): 0-4 times, 6 auto reset, 7 ID code, 8-11 stun codes.
    static constexpr int FieldCount = 12;
    static constexpr int AutoReset = 6;
    static constexpr int IdCode = 7;
    static constexpr int FirstStun = 8;

    void buildStandardTab(QWidget *page);
    void buildSettingTab(QWidget *page);
    void load();
    void store();
    void onOk();
    void closeGridEditors();

    void selectStandard(int standard);
    void applyField(int i);
    void showField(int i);
    void stdEnterMove();

    MemoryImage &m_image;
    Language m_lang;
    QTabWidget *m_tabs = nullptr;
    QComboBox *m_standard = nullptr;
    OverlayGrid *m_gridStd = nullptr;
    OverlayGrid *m_gridEncode = nullptr;
    QGroupBox *m_toneFrame = nullptr;
    std::array<KeyFilterEdit *, 16> m_toneFrequencies{};
    std::array<UpDown *, 16> m_toneSpin{};
    std::array<KeyFilterEdit *, FieldCount> m_field{};
    std::array<UpDown *, FieldCount> m_spin{};
    std::array<QComboBox *, 2> m_settingLists{};
};

} // namespace zr
