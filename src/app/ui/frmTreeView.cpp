/*
 * Shows the navigation tree and turns a click or the Enter key on a node into the name of a menu
 * command. One table gives each node its key, its text and its command. The key is stored in the
 * tree item, activate looks the command up by it, and nodeClicked passes the name on, so the tree
 * runs nothing itself.
 */
#include "app/ui/frmTreeView.h"

#include "texts/textpairs.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zr {

namespace {

// The label is a pointer to the text pair, not a finished text, so RefreshFace can fetch it again.
struct Node
{
    const char *key;
    const TextPair *label;
    const char *tool;
};

// In the order the nodes are created.
const Node Nodes[] = {
    {"Item0", &Tr::TreeModel, "miModel"},     {"Item1", &Tr::TreeChannel, "miChannel"},
    {"Item9", &Tr::TreeVfo, "miVFO"},         {"Item2", &Tr::TreeOptFeatures, "miCommonSet"},
    {"Item3", &Tr::TreeDtmf, "miDTMF"},       {"Item4", &Tr::TreeMsk, "miMSK"},
    {"Item5", &Tr::TreeFiveTone, "mi5Tone"},  {"Item10", &Tr::TreeStun, "miStun"},
    {"Item6", &Tr::TreeKeys, "miKeySet"},     {"Item7", &Tr::TreeRadio, "miRadio"},
    {"Item8", &Tr::TreeMessage, "miMessage"},
};

// The item data role that holds a node's key, apart from the text shown.
constexpr int KeyRole = Qt::UserRole;

} // namespace

frmTreeView::frmTreeView(Language lang, QWidget *parent)
    : QWidget(parent), m_lang(lang), m_tree(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("frmTreeView"));
    m_tree->setObjectName(QStringLiteral("Tree0"));
    m_tree->setAccessibleName(Tr::AccNavigation.text(m_lang));
    m_tree->header()->hide();
    m_tree->setColumnCount(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tree);

    auto *root = new QTreeWidgetItem(m_tree, {Tr::Product.text(m_lang)});
    root->setData(0, KeyRole, QStringLiteral("Root"));
    for (const Node &n : Nodes) {
        auto *item = new QTreeWidgetItem(root, {n.label->text(m_lang)});
        item->setData(0, KeyRole, QString::fromLatin1(n.key));
    }
    root->setExpanded(true);
    // Gives the Enter key a node to act on from the start. Selecting it here sends no nodeClicked,
    // since only a click or Enter leads to activate.
    m_tree->setCurrentItem(node(QStringLiteral("Item1")));

    connect(m_tree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { activate(item); });
    m_tree->installEventFilter(this);
}

// Pairs child i with Nodes[i], so the children must stay in the order of the table: sorting the
// tree or adding other nodes would mix up the labels.
void frmTreeView::RefreshFace()
{
    QTreeWidgetItem *root = m_tree->topLevelItem(0);
    root->setText(0, Tr::Product.text(m_lang));
    m_tree->setAccessibleName(Tr::AccNavigation.text(m_lang));
    for (int i = 0; i < root->childCount(); ++i) {
        const Node &n = Nodes[i];
        QString label = n.label->text(m_lang);
        // Recognised by the address of its text pair, not by its position. The label is built
        // afresh each time, so the suffix is not added twice.
        if (n.label == &Tr::TreeVfo)
            label += Tr::TreeCallSuffix.text(m_lang);
        root->child(i)->setText(0, label);
    }
}

QTreeWidgetItem *frmTreeView::node(const QString &key) const
{
    QTreeWidgetItem *root = m_tree->topLevelItem(0);
    if (key == QLatin1String("Root"))
        return root;
    for (int i = 0; i < root->childCount(); ++i)
        if (root->child(i)->data(0, KeyRole).toString() == key)
            return root->child(i);
    return nullptr;
}

// The root's key is not in the table, so it gives an empty string, and nodeClicked is sent with
// that too. A receiver has to accept an empty name.
QString frmTreeView::toolForKey(const QString &key)
{
    for (const Node &n : Nodes)
        if (key == QLatin1String(n.key))
            return QString::fromLatin1(n.tool);
    return QString();
}

bool frmTreeView::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees the key before the tree does. Returning true keeps it from the tree, so one
    // press activates a node once; with no current item the key passes through.
    if (watched == m_tree && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_tree->currentItem()) {
            activate(m_tree->currentItem());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmTreeView::activate(QTreeWidgetItem *item)
{
    if (item)
        emit nodeClicked(toolForKey(item->data(0, KeyRole).toString()));
}

} // namespace zr
