#pragma once

#include "texts/texts.h"

#include <QDialog>

#include <array>

class QComboBox;
class QTabWidget;

namespace zr {

class KeyFilterEdit;
class MemoryImage;
class OverlayGrid;
class UpDown;

/// The DTMF dialog: timing, decoder options, the ID and stun codes and the
/// autodial list. Reads the image when built; OK stores every field, then
/// closes; Cancel, Esc and the close box store nothing.
class frmDTMF : public QDialog
{
    Q_OBJECT

public:
    frmDTMF(MemoryImage &image, Language lang, QWidget *parent = nullptr);

private:
    static constexpr int TimeCount = 5;
    static constexpr int ListCount = 7;
    static constexpr int CodeCount = 5;

    void buildSettingTab(QWidget *page);
    void buildAutodialTab(QWidget *page);
    void load();
    void store();
    void onOk();

    void applyTime(int i);
    void showTime(int i);
    void leaveCode(int i);

    MemoryImage &m_image;
    Language m_lang;
    QTabWidget *m_tabs = nullptr;
    std::array<KeyFilterEdit *, TimeCount> m_time{};
    std::array<UpDown *, TimeCount> m_spin{};
    std::array<QComboBox *, ListCount> m_settingLists{};
    std::array<KeyFilterEdit *, CodeCount> m_code{};
    OverlayGrid *m_grid = nullptr;
};

} // namespace zr
