#pragma once
// How a DataGrid draws and edits its cells: check boxes centred in their cell and toggled by a
// click on the box or the space bar; pick lists edited in a drop-down list; group rows drawn as a
// band with an arrow that tells whether the group is open.

#include <QStyledItemDelegate>

namespace erp {

class GridModel;

class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    GridDelegate(GridModel& model, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    // The rectangle of a check box centred in a cell.
    static QRect checkRect(const QStyleOptionViewItem& option, const QWidget* widget);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    void paintGroupRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

    GridModel& model_;
};

}  // namespace erp
