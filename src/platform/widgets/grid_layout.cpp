/*
 * Carries column places, column widths and the sort order between a grid and a LayoutStore, under
 * keys built from the grid's object name and the column names. The constructor records the grid's
 * widths and order as defaults, so the columns have to be there before it runs. restore and
 * restoreDefaults both set widths on the columns, let the grid apply them, and then move the
 * header sections through showInOrder.
 */
#include "grid_layout.h"

#include "context_menu.h"
#include "data_grid.h"
#include "event_guard.h"
#include "layout_store.h"

#include <QHeaderView>
#include <QMenu>
#include <algorithm>

namespace erp {

namespace {

const QString kDescending = QStringLiteral("desc");

}  // namespace

GridLayout::GridLayout(DataGrid& grid, QString user, QString window)
    : QObject(&grid), grid_(grid), user_(std::move(user)), window_(std::move(window))
{
    const QHeaderView& header = *grid.horizontalHeader();
    // The widths are kept by column, but the order by place: logicalIndex(c) is the column shown
    // at place c.
    for (int c = 0; c < grid.columnCount(); ++c) {
        defaultWidths_.push_back(grid.column(c).width);
        defaultOrder_.push_back(header.logicalIndex(c));
    }
    // Group rows span the columns in the order the window added them: those grids keep it.
    grid.horizontalHeader()->setSectionsMovable(grid.gridModel().groupFields().isEmpty());
    addContextMenuEntries(grid, [this](QMenu& menu) {
        connect(menu.addAction(QStringLiteral("Restaurar layout padrão")), &QAction::triggered, this,
                guard([this] { restoreDefaults(); }));
    });
}

QString GridLayout::group() const
{
    return QStringLiteral("grids/") + grid_.objectName();
}

QString GridLayout::key(const QString& name) const
{
    return group() + QLatin1Char('/') + name;
}

QString GridLayout::columnKey(const QString& column, const char* what) const
{
    // For a grid named g, column total and "width", the key is grids/g/columns/total/width.
    return key(QStringLiteral("columns/%1/%2").arg(column, QLatin1String(what)));
}

void GridLayout::restore(const LayoutStore& store)
{
    QHeaderView& header = *grid_.horizontalHeader();
    bool widened = false;
    std::vector<std::pair<int, int>> placed;  // (remembered place, column)
    std::vector<int> others;
    for (int c = 0; c < grid_.columnCount(); ++c) {
        GridColumn& column = grid_.column(c);
        bool known = false;
        const int position = column.name.isEmpty() ? -1 : store.value(columnKey(column.name, "position")).toInt(&known);
        // A column without a name, without a stored place or with an unreadable one goes to others
        // and keeps its width too.
        if (!known || position < 0) {
            others.push_back(c);
            continue;
        }
        placed.emplace_back(position, c);
        bool sized = false;
        const int width = store.value(columnKey(column.name, "width")).toInt(&sized);
        // A stretched column takes what the others leave; its width is no one's choice.
        if (sized && width > 0 && header.sectionResizeMode(c) == QHeaderView::Interactive) {
            column.width = width;
            widened = true;
        }
    }
    // Through the columns' widths, which a grid filling its width takes as shares.
    if (widened)
        grid_.columnsChanged();

    // Stable, so columns that claim the same place stay in column order.
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> order;
    for (const auto& [position, c] : placed)
        order.push_back(c);
    // A column the layout does not know (a later version's) keeps its own place.
    for (int c : others)
        order.insert(order.begin() + std::min<std::size_t>(std::size_t(c), order.size()), c);
    // Each column is now in order exactly once. If columns 2 and 0 were remembered in that order
    // and column 1 is unknown, the list 2, 0 becomes 2, 1, 0.
    showInOrder(order);

    const QString sortName = store.value(key(QStringLiteral("sort/column"))).toString();
    const int sorted = sortName.isEmpty() ? -1 : grid_.columnIndex(sortName);
    if (grid_.onRestoreSort && sorted >= 0) {
        // Anything but the stored descending word, a missing value included, means ascending.
        const bool descending = store.value(key(QStringLiteral("sort/order"))).toString() == kDescending;
        guarded([&] { grid_.onRestoreSort(sorted, descending ? Qt::DescendingOrder : Qt::AscendingOrder); });
    }
}

void GridLayout::save(LayoutStore& store) const
{
    // Written afresh: the columns of an earlier version go with the rest.
    store.remove(group());
    const QHeaderView& header = *grid_.horizontalHeader();
    for (int c = 0; c < grid_.columnCount(); ++c) {
        const QString& name = grid_.column(c).name;
        if (name.isEmpty())
            continue;
        store.setValue(columnKey(name, "position"), header.visualIndex(c));
        // A hidden section reports size 0, so only its place is stored.
        if (!grid_.isColumnHidden(c) && header.sectionResizeMode(c) == QHeaderView::Interactive)
            store.setValue(columnKey(name, "width"), header.sectionSize(c));
    }
    const int sorted = grid_.sortColumn();
    if (grid_.onRestoreSort && sorted >= 0 && sorted < grid_.columnCount() && !grid_.column(sorted).name.isEmpty()) {
        store.setValue(key(QStringLiteral("sort/column")), grid_.column(sorted).name);
        store.setValue(key(QStringLiteral("sort/order")),
                       grid_.sortOrder() == Qt::DescendingOrder ? kDescending : QStringLiteral("asc"));
    }
}

void GridLayout::restoreDefaults()
{
    LayoutStore(user_, window_).remove(group());
    // Columns added after construction have no default and keep their width.
    for (int c = 0; c < grid_.columnCount() && c < int(defaultWidths_.size()); ++c)
        grid_.column(c).width = defaultWidths_[std::size_t(c)];
    grid_.columnsChanged();
    showInOrder(defaultOrder_);
    // The handler must accept -1 as the column: restore passes real columns only, but here there
    // is none to sort by.
    if (grid_.onRestoreSort)
        grid_.onRestoreSort(-1, Qt::AscendingOrder);
}

void GridLayout::showInOrder(const std::vector<int>& order)
{
    QHeaderView& header = *grid_.horizontalHeader();
    // Places are filled from the left. A column not yet placed stands at or after the current
    // place, so moving it never disturbs the places already filled; visualIndex is asked anew each
    // time because earlier moves shift the rest.
    for (std::size_t place = 0; place < order.size(); ++place) {
        const int c = order[place];
        if (c < header.count())
            header.moveSection(header.visualIndex(c), int(place));
    }
}

}  // namespace erp
