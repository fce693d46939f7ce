#pragma once

#include "fleet/radioidentity.h"
#include "image/memoryimage.h"
#include "texts/texts.h"
#include "widgets/messageboxes.h"

#include <QDialog>
#include <QList>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace zr::fleet {

class FleetLog;
class FleetWrite;

/// "Program Several Radios": a table of radios (port and own identity
/// fields), filled by hand, from a start value and step or from a radio
/// list file, and one Write All that writes the image to every radio at
/// once, each row showing its progress, result and read back. A list the
/// dialogs would refuse is refused before any radio is touched. The image
/// is a snapshot taken when the dialog opens; the open image is never
/// changed.
class frmFleet : public QDialog
{
    Q_OBJECT

public:
    /// Columns of the radios table: the port, the identity fields in
    /// IdentityField order, then what the write shows.
    enum Column {
        PortColumn = 0,
        FirstIdentityColumn = 1,
        ProgressColumn = FirstIdentityColumn + IdentityFieldCount,
        ResultColumn,
        VerifyColumn,
        ColumnCount
    };

    /// The dialog for writing `image`; the table starts with one radio on
    /// `firstPort` (the port of the program's other transfers).
    frmFleet(const MemoryImage &image, Language lang, const QString &firstPort,
             QWidget *parent = nullptr);
    ~frmFleet() override;

    /// How this dialog shows its message boxes (real ones while none is set).
    void setMessageBoxes(MessageBoxHandler handler) { m_messageBoxes = std::move(handler); }
    /// Asks for a radio list to load, to save, and for the log file; each
    /// returns "" when the user cancels. Without them, plain file dialogs.
    std::function<QString()> chooseListToLoad;
    std::function<QString()> chooseListToSave;
    std::function<QString()> chooseLogFile;
    /// Told the path of a radio list loaded or saved and of a log file
    /// opened, once that has worked (the main window remembers the folder).
    std::function<void(const QString &path)> fileUsed;
    /// The device a port number 1-20 typed as a port stands for (as in the
    /// port dialog); without it a number is taken as a device name.
    std::function<QString(int number)> deviceForNumber;

    bool verifies() const;
    void setVerifies(bool on);
    /// The table as radios (line 0: typed in).
    QList<RadioIdentity> radios() const;
    void setRadios(const QList<RadioIdentity> &radios);
    QString logPath() const;
    void setLogPath(const QString &path);

    /// Loads a radio list into the table; false after a warning naming the
    /// line (the table unchanged). A list with values Write All would refuse
    /// is loaded, and its problems are shown at once.
    bool loadList(const QString &path);
    /// Saves the table as a radio list; false after a warning.
    bool saveList(const QString &path);
    /// Fills `field` of every row from `start` by `step`; false after a warning.
    bool fill(IdentityField field, const QString &start, int step);

    /// Checks the table and starts writing every radio; false (after a
    /// warning listing every problem, no radio touched) when it cannot.
    bool writeAll();
    /// Whether a Write All is running.
    bool isRunning() const;
    /// The write of the last Write All (null before the first).
    const FleetWrite *fleetWrite() const { return m_fleet.get(); }
    /// The line under the table: "3 of 4 radios written." after a Write All.
    QString summary() const;
    QTableWidget *table() const { return m_table; }

signals:
    /// Every radio of a Write All has ended.
    void writeFinished();

protected:
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildTable();
    void buildListControls();
    void buildWriteControls();
    void layOutControls();
    void addRow(const RadioIdentity &radio);
    /// `list` with each port number 1-20 as the device it stands for.
    QList<RadioIdentity> portsResolved(QList<RadioIdentity> list) const;
    /// Every problem, the first ListedProblems of them, one a line.
    static QString problemList(const QStringList &problems, Language lang);
    void showRadio(int index);
    void showProgress(int row, int percent);
    void radiosEnded();
    void setEditable(bool editable);
    void warn(const QString &text);

    MemoryImage m_image;
    Language m_lang;
    MessageBoxHandler m_messageBoxes;
    QTableWidget *m_table;
    QPushButton *m_add;
    QPushButton *m_remove;
    QPushButton *m_load;
    QPushButton *m_save;
    QComboBox *m_fillField;
    QLineEdit *m_fillStart;
    QSpinBox *m_fillStep;
    QPushButton *m_fill;
    QLineEdit *m_log;
    QPushButton *m_browseLog;
    QCheckBox *m_verify;
    QLabel *m_summary;
    QPushButton *m_write;
    QPushButton *m_close;
    std::unique_ptr<FleetLog> m_fleetLog;
    std::unique_ptr<FleetWrite> m_fleet;
    bool m_closeWhenDone = false;
};

} // namespace zr::fleet
