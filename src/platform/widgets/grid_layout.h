#pragma once
// GridLayout: the part of a window's remembered layout that belongs to one of its DataGrids:
// each column's place and width, kept by the column's name, so that a later version with more
// columns still finds the others; and the sort of a grid whose window orders its rows (the
// window's own ordering does it, through DataGrid::onRestoreSort). Which columns show stays the
// window's choice: hidden columns stay hidden.
//
// The grid as the window built it is the default layout, which "Restaurar layout padrão" in
// the grid's context menu puts back, forgetting the remembered one.

#include <QObject>
#include <QString>
#include <vector>

namespace erp {

class DataGrid;
class LayoutStore;

class GridLayout final : public QObject {
public:
    // A child of the grid; takes the grid as it is now as its default and adds the menu entry.
    // user and window say whose layout it is (see layout_store.h).
    GridLayout(DataGrid& grid, QString user, QString window);

    void restore(const LayoutStore& store);
    void save(LayoutStore& store) const;
    void restoreDefaults();

private:
    QString group() const;
    QString key(const QString& name) const;
    QString columnKey(const QString& column, const char* what) const;
    void showInOrder(const std::vector<int>& order);

    DataGrid& grid_;
    QString user_;
    QString window_;
    std::vector<int> defaultWidths_;  // pixels (shares in a grid filling its width), by column
    std::vector<int> defaultOrder_;   // the columns in the order shown
};

}  // namespace erp
