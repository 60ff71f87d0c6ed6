/*
 * Tells widgets apart for the focus, Enter and read-only rules. Each item view is either a plain
 * grid or a pack grid, never both. A grid's read-only state is read from its edit triggers, and
 * the triggers it had before wait in a dynamic property on the grid itself.
 */
#include "control_kinds.h"

#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>
#include <cstring>

namespace erp {

namespace {

const char* const kSavedTriggers = "erpSavedEditTriggers";

}  // namespace

bool isPlainDbGrid(const QObject* object)
{
    // The exact class name is compared because qobject_cast would also accept descendants of
    // QTableView, which count as pack grids.
    return object && std::strcmp(object->metaObject()->className(), "QTableView") == 0;
}

QTableView* asPlainDbGrid(QObject* object)
{
    return isPlainDbGrid(object) ? static_cast<QTableView*>(object) : nullptr;
}

bool isPackGrid(const QObject* object)
{
    return qobject_cast<const QAbstractItemView*>(object) && !isPlainDbGrid(object);
}

bool isMultiLineText(const QObject* object)
{
    return qobject_cast<const QPlainTextEdit*>(object) || qobject_cast<const QTextEdit*>(object);
}

QWidget* activeControl(QWidget* focused)
{
    // The search starts at the parent, so a focused grid that lies in no other item view comes
    // back as itself.
    for (QWidget* w = focused ? focused->parentWidget() : nullptr; w && !w->isWindow(); w = w->parentWidget()) {
        if (qobject_cast<QAbstractItemView*>(w))
            return w;
    }
    return focused;
}

bool canFocus(const QWidget* widget)
{
    return widget && widget->isEnabled() && widget->isVisibleTo(widget->window())
           && widget->focusPolicy() != Qt::NoFocus;
}

bool isGridReadOnly(const QTableView& grid)
{
    return grid.editTriggers() == QAbstractItemView::NoEditTriggers;
}

void setGridReadOnly(QTableView& grid, bool readOnly)
{
    // Without this return, a second call with true would save the empty triggers over the real
    // ones.
    if (readOnly == isGridReadOnly(grid))
        return;
    if (readOnly) {
        grid.setProperty(kSavedTriggers, static_cast<int>(grid.editTriggers()));
        grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
        return;
    }
    const QVariant saved = grid.property(kSavedTriggers);
    // Nothing was saved if the grid had no triggers from the start; it then gets this usual set.
    grid.setEditTriggers(saved.isValid()
                             ? QAbstractItemView::EditTriggers(saved.toInt())
                             : QAbstractItemView::EditTriggers(QAbstractItemView::DoubleClicked
                                                               | QAbstractItemView::EditKeyPressed
                                                               | QAbstractItemView::AnyKeyPressed));
}

}  // namespace erp
