#pragma once
// DataGrid: a grid over the rows of a query (a QTableView over a GridModel, see grid_model.h).
// It follows the query's current row both ways: scrolling the query moves the grid's current
// row, and moving in the grid moves the query (when the query refuses to leave its row, for
// instance because posting it failed, the grid goes back). Columns are set by the window
// (GridColumn); the grid can be read-only as a whole, fill its width, group its rows and show a
// footer line with sums.
//
// Over a query that reads its rows as they are shown and whose result's count the window gave
// (GridModel::setResultCount), the grid has a row for every row of the result: rows not read
// yet are read when they come into view (a scroll, a drag of the scroll bar once it is let go)
// or become the current row (Ctrl+End, Page Down). A cancelled reading leaves the grid at the
// rows read.

#include "grid_column.h"
#include "grid_model.h"

#include <QTableView>
#include <functional>

namespace erp {

class DataSource;
class GridFooter;

class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    GridModel& gridModel() const { return *model_; }
    void setDataSource(DataSource* source);
    DataSource* dataSource() const;

    GridColumn& addColumn(GridColumn column);
    GridColumn& column(int index) const { return model_->column(index); }
    // By object name or field name; -1 when there is none.
    int columnIndex(const QString& nameOrField) const { return model_->columnIndex(nameOrField); }
    int columnCount() const { return model_->columnCount(); }
    // Applies changed column settings (caption, width, visibility, formats).
    void columnsChanged();

    bool isReadOnly() const { return model_->isReadOnly(); }
    void setReadOnly(bool readOnly) { model_->setReadOnly(readOnly); }

    // The width in pixels a column needs to show its caption (with the sort mark beside it) and
    // a value whose text is value, neither cut.
    int fittingWidth(const QString& caption, const QString& value) const;

    // Columns share the grid's width in proportion to their widths, without a horizontal scroll.
    bool columnsFill() const { return columnsFill_; }
    void setColumnsFill(bool fill);

    void setGroupFields(const QStringList& fieldNames);
    void expandAll();
    void collapseAll();

    bool isFooterVisible() const { return footerVisible_; }
    void setFooterVisible(bool visible);
    QString footerText(int column) const { return model_->footerText(column); }

    void setHint(const QString& hint);

    // The rows as the query holds them, for windows that walk the grid's rows.
    int dataRowCount() const { return model_->dataRowCount(); }
    Variant cellValue(int dataRow, const QString& fieldName) const;

    // Runs on a double-click on a row (after the row became the current one).
    std::function<void()> onDblClick;
    // Runs on a click on a column's title, with the column's index: a grid whose window orders
    // its rows by the clicked column (and shows it with setSortIndicator).
    std::function<void(int column)> onTitleClick;
    // Orders the rows as a remembered layout says, through the window's own ordering: by a
    // column in the given order, or with column -1 in the window's default order. A grid whose
    // window orders it sets this beside onTitleClick; without it no layout keeps a sort.
    std::function<void(int column, Qt::SortOrder order)> onRestoreSort;
    // Column -1 shows no indicator.
    void setSortIndicator(int column, Qt::SortOrder order);
    // The order the window last showed; -1 for none.
    int sortColumn() const { return sortColumn_; }
    Qt::SortOrder sortOrder() const { return sortOrder_; }

signals:
    void rowDoubleClicked();

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followQuery();
    // Reads the rows in view that are not read yet.
    void readRowsInView();
    // Reads up to a view row; on a cancel, shows the last row read.
    bool readUpTo(int viewRow);
    void applyColumns();
    void fitColumns();
    void userResized();
    void applySpans();
    void placeFooter();

    GridModel* model_;    // owned by the grid (its QObject parent)
    GridFooter* footer_;  // likewise
    bool following_ = false;
    bool columnsFill_ = false;
    bool footerVisible_ = false;
    bool placing_ = false;
    bool reading_ = false;
    bool sizing_ = false;  // the grid itself is setting the columns' widths
    bool resizedByUser_ = false;  // since the header was last let go
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

}  // namespace erp
