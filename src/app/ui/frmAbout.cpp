/*
 * Builds the about box entirely in its constructor: icon and product name on top, version and
 * release date in a grid, and an OK button that accepts the dialog. The texts are fetched once in
 * the language passed in, so a box already open does not follow a language switch.
 */
#include "app/ui/frmAbout.h"

#include "app/ui/programicon.h"
#include "texts/textids.h"
#include "texts/textpairs.h"
#include "widgets/accessiblenames.h"

#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace zr {

frmAbout::frmAbout(Language lang, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(LoadText(TextId::About, lang) + QLatin1Char(' ') + Tr::Product.text(lang));
    setWindowIcon(programIcon());

    auto *icon = new QLabel(this);
    icon->setPixmap(programIcon().pixmap(48, 48));
    icon->setAlignment(Qt::AlignCenter);

    auto *product = new QLabel(Tr::Product.text(lang), this);
    product->setObjectName(QStringLiteral("lblProduct"));
    QFont bold = product->font();
    bold.setBold(true);
    // Scaled from the inherited size, so it follows the desktop's font: 10 points become 14.
    bold.setPointSizeF(bold.pointSizeF() * 1.4);
    product->setFont(bold);
    product->setAlignment(Qt::AlignCenter);

    auto label = [this](const QString &name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(name);
        return l;
    };
    auto *grid = new QGridLayout;
    grid->addWidget(label(QStringLiteral("lblVersionCaption"), Tr::AboutVersion.text(lang)), 0, 0);
    grid->addWidget(label(QStringLiteral("lblVersion"), QString::fromLatin1(Version)), 0, 1);
    grid->addWidget(label(QStringLiteral("lblDateCaption"), Tr::AboutReleased.text(lang)), 1, 0);
    // The date is written in the system's short format, not in that of `lang`, so it can differ in
    // style from the captions.
    grid->addWidget(label(QStringLiteral("lblDate"),
                          QLocale::system().toString(releaseDate(), QLocale::ShortFormat)),
                    1, 1);
    grid->setColumnStretch(1, 1);

    auto *ok = new QPushButton(LoadText(TextId::Ok, lang), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    ok->setAutoDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(icon);
    layout->addWidget(product);
    layout->addSpacing(8);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // Ties the dialog to its layout's size hint: it fits its texts in either language and the user
    // cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Comes last, when the labels and controls it works on exist and are laid out.
    nameControlsByLabels(this, lang);
}

} // namespace zr
