#pragma once

#include "texts/texts.h"

#include <QWidget>

class QTreeWidget;
class QTreeWidgetItem;

namespace zr {

/// The navigation tree: a launcher of the editors, one node per data area.
/// A click reports the node's tool name; the main window stores the open
/// editors and dispatches that tool. The tree holds no data of its own.
class frmTreeView : public QWidget
{
    Q_OBJECT
public:
    /// Builds the root and its eleven nodes in `lang` and selects "Item1".
    explicit frmTreeView(Language lang, QWidget *parent = nullptr);

    /// Relabels every node in the current language; "Item9" gains "| Call".
    void RefreshFace();
    /// The language of the next RefreshFace().
    void setLanguage(Language lang) { m_lang = lang; }

    /// The node with key `key` ("Root", "Item0" ... "Item10"), or nullptr.
    QTreeWidgetItem *node(const QString &key) const;
    /// The tool a node's click dispatches ("" for the root).
    static QString toolForKey(const QString &key);

signals:
    /// A node was clicked; `tool` is "" for the root.
    void nodeClicked(const QString &tool);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void activate(QTreeWidgetItem *item);

    Language m_lang;
    QTreeWidget *m_tree;
};

} // namespace zr
