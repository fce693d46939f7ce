#pragma once

#include <QComboBox>

namespace zr {

/// A list that a screen reader names by the name set on it ("Decode") and
/// reads its entry as its value. The toolkit's own list on Linux is named by
/// its entry and leaves its name to a label beside it; the lists laid over a
/// grid cell have no label, and would be read as "None" alone.
class NamedComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit NamedComboBox(QWidget *parent = nullptr);
};

} // namespace zr
