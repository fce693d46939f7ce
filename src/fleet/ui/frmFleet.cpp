/*
 * Shows the fleet's radios in a table and writes the image to them in one run. The table is the
 * one store of the list: radios() reads it afresh for saving, filling and writing, and
 * portsResolved turns port numbers into devices just before a check or a write. writeAll builds a
 * FleetWrite, which reports back through radioChanged and finished. Its radio index is the table
 * row, so rows must stay put during a run, and setEditable locks the controls that move them.
 * Leaving during a run stops the radios first, and radiosEnded then closes the dialog.
 */
#include "fleet/ui/frmFleet.h"

#include "fleet/fleetlog.h"
#include "fleet/fleetwrite.h"
#include "link/serialports.h"
#include "texts/textids.h"
#include "texts/textpairs.h"
#include "widgets/accessiblenames.h"
#include "widgets/accessibletable.h"
#include "widgets/filedialogs.h"
#include "widgets/languagefont.h"
#include "widgets/steppedprogressbar.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zr::fleet {

namespace {

/// Most problems a refusal lists; the rest are counted.
constexpr int ListedProblems = 12;
/// Room for "Verified" and the start of what did not land.
constexpr int VerifyWidth = 150;
constexpr int DefaultRetries = 2;

QPushButton *makeButton(const QString &name, const QString &text)
{
    auto *button = new QPushButton(text);
    button->setObjectName(name);
    // A push button in a dialog is auto-default, so Enter typed in a text field would otherwise
    // press one.
    button->setAutoDefault(false);
    return button;
}

QString stageText(FleetRadioState::Stage stage, Language lang)
{
    switch (stage) {
    case FleetRadioState::Waiting:
        return Tr::FleetWaiting.text(lang);
    case FleetRadioState::Writing:
        return Tr::FleetWriting.text(lang);
    case FleetRadioState::Verifying:
        return Tr::FleetVerifying.text(lang);
    case FleetRadioState::Done:
        return Tr::FleetDone.text(lang);
    case FleetRadioState::Failed:
        break;
    }
    return Tr::FleetFailed.text(lang);
}

/// The radios table, each row read as "Radio 2" with its cells.
class RadiosTable : public AccessibleTableWidget, public AccessibleCellTexts
{
public:
    RadiosTable(int columns, Language lang, QWidget *parent)
        : AccessibleTableWidget(0, columns, parent), m_lang(lang)
    {
    }
    QString accessibleRowHeading(int row) const override
    {
        // Counts from 1, as radioName does for a radio without a file line, so the heading read
        // out and the row in a message agree.
        return Tr::AccFleetRow.text(m_lang).arg(row + 1);
    }
    QString accessibleCellState(int, int) const override { return {}; }

private:
    Language m_lang;
};

/// Sets a cell's text and tells a reader on it, when the text changed.
void setCellText(QTableWidget *table, int row, int column, const QString &text)
{
    QTableWidgetItem *item = table->item(row, column);
    item->setToolTip(text);
    // Repeated reports with the same text end here, or a screen reader would be told again for
    // each.
    if (item->text() == text)
        return;
    item->setText(text);
    notifyCellChanged(table, row, column);
}

QString verifyText(const VerifiedWriteOutcome &outcome, Language lang)
{
    switch (outcome.verify) {
    case VerifiedWriteOutcome::Off:
        return Tr::Off.text(lang);
    case VerifiedWriteOutcome::NotReached:
        return QStringLiteral("-");
    case VerifiedWriteOutcome::Landed:
        return Tr::FleetVerified.text(lang);
    case VerifiedWriteOutcome::NotLanded:
        return Tr::FleetDidNotLand.text(lang).arg(
            outcome.placesNotLanded.join(Tr::ListSeparator.text(lang)));
    case VerifiedWriteOutcome::ReadFailed:
        break;
    }
    return Tr::FleetReadBackFailed.text(lang);
}

} // namespace

frmFleet::frmFleet(const MemoryImage &image, Language lang, const QString &firstPort,
                   QWidget *parent)
    : QDialog(parent), m_image(image), m_lang(lang)
{
    setObjectName(QStringLiteral("frmFleet"));
    setWindowTitle(Tr::FleetTitle.text(lang));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    applyLanguageFont(this, lang);

    // The order matters: layOutControls places widgets the three builders create, addRow needs the
    // table, and nameControlsByLabels needs the labels that layOutControls makes.
    buildTable();
    buildListControls();
    buildWriteControls();
    layOutControls();

    RadioIdentity first;
    first.port = firstPort;
    addRow(first);
    nameControlsByLabels(this, m_lang);
}

// The radios table: a column for the port, each identity field, the
// progress, the result and the read back.
void frmFleet::buildTable()
{
    m_table = new RadiosTable(ColumnCount, m_lang, this);
    m_table->setObjectName(QStringLiteral("gridRadios"));
    m_table->setAccessibleName(Tr::AccFleetTable.text(m_lang));
    // Headers are set by position, so they must follow the column constants. Field f stands in
    // column FirstIdentityColumn + f, and addRow, radios() and fill count on that, so the enum
    // order is the column order.
    QStringList headers{Tr::PortColumnPort.text(m_lang)};
    for (int f = 0; f < IdentityFieldCount; ++f)
        headers << identityFieldCaption(IdentityField(f), m_lang);
    headers << Tr::FleetProgress.text(m_lang) << Tr::FleetResult.text(m_lang)
            << Tr::FleetVerify.text(m_lang);
    m_table->setHorizontalHeaderLabels(headers);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Tab leaves the table (its cells wrap round for ever); arrows move in it.
    m_table->setTabKeyNavigation(false);
    // One line a radio: the whole result is in the cell's tool tip.
    m_table->setWordWrap(false);
    m_table->setColumnWidth(PortColumn, 130);
    for (int c = FirstIdentityColumn; c < ProgressColumn; ++c)
        m_table->setColumnWidth(c, 92);
    m_table->setColumnWidth(FirstIdentityColumn + int(IdentityField::PowerOnMessage), 120);
    m_table->setColumnWidth(ProgressColumn, 110);
    m_table->setColumnWidth(ResultColumn, 220);
    m_table->setColumnWidth(VerifyColumn, VerifyWidth);
}

// Adding and removing radios, a list file to load or save, a field filled
// down the table and the log file.
void frmFleet::buildListControls()
{
    m_add = makeButton(QStringLiteral("cmdAddRadio"), Tr::FleetAddRadio.text(m_lang));
    m_remove = makeButton(QStringLiteral("cmdRemoveRadio"), Tr::FleetRemoveRadio.text(m_lang));
    m_load = makeButton(QStringLiteral("cmdLoadList"), Tr::FleetLoadList.text(m_lang));
    m_save = makeButton(QStringLiteral("cmdSaveList"), Tr::FleetSaveList.text(m_lang));
    connect(m_add, &QPushButton::clicked, this, [this] {
        addRow({});
        m_table->setCurrentCell(m_table->rowCount() - 1, PortColumn);
    });
    connect(m_remove, &QPushButton::clicked, this, [this] {
        // selectedRows gives the rows selected in full; with none, the row of the current cell is
        // taken.
        QList<int> rows;
        for (const QModelIndex &index : m_table->selectionModel()->selectedRows())
            rows << index.row();
        if (rows.isEmpty() && m_table->currentRow() >= 0)
            rows << m_table->currentRow();
        // Removes from the bottom up, since each removal moves the rows below it. With rows 1 and
        // 3 chosen, removing 1 first would turn row 3 into row 2, and the wrong radio would go.
        std::sort(rows.rbegin(), rows.rend());
        for (const int row : rows)
            m_table->removeRow(row);
    });
    connect(m_load, &QPushButton::clicked, this, [this] {
        // A set chooseListToLoad takes the place of the file dialog, as the choosers for saving
        // and for the log do for theirs. An empty path means nothing was chosen, and nothing
        // happens.
        const QString path = chooseListToLoad ? chooseListToLoad()
                                              : chooseFileToOpen(this, QString(), QString(),
                                                                 Tr::FleetListFilter.text(m_lang));
        if (!path.isEmpty())
            loadList(path);
    });
    connect(m_save, &QPushButton::clicked, this, [this] {
        const QString path = chooseListToSave ? chooseListToSave()
                                              : chooseFileToSave(this, QString(), QString(),
                                                                 Tr::FleetListFilter.text(m_lang));
        if (!path.isEmpty())
            saveList(path);
    });

    m_fillField = new QComboBox;
    m_fillField->setObjectName(QStringLiteral("cboFillField"));
    // Items go in enum order because cmdFill turns the chosen index straight into an
    // IdentityField.
    for (int f = 0; f < IdentityFieldCount; ++f)
        m_fillField->addItem(identityFieldCaption(IdentityField(f), m_lang));
    m_fillStart = new QLineEdit;
    m_fillStart->setObjectName(QStringLiteral("txtFillStart"));
    m_fillStart->setText(QStringLiteral("101"));
    m_fillStart->setFixedWidth(90);
    m_fillStep = new QSpinBox;
    m_fillStep->setObjectName(QStringLiteral("spnFillStep"));
    // Starting at 1 keeps the button from asking for a step fillByStep refuses.
    m_fillStep->setRange(1, 9999);
    m_fill = makeButton(QStringLiteral("cmdFill"), Tr::FleetFill.text(m_lang));
    connect(m_fill, &QPushButton::clicked, this, [this] {
        fill(IdentityField(m_fillField->currentIndex()), m_fillStart->text(), m_fillStep->value());
    });

    m_log = new QLineEdit;
    m_log->setObjectName(QStringLiteral("txtLogFile"));
    m_browseLog = makeButton(QStringLiteral("cmdBrowseLog"), Tr::FleetBrowse.text(m_lang));
    connect(m_browseLog, &QPushButton::clicked, this, [this] {
        // Picking a file just fills in the path; writeAll opens it. The overwrite question is
        // turned off for an existing log.
        const QString path = chooseLogFile ? chooseLogFile()
                                           : chooseFileToSave(this, QString(), m_log->text(),
                                                              Tr::FleetLogFilter.text(m_lang),
                                                              QFileDialog::DontConfirmOverwrite);
        if (!path.isEmpty())
            m_log->setText(path);
    });
}

// The read back to ask for, the summary, Write All and Close.
void frmFleet::buildWriteControls()
{
    m_verify = new QCheckBox(Tr::VerifyAfterWrite.text(m_lang));
    m_verify->setObjectName(QStringLiteral("chkVerify"));
    m_verify->setAccessibleDescription(Tr::AccVerifyAfterWrite.text(m_lang));
    m_summary = new QLabel;
    m_summary->setObjectName(QStringLiteral("lblSummary"));
    m_write = makeButton(QStringLiteral("cmdWriteAll"), Tr::FleetWriteAll.text(m_lang));
    m_close = makeButton(QStringLiteral("cmdClose"), LoadText(TextId::Close, m_lang));
    connect(m_write, &QPushButton::clicked, this, &frmFleet::writeAll);
    // Close calls the dialog's own reject, which Escape reaches too, so both stop a running write
    // before leaving.
    connect(m_close, &QPushButton::clicked, this, &frmFleet::reject);
}

// The table above four rows of controls, the dialog wide enough to show every column.
void frmFleet::layOutControls()
{
    auto *rowButtons = new QHBoxLayout;
    rowButtons->addWidget(m_add);
    rowButtons->addWidget(m_remove);
    rowButtons->addStretch();
    rowButtons->addWidget(m_load);
    rowButtons->addWidget(m_save);

    auto *fillRow = new QHBoxLayout;
    auto *fillLabel = new QLabel(Tr::FleetFillCaption.text(m_lang));
    fillLabel->setObjectName(QStringLiteral("lblFill"));
    auto *fromLabel = new QLabel(Tr::FleetFillFrom.text(m_lang));
    fromLabel->setObjectName(QStringLiteral("lblFillFrom"));
    auto *stepLabel = new QLabel(Tr::FleetFillStep.text(m_lang));
    stepLabel->setObjectName(QStringLiteral("lblFillStep"));
    fillRow->addWidget(fillLabel);
    fillRow->addWidget(m_fillField);
    fillRow->addWidget(fromLabel);
    fillRow->addWidget(m_fillStart);
    fillRow->addWidget(stepLabel);
    fillRow->addWidget(m_fillStep);
    fillRow->addWidget(m_fill);
    fillRow->addStretch();

    auto *logRow = new QHBoxLayout;
    auto *logLabel = new QLabel(Tr::FleetLogCaption.text(m_lang));
    logLabel->setObjectName(QStringLiteral("lblLogFile"));
    logRow->addWidget(logLabel);
    logRow->addWidget(m_log, 1);
    logRow->addWidget(m_browseLog);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_verify);
    bottom->addSpacing(16);
    bottom->addWidget(m_summary, 1);
    bottom->addWidget(m_write);
    bottom->addWidget(m_close);

    // Apart from the table, the widgets were made without a parent. Setting this layout on the
    // dialog and adding the rows to it hands them over, and the dialog then deletes them.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_table, 1);
    layout->addLayout(rowButtons);
    layout->addLayout(fillRow);
    layout->addLayout(logRow);
    layout->addLayout(bottom);
    // Every column in view, Verify too, on a screen of 1366 pixels or more.
    int tableWidth = 2 * m_table->frameWidth() + m_table->verticalHeader()->sizeHint().width() +
                     m_table->verticalScrollBar()->sizeHint().width();
    // The widths set in buildTable come to 130 + 5 * 92 + 120 + 110 + 220 + 150 = 1190 pixels;
    // frame, row heading, scroll bar and margins come on top.
    for (int c = 0; c < ColumnCount; ++c)
        tableWidth += m_table->columnWidth(c);
    const QMargins margins = layout->contentsMargins();
    resize(tableWidth + margins.left() + margins.right(), 460);
}

// Defined here, where FleetWrite and FleetLog are complete types, because deleting them through
// their smart pointers needs that.
frmFleet::~frmFleet() = default;

bool frmFleet::verifies() const
{
    return m_verify->isChecked();
}

void frmFleet::setVerifies(bool on)
{
    m_verify->setChecked(on);
}

QString frmFleet::logPath() const
{
    // A path of spaces alone becomes empty, which writeAll takes as no log wanted.
    return m_log->text().trimmed();
}

void frmFleet::setLogPath(const QString &path)
{
    m_log->setText(path);
}

// Puts an item in every column, filled or not, so the methods that set cells need no test for a
// missing one. The table owns the items and the bar.
void frmFleet::addRow(const RadioIdentity &radio)
{
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    auto set = [&](int column, const QString &text, bool editable) {
        auto *item = new QTableWidgetItem(text);
        if (!editable)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        m_table->setItem(row, column, item);
    };
    set(PortColumn, radio.port, true);
    for (int f = 0; f < IdentityFieldCount; ++f)
        set(FirstIdentityColumn + f, radio.values[size_t(f)], true);
    set(ProgressColumn, QString(), false);
    set(ResultColumn, QString(), false);
    set(VerifyColumn, QString(), false);
    // showProgress casts this cell's widget back to SteppedProgressBar without a test, so no other
    // widget type may stand here.
    auto *bar = new SteppedProgressBar;
    bar->setObjectName(QStringLiteral("prgRadio"));
    bar->setAccessibleName(Tr::AccProgress.text(m_lang));
    bar->setRange(0, 100);
    bar->setTextVisible(true);
    m_table->setCellWidget(row, ProgressColumn, bar);
    // The bar is read as its cell's text.
    m_table->item(row, ProgressColumn)->setData(Qt::AccessibleTextRole, bar->percentText());
}

// Takes the rows in table order, trimmed as readIdentityList trims its cells. The line stays 0, so
// messages about these radios give the row and not a file line, even after a list was loaded.
QList<RadioIdentity> frmFleet::radios() const
{
    QList<RadioIdentity> list;
    auto text = [this](int row, int column) {
        const QTableWidgetItem *item = m_table->item(row, column);
        return item ? item->text().trimmed() : QString();
    };
    for (int row = 0; row < m_table->rowCount(); ++row) {
        RadioIdentity radio;
        radio.port = text(row, PortColumn);
        for (int f = 0; f < IdentityFieldCount; ++f)
            radio.values[size_t(f)] = text(row, FirstIdentityColumn + f);
        list << radio;
    }
    return list;
}

void frmFleet::setRadios(const QList<RadioIdentity> &radios)
{
    m_table->setRowCount(0);
    for (const RadioIdentity &radio : radios)
        addRow(radio);
    // The last Write All's count was of other radios.
    m_summary->clear();
}

// Works on a copy, so the table, and a list saved from it, keep the number as typed. Without
// deviceForNumber set the list comes back unchanged.
QList<RadioIdentity> frmFleet::portsResolved(QList<RadioIdentity> list) const
{
    if (deviceForNumber) {
        for (RadioIdentity &radio : list) {
            bool number = false;
            const int n = radio.port.toInt(&number);
            // Comparing with the number written out lets the plain form alone through: "3" becomes
            // a device, while "03" and "+3" also parse as 3 but stay as they are, as does a number
            // over SerialPortCount.
            if (number && n >= 1 && n <= SerialPortCount && radio.port == QString::number(n))
                radio.port = deviceForNumber(n);
        }
    }
    return list;
}

QString frmFleet::problemList(const QStringList &problems, Language lang)
{
    // With 15 problems the text has 13 lines: the first 12 and one counting the other 3. Up to 12
    // are listed whole.
    QStringList listed = problems.mid(0, ListedProblems);
    if (problems.size() > ListedProblems)
        listed << Tr::FleetMoreProblems.text(lang).arg(problems.size() - ListedProblems);
    return listed.join(QLatin1Char('\n'));
}

void frmFleet::warn(const QString &text)
{
    showMessageBox(m_messageBoxes,
                   {this, QMessageBox::Warning, Tr::FleetTitle.text(m_lang), text, QMessageBox::Ok,
                    QMessageBox::Ok},
                   m_lang);
}

// True means the list now fills the table, even when its values have problems. A file that cannot
// be read or parsed leaves the table as it was.
bool frmFleet::loadList(const QString &path)
{
    const IdentityList list = readIdentityFile(path, m_lang);
    if (!list.ok()) {
        warn(QStringLiteral("%1\n%2").arg(path, list.error));
        return false;
    }
    // The check below uses list.radios and not radios(), because the table does not keep the file
    // lines that the messages name.
    setRadios(list.radios);
    if (fileUsed)
        fileUsed(path);
    // Checked now, not only at Write All: nothing is sent either way.
    if (const QStringList problems = fleetProblems(m_image, portsResolved(list.radios), m_lang);
        !problems.isEmpty())
        warn(Tr::FleetListProblems.text(m_lang).arg(path, problemList(problems, m_lang)));
    return true;
}

bool frmFleet::saveList(const QString &path)
{
    QSaveFile file(path);
    const QByteArray text = identityListText(radios());
    // QSaveFile writes to a temporary file and replaces the target at commit, so a failure in any
    // of the three steps leaves an existing list as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        warn(QStringLiteral("%1\n%2").arg(path, file.errorString()));
        return false;
    }
    if (fileUsed)
        fileUsed(path);
    return true;
}

bool frmFleet::fill(IdentityField field, const QString &start, int step)
{
    // Works on a copy and then writes back one column, for every row whether selected or not. When
    // fillByStep refuses, the table has not been touched. An empty table counts as filled.
    QList<RadioIdentity> list = radios();
    if (const QString why = fillByStep(list, field, start, step, m_lang); !why.isEmpty()) {
        warn(why);
        return false;
    }
    for (int row = 0; row < list.size(); ++row)
        m_table->item(row, FirstIdentityColumn + int(field))->setText(list[row][field]);
    return true;
}

bool frmFleet::isRunning() const
{
    // A finished FleetWrite stays in m_fleet until the next run, so a set pointer alone does not
    // mean radios are being written.
    return m_fleet && m_fleet->isStarted() && !m_fleet->isFinished();
}

QString frmFleet::summary() const
{
    return m_summary->text();
}

// Write reports go to rows by index, so the controls that add, remove or replace rows are off
// during a run, and so is typing in cells. Save List stays usable, and Close has to, since it is
// the way to stop a run.
void frmFleet::setEditable(bool editable)
{
    m_table->setEditTriggers(editable ? QAbstractItemView::DoubleClicked |
                                            QAbstractItemView::EditKeyPressed |
                                            QAbstractItemView::AnyKeyPressed
                                      : QAbstractItemView::NoEditTriggers);
    for (QWidget *w : std::initializer_list<QWidget *>{m_add, m_remove, m_load, m_fill, m_log,
                                                       m_browseLog, m_verify, m_write})
        w->setEnabled(editable);
}

// True means the run has started, not that a radio was written; results come later through
// showRadio and radiosEnded. The list and the log file are settled before anything is sent, so a
// refusal leaves the results shown from the last run alone.
bool frmFleet::writeAll()
{
    if (isRunning())
        return false;
    // An edit still open (Write All reached by its shortcut) ends, keeping what was typed.
    m_table->setCurrentItem(nullptr);
    auto fleet = std::make_unique<FleetWrite>(m_image, portsResolved(radios()), verifies(), m_lang);
    if (const QStringList problems = fleet->problems(); !problems.isEmpty()) {
        warn(Tr::FleetRefused.text(m_lang).arg(problemList(problems, m_lang)));
        return false;
    }
    m_fleetLog.reset();
    if (!logPath().isEmpty()) {
        // Opened before the first radio, so a log that cannot be opened refuses the run while the
        // radios are still untouched.
        auto log = std::make_unique<FleetLog>(logPath());
        if (!log->isOpen()) {
            warn(QStringLiteral("%1\n%2").arg(logPath(), log->errorString()));
            return false;
        }
        m_fleetLog = std::move(log);
        // The fleet gets a plain pointer; m_fleetLog keeps ownership and must stay set until the
        // run has finished.
        fleet->setLog(m_fleetLog.get());
        if (fileUsed)
            fileUsed(logPath());
    }
    // As the command line does, a radio that does not answer is tried again
    // twice before it fails (nobody is asked: the others go on meanwhile).
    fleet->setAutoRetries(DefaultRetries);
    m_fleet = std::move(fleet);
    // Clears what the last run left, so no old result stands beside a radio still waiting.
    for (int row = 0; row < m_table->rowCount(); ++row) {
        setCellText(m_table, row, ResultColumn, QString());
        setCellText(m_table, row, VerifyColumn, QString());
        showProgress(row, 0);
    }
    m_summary->clear();
    // Connected before start(), or a report sent from within it would be lost.
    connect(m_fleet.get(), &FleetWrite::radioChanged, this, &frmFleet::showRadio);
    connect(m_fleet.get(), &FleetWrite::finished, this, &frmFleet::radiosEnded);
    // Locks before start() too: were the radios to end within it, radiosEnded would unlock, and
    // locking afterwards would leave the controls off.
    setEditable(false);
    m_fleet->start();
    return true;
}

void frmFleet::showRadio(int index)
{
    if (!m_fleet || index >= m_table->rowCount())
        return;
    const FleetRadioState &s = m_fleet->state(index);
    // Rounds to the nearest whole percent: 41.6 shows as 42, 41.4 as 41.
    showProgress(index, int(s.percent + 0.5));
    QString result = stageText(s.stage, m_lang);
    QString verify;
    if (s.stage == FleetRadioState::Done || s.stage == FleetRadioState::Failed) {
        // What did not land is the verify cell's; the result says what the radio holds.
        if (s.stage == FleetRadioState::Failed) {
            QString why =
                s.outcome.verify == VerifiedWriteOutcome::NotLanded ? QString() : s.outcome.message;
            // Message and write state are joined with one space when both are there. With neither,
            // the cell keeps the bare word for failed.
            if (!s.outcome.writeState.isEmpty())
                why += (why.isEmpty() ? QString() : QStringLiteral(" ")) + s.outcome.writeState;
            if (!why.isEmpty())
                result = Tr::FleetRadioProblem.text(m_lang).arg(result, why);
        }
        verify = verifyText(s.outcome, m_lang);
    }
    setCellText(m_table, index, ResultColumn, result);
    setCellText(m_table, index, VerifyColumn, verify);
}

void frmFleet::showProgress(int row, int percent)
{
    auto *bar = static_cast<SteppedProgressBar *>(m_table->cellWidget(row, ProgressColumn));
    // A reader on the cell hears it in tenths, as the bar is heard.
    if (bar->setValue(percent)) {
        m_table->item(row, ProgressColumn)->setData(Qt::AccessibleTextRole, bar->percentText());
        notifyCellChanged(m_table, row, ProgressColumn);
    }
}

void frmFleet::radiosEnded()
{
    m_summary->setText(Tr::FleetSummary.form(m_fleet->count())
                           .text(m_lang)
                           .arg(m_fleet->doneCount())
                           .arg(m_fleet->count()));
    setEditable(true);
    // The problem is copied first and the log destroyed next, so the log is gone before a message
    // box can keep the user waiting.
    QString logProblem = m_fleet->logError();
    m_fleetLog.reset();
    if (!logProblem.isEmpty())
        warn(QStringLiteral("%1\n%2").arg(logPath(), logProblem));
    emit writeFinished();
    // Calls the base class directly: the wait that frmFleet::reject began ends here.
    if (m_closeWhenDone)
        QDialog::reject();
}

void frmFleet::reject()
{
    // Radios half written are no way to leave: every one stops after its
    // current block, and the dialog closes once all have ended.
    if (isRunning()) {
        // Set before stop(), because radiosEnded reads it and may run as soon as the radios end. A
        // second Close while they are stopping just asks again.
        m_closeWhenDone = true;
        m_fleet->stop();
        return;
    }
    QDialog::reject();
}

void frmFleet::closeEvent(QCloseEvent *event)
{
    if (isRunning()) {
        // Ignoring the event keeps the window open until radiosEnded closes it; reject() then asks
        // the radios to stop.
        event->ignore();
        reject();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace zr::fleet
