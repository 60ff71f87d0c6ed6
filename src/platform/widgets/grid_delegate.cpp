/*
 * Decides from the model's roles how a cell is drawn and edited: a group row is painted as a band,
 * a cell with a valid check state as a centred box, and the rest by the base class. The box is
 * drawn and hit-tested through the same checkRect, so the place that reacts follows the place
 * painted. A toggle goes straight to the model's setData under the check state role, without
 * opening an editor. Pick list columns get a combo box that trades its text with the model under
 * the edit role.
 */
#include "grid_delegate.h"

#include "grid_model.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace erp {

GridDelegate::GridDelegate(GridModel& model, QObject* parent) : QStyledItemDelegate(parent), model_(model) {}

QRect GridDelegate::checkRect(const QStyleOptionViewItem& option, const QWidget* widget)
{
    // Box size and style come from the widget, so a grid with its own style keeps its look;
    // without a widget the application's style serves.
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, &option, widget);
    const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, &option, widget);
    return QStyle::alignedRect(option.direction, Qt::AlignCenter, QSize(w, h), option.rect);
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Tested before the check state, so a group row is never drawn as a check box cell.
    if (index.data(GridModel::GroupRole).toBool()) {
        paintGroupRow(painter, option, index);
        return;
    }
    const QVariant check = index.data(Qt::CheckStateRole);
    if (!check.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // The cell's background and selection without the style's own left-aligned box.
    opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    // initStyleOption has copied the cell's display text into the option; left there, it would be
    // drawn along with the box.
    opt.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    QStyleOptionViewItem box = option;
    box.rect = checkRect(option, widget);
    box.state = option.state & ~QStyle::State_HasFocus;
    box.state |= check.toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
    // A box that can't be toggled is drawn disabled, by the same flag that editorEvent tests
    // before it accepts a click.
    if (!(index.flags() & Qt::ItemIsUserCheckable))
        box.state &= ~QStyle::State_Enabled;
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, widget);
}

void GridDelegate::paintGroupRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int level = index.data(GridModel::LevelRole).toInt();
    const bool expanded = index.data(GridModel::ExpandedRole).toBool();
    // The pen and font set below are undone by restore(), since the view goes on to paint other
    // cells with this painter.
    painter->save();
    const bool selected = option.state & QStyle::State_Selected;
    painter->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.button());
    painter->setPen(option.palette.mid().color());
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());

    // Each level moves the row 16 pixels to the right. At level 2 the arrow starts at 6 + 2 * 16 =
    // 38 and the text at 38 + 9 + 6 = 53 pixels from the row's left edge.
    const int indent = 6 + level * 16;
    const int arrow = 9;
    QStyleOption arrowOption;
    arrowOption.initFrom(option.widget);
    arrowOption.rect = QRect(option.rect.left() + indent, option.rect.center().y() - arrow / 2, arrow, arrow);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawPrimitive(expanded ? QStyle::PE_IndicatorArrowDown : QStyle::PE_IndicatorArrowRight, &arrowOption,
                         painter, widget);

    QFont font = option.font;
    font.setBold(true);
    painter->setFont(font);
    painter->setPen(selected ? option.palette.highlightedText().color() : option.palette.buttonText().color());
    const QRect textRect = option.rect.adjusted(indent + arrow + 6, 0, -4, 0);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, index.data(Qt::DisplayRole).toString());
    painter->restore();
}

bool GridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                               const QModelIndex& index)
{
    const QVariant check = index.data(Qt::CheckStateRole);
    // Past this point the base class is not called, so its own check box handling can't toggle the
    // same cell a second time.
    if (!check.isValid() || !(index.flags() & Qt::ItemIsUserCheckable))
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    bool toggle = false;
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The toggle happens on release, with 3 pixels of tolerance around the box: one that
        // covers x from 20 to 32 also takes clicks from 17 to 35.
        toggle = mouse->button() == Qt::LeftButton &&
                 checkRect(option, option.widget).adjusted(-3, -3, 3, 3).contains(mouse->position().toPoint());
    } else if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Swallowed on the box, so that a quick second click toggles again instead of editing.
        return checkRect(option, option.widget).adjusted(-3, -3, 3, 3).contains(mouse->position().toPoint());
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        toggle = key == Qt::Key_Space || key == Qt::Key_Select;
    }
    // Returning false leaves the event to the view, so a press beside the box can still select the
    // cell or start its usual action.
    if (!toggle)
        return false;
    // The new state comes from the model's present value and not from what was last painted. A
    // partly checked value counts as not ticked and becomes checked.
    const bool ticked = check.toInt() == Qt::Checked;
    model->setData(index, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    return true;
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The index carries the column's number in the model, which stays the same when the user drags
    // columns into another order.
    const GridColumn& column = model_.column(index.column());
    if (column.kind == GridColumn::Kind::PickList) {
        auto* box = new QComboBox(parent);  // owned by the view until it closes the editor
        box->addItems(column.pickList);
        return box;
    }
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        // The entry is found by its text, since the model holds the text and not a position in the
        // list.
        box->setCurrentIndex(box->findText(index.data(Qt::EditRole).toString()));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        // The text is written under the edit role, so reordering pickList doesn't change what
        // stored values mean.
        model->setData(index, box->currentText(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

}  // namespace erp
