/*
 * Builds the dialog that tells why a radio text was refused. The constructor turns the import's
 * errors into list rows once, and entries() reads those rows back from the widget, so no second
 * copy of the errors is kept.
 */
#include "textform/ui/frmTextErrors.h"

#include "texts/textids.h"
#include "texts/textpairs.h"
#include "widgets/accessiblenames.h"
#include "widgets/dialogbuttons.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zr {

frmTextErrors::frmTextErrors(const QString &fileName, const textform::TextImport &result,
                             Language lang, QWidget *parent)
    : QDialog(parent)
{
    initDialog(this, QStringLiteral("frmTextErrors"), Tr::TextImportTitle.text(lang));

    auto *summary =
        new QLabel(Tr::TextNotImported.text(lang).arg(QFileInfo(fileName).fileName()), this);
    summary->setObjectName(QStringLiteral("lblSummary"));
    auto *header = new QLabel(Tr::TextErrorsHeader.text(lang), this);
    header->setObjectName(QStringLiteral("lblHeader"));

    m_errorList = new QListWidget(this);
    m_errorList->setObjectName(QStringLiteral("lstErrors"));
    m_errorList->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_errorList->setWordWrap(true);
    for (const textform::TextError &e : result.errors) {
        const QString where =
            e.line > 0 ? QStringLiteral("%1:%2").arg(e.line).arg(e.column) : QStringLiteral("-");
        m_errorList->addItem(where.leftJustified(8) + QLatin1Char(' ') + e.message);
    }
    // Errors beyond those kept in the result are only counted. Their row is an ordinary item, so
    // entries() returns it too.
    if (result.moreErrors > 0)
        m_errorList->addItem(Tr::TextMoreErrors.text(lang, result.moreErrors));
    // An empty list has no row 0 to select.
    if (m_errorList->count() > 0)
        m_errorList->setCurrentRow(0);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setText(LoadText(TextId::Ok, lang));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(summary);
    layout->addWidget(header);
    layout->addWidget(m_errorList, 1);
    layout->addWidget(buttons);
    resize(720, 360);
    // Runs last, when the labels have their texts and the controls are laid out.
    nameControlsByLabels(this, lang);
}

QStringList frmTextErrors::entries() const
{
    QStringList lines;
    for (int i = 0; i < m_errorList->count(); ++i)
        lines << m_errorList->item(i)->text();
    return lines;
}

} // namespace zr
