/*
 * Keeps a table view and a query on the same row, and reads, sizes and groups what the view shows.
 * A move in the query reaches followQuery(), which sets the current cell; a move in the grid
 * reaches currentChanged(), which first reads rows up to the new one and then moves the query.
 * Since each direction sets off the other, flags such as following_, reading_, sizing_ and
 * placing_ mark changes the grid makes itself, and the handlers test them to avoid loops. Column
 * widths pass through applyColumns() and fitColumns(), and the footer is placed whenever the view
 * lays itself out.
 */
#include "data_grid.h"

#include "event_guard.h"
#include "grid_band_header.h"
#include "grid_delegate.h"
#include "grid_export.h"
#include "grid_footer.h"
#include "hint.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionHeader>
#include <utility>

namespace erp {

DataGrid::DataGrid(QWidget* parent)
    : QTableView(parent), model_(new GridModel(this)), footer_(new GridFooter(*this))
{
    setHorizontalHeader(new GridBandHeader(*this));  // owned by the grid (its QObject parent)
    setModel(model_);
    setItemDelegate(new GridDelegate(*model_, this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    setAlternatingRowColors(false);
    verticalHeader()->hide();
    // One fixed row height: the view then never measures rows, whatever their number.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    // The current row stays marked when the focus is elsewhere (a button, another grid).
    QPalette marked = palette();
    marked.setColor(QPalette::Inactive, QPalette::Highlight, marked.color(QPalette::Active, QPalette::Highlight));
    marked.setColor(QPalette::Inactive, QPalette::HighlightedText,
                    marked.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(marked);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    footer_->hide();

    // Connected after setModel(), so the view has already dropped its current cell and selection
    // when this runs. Spans belong to view rows and are rebuilt first, then the query's row is
    // made current again.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        applySpans();
        followQuery();
    });
    connect(model_, &GridModel::footerChanged, footer_, qOverload<>(&QWidget::update));
    connect(horizontalHeader(), &QHeaderView::sectionResized, footer_, qOverload<>(&QWidget::update));
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &DataGrid::userResized);
    // The header gives no signal for the end of a drag, so eventFilter() watches for the mouse
    // release on its viewport.
    horizontalHeader()->viewport()->installEventFilter(this);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, footer_, qOverload<>(&QWidget::update));
    addExportEntry(*this, [this] { return model_->query(); }, [this] { return sheetColumns(*this); });
    // While the thumb is dragged the rows under it are only counted; they are read where it is
    // let go.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (!verticalScrollBar()->isSliderDown())
            readRowsInView();
    });
    connect(verticalScrollBar(), &QScrollBar::sliderReleased, this, &DataGrid::readRowsInView);
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (onTitleClick)
            onTitleClick(column);
        // The header flips its indicator on any click; it shows the order the window set.
        if (sortColumn_ >= 0)
            horizontalHeader()->setSortIndicator(sortColumn_, sortOrder_);
    });
}

DataGrid::~DataGrid() = default;

void DataGrid::setSortIndicator(int column, Qt::SortOrder order)
{
    sortColumn_ = column;
    sortOrder_ = order;
    horizontalHeader()->setSortIndicatorShown(column >= 0);
    horizontalHeader()->setSortIndicator(column, order);
}

void DataGrid::setDataSource(DataSource* source)
{
    // Cuts the old source's link to followQuery(), or its scrolling would go on moving this grid.
    if (DataSource* old = model_->dataSource())
        disconnect(old, nullptr, this, nullptr);
    model_->setDataSource(source);
    if (source)
        connect(source, &DataSource::dataSetScrolled, this, &DataGrid::followQuery);
    followQuery();
}

DataSource* DataGrid::dataSource() const
{
    return model_->dataSource();
}

GridColumn& DataGrid::addColumn(GridColumn column)
{
    GridColumn& added = model_->addColumn(std::move(column));
    applyColumns();
    return added;
}

void DataGrid::columnsChanged()
{
    model_->columnsChanged();
    applyColumns();
}

void DataGrid::applyColumns()
{
    // resizeSection() emits sectionResized, which userResized() would otherwise take for a drag by
    // the user.
    const QScopedValueRollback sizing(sizing_, true);
    QHeaderView* header = horizontalHeader();
    for (int i = 0; i < model_->columnCount(); ++i) {
        const GridColumn& c = model_->column(i);
        setColumnHidden(i, !c.visible);
        // Stretch serves a single filling column. When the columns share the whole width,
        // fitColumns() sets the sizes itself and the sections must stay resizable.
        header->setSectionResizeMode(i, c.fill && !columnsFill_ ? QHeaderView::Stretch : QHeaderView::Interactive);
        header->resizeSection(i, c.width);
    }
    fitColumns();
    applySpans();
    // A band row makes the header taller.
    header->updateGeometry();
    updateGeometries();
}

// Takes the wider of two measures: the header style's size for the caption with a sort mark, and
// the value's text with its margins. With a focus margin of 2 pixels, margin is 3 and a value
// needs its text, one blank and 7 pixels more.
int DataGrid::fittingWidth(const QString& caption, const QString& value) const
{
    const QHeaderView& header = *horizontalHeader();
    QStyleOptionHeader title;
    title.initFrom(&header);
    title.text = caption;
    title.sortIndicator = QStyleOptionHeader::SortDown;
    title.textAlignment = header.defaultAlignment();
    const int forCaption = header.style()->sizeFromContents(QStyle::CT_HeaderSection, &title, QSize(), &header).width();
    // The cell's text margins, as the delegate draws them, the grid line, and a blank's width
    // to spare: the text is laid out with advances that round otherwise than this measure.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int forValue =
        value.isEmpty() ? 0 : fontMetrics().horizontalAdvance(value + QLatin1Char(' ')) + 2 * margin + 1;
    return qMax(forCaption, forValue);
}

void DataGrid::setColumnsFill(bool fill)
{
    columnsFill_ = fill;
    setHorizontalScrollBarPolicy(fill ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    applyColumns();
}

void DataGrid::fitColumns()
{
    if (!columnsFill_)
        return;
    // Each visible column gets its share of the viewport, and the last takes what integer division
    // leaves over. Widths 100, 100 and 100 in 500 pixels give 166, 166 and 168. A width below 1
    // counts as 1, so the total stays above zero while a column is visible.
    const int available = viewport()->width();
    int total = 0;
    int last = -1;
    for (int i = 0; i < model_->columnCount(); ++i) {
        if (!isColumnHidden(i)) {
            total += qMax(1, model_->column(i).width);
            last = i;
        }
    }
    if (total <= 0 || available <= 0)
        return;
    const QScopedValueRollback sizing(sizing_, true);
    int used = 0;
    for (int i = 0; i < model_->columnCount(); ++i) {
        if (isColumnHidden(i))
            continue;
        const int width = i == last ? available - used
                                    : qMax(1, model_->column(i).width) * available / total;
        horizontalHeader()->resizeSection(i, qMax(8, width));
        used += width;
    }
}

void DataGrid::userResized()
{
    // Only notes that a drag is under way. Fitting the columns here would work against the mouse,
    // so that waits for the release.
    if (columnsFill_ && !sizing_)
        resizedByUser_ = true;
}

bool DataGrid::eventFilter(QObject* watched, QEvent* event)
{
    // A column the user dragged in a grid filling its width: once he lets go, the widths he left
    // are the shares, and the columns fill the width again in those shares; what he sees then is
    // what the next opening gives back.
    if (event->type() == QEvent::MouseButtonRelease && watched == horizontalHeader()->viewport() &&
        std::exchange(resizedByUser_, false) && columnsFill_) {
        // Pixel sizes become the new shares: columns left at 300 and 100 keep the ratio 3 to 1, so
        // a viewport of 800 later shows them at 600 and 200.
        for (int i = 0; i < model_->columnCount(); ++i) {
            if (!isColumnHidden(i))
                model_->column(i).width = horizontalHeader()->sectionSize(i);
        }
        fitColumns();
    }
    return QTableView::eventFilter(watched, event);
}

// Makes each group row one cell across the columns. The old spans go first because they are tied
// to row numbers, which shift when groups open or close.
void DataGrid::applySpans()
{
    clearSpans();
    if (model_->groupFields().isEmpty())
        return;
    for (int row = 0; row < model_->rowCount(); ++row) {
        if (model_->isGroupRow(row))
            setSpan(row, 0, 1, model_->columnCount());
    }
}

void DataGrid::setGroupFields(const QStringList& fieldNames)
{
    model_->setGroupFields(fieldNames);
}

void DataGrid::expandAll()
{
    model_->expandAll();
}

void DataGrid::collapseAll()
{
    model_->collapseAll();
}

void DataGrid::setFooterVisible(bool visible)
{
    footerVisible_ = visible;
    footer_->setVisible(visible);
    // The footer takes its room from the viewport's bottom margin, so the view must be laid out
    // again when it appears or goes.
    updateGeometries();
}

void DataGrid::setHint(const QString& hint)
{
    erp::setHint(*this, hint);
}

// Reads a value without moving the query. dataRow counts from 0 in the query's own rows, not in
// view rows; no query or a row out of range gives an empty Variant.
Variant DataGrid::cellValue(int dataRow, const QString& fieldName) const
{
    const Query* q = model_->query();
    if (!q)
        return Variant();
    const Field& f = q->fieldByName(fieldName);
    if (dataRow < 0 || dataRow >= q->recordCount())
        return Variant();
    return q->rowValue(dataRow, f.index());
}

void DataGrid::followQuery()
{
    const Query* q = model_->query();
    // following_ stops a second call while the first is still setting the current cell.
    if (!q || q->isEmpty() || following_)
        return;
    // recNo() counts from 1 and data rows from 0, so record 5 is data row 4; viewRow() then turns
    // that into the row on screen. A negative result means there is no row to go to, and the
    // current cell stays.
    const int row = model_->viewRow(q->recNo() - 1);
    if (row < 0)
        return;
    // Keeps the user's column while it is visible, otherwise takes the first visible one.
    int column = currentIndex().isValid() ? currentIndex().column() : -1;
    if (column < 0 || isColumnHidden(column)) {
        column = 0;
        while (column < model_->columnCount() - 1 && isColumnHidden(column))
            ++column;
    }
    if (currentIndex().row() == row && currentIndex().column() == column)
        return;
    // While this is set, currentChanged() does not move the query in answer to a change that came
    // from the query.
    following_ = true;
    selectionModel()->setCurrentIndex(model_->index(row, column),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(model_->index(row, column));
    following_ = false;
}

void DataGrid::readRowsInView()
{
    const int rows = model_->rowCount();
    // Nothing is left to read when the view has no more rows than were read. A grouped grid is
    // left out because its view rows do not match data rows one to one.
    if (reading_ || rows <= model_->dataRowCount() || !model_->groupFields().isEmpty())
        return;
    // rowAt() gives -1 when the rows end above the viewport's bottom edge; the last row is then
    // the target.
    const int bottom = rowAt(viewport()->height() - 1);
    readUpTo(bottom < 0 ? rows - 1 : bottom);
}

// Returns true once viewRow is among the rows read, and false when the reading stopped short or
// another one is running. With 200 rows read and row 340 wanted, a cancel at 250 leaves the view
// at row 249.
bool DataGrid::readUpTo(int viewRow)
{
    if (viewRow < model_->dataRowCount())
        return true;
    if (reading_)
        return false;
    // Held to the end of the method: the scrollTo() below changes the scroll bar, whose handler
    // would start another reading.
    const QScopedValueRollback hold(reading_, true);
    const bool reached = model_->readUpTo(viewRow);
    if (!reached && model_->dataRowCount() > 0) {
        // The view stops at the rows read, without reading again for the scroll.
        const int last = model_->dataRowCount() - 1;
        const int column = qMax(0, currentIndex().column());
        scrollTo(model_->index(last, column), QAbstractItemView::PositionAtBottom);
    }
    return reached;
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    {
        // The base scrolls to the row: the row and what comes into view with it are read below,
        // in one reading.
        const QScopedValueRollback hold(reading_, true);
        QTableView::currentChanged(current, previous);
    }
    // An invalid index or a grouped grid needs no reading here and counts as reached.
    const bool reached = !current.isValid() || !model_->groupFields().isEmpty() || readUpTo(current.row());
    if (reached)
        readRowsInView();
    // The query moves only when the row changes. A step to another column, or a change made by
    // followQuery(), ends here.
    if (following_ || !current.isValid() || current.row() == previous.row())
        return;
    if (!reached) {
        // Cancelled: the query stays at its row, and the grid goes back there.
        QMetaObject::invokeMethod(this, &DataGrid::followQuery, Qt::QueuedConnection);
        return;
    }
    Query* q = model_->query();
    const int row = model_->dataRow(current.row());
    if (!q || row < 0)
        return;
    // moveBy() takes a distance: from record 5 (row 4) to row 7 it is 3. Leaving a row can fail,
    // so the move runs under guarded(), whose result is checked together with the record actually
    // reached.
    const bool moved = guarded([&] {
        if (q->recNo() - 1 != row)
            q->moveBy(row - (q->recNo() - 1));
    });
    if (!moved || q->recNo() - 1 != row) {
        // The query stayed where it was: so does the grid, once this change has finished.
        QMetaObject::invokeMethod(this, &DataGrid::followQuery, Qt::QueuedConnection);
    }
}

void DataGrid::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // A left click on a group row opens or closes it and stops here, so the row does not become
    // current through the click and the query stays put.
    if (index.isValid() && model_->isGroupRow(index.row()) && event->button() == Qt::LeftButton) {
        model_->setExpanded(index.row(), !index.data(GridModel::ExpandedRole).toBool());
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void DataGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid() || model_->isGroupRow(index.row())) {
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
    const Query* q = model_->query();
    // The query may have refused to move to the clicked row. The handlers act on its current
    // record, so they run only when that record is the one under the mouse.
    if (!q || q->recNo() - 1 != model_->dataRow(index.row()))
        return;
    emit rowDoubleClicked();
    if (onDblClick)
        guarded(onDblClick);
}

void DataGrid::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex index = currentIndex();
    const bool groupKey = event->key() == Qt::Key_Left || event->key() == Qt::Key_Right ||
                          event->key() == Qt::Key_Plus || event->key() == Qt::Key_Minus;
    if (index.isValid() && model_->isGroupRow(index.row()) && groupKey) {
        const bool open = event->key() == Qt::Key_Right || event->key() == Qt::Key_Plus;
        model_->setExpanded(index.row(), open);
        // Opening or closing a group changes the rows of the view, so the current cell is set anew
        // on the group's row, which keeps its number because its own rows lie below it.
        setCurrentIndex(model_->index(index.row(), 0));
        event->accept();
        return;
    }
    // The keypad modifier is ignored, while Space with Shift, Ctrl or Alt goes to the base class.
    const bool plainKey = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (index.isValid() && !model_->isGroupRow(index.row()) && state() != EditingState && plainKey) {
        // Space ticks the current row wherever the cursor stands, through the column's own check.
        if (event->key() == Qt::Key_Space && !isReadOnly()) {
            // The first visible check box column that can be written is toggled, and the search
            // ends there. Without one, Space falls through to the view's usual handling.
            for (int c = 0; c < columnCount(); ++c) {
                const GridColumn& col = column(c);
                if (col.kind != GridColumn::Kind::CheckBox || col.readOnly || !col.visible)
                    continue;
                const QModelIndex tick = model_->index(index.row(), c);
                const bool ticked = tick.data(Qt::CheckStateRole).toInt() == Qt::Checked;
                model_->setData(tick, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
                event->accept();
                return;
            }
        }
    }
    QTableView::keyPressEvent(event);
}

void DataGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    // Shares depend on the viewport's width, so they are worked out again after the base has
    // resized it.
    fitColumns();
}

void DataGrid::updateGeometries()
{
    QTableView::updateGeometries();
    // Runs after the base, which sets the viewport's margins for its headers and so drops the room
    // kept for the footer.
    placeFooter();
}

void DataGrid::placeFooter()
{
    // Changing the margins lays the view out again and leads back here through updateGeometries();
    // the flag ends that loop.
    if (placing_)
        return;
    placing_ = true;
    const QMargins margins = viewportMargins();
    const int height = footerVisible_ ? footer_->sizeHint().height() : 0;
    // The other three margins are passed back unchanged, since they hold the headers' space.
    if (margins.bottom() != height)
        setViewportMargins(margins.left(), margins.top(), margins.right(), height);
    if (footerVisible_) {
        // Read after the margin is set, because the footer starts right below the shortened
        // viewport.
        const QRect area = viewport()->geometry();
        // The margin lies between the viewport and the horizontal scroll bar.
        footer_->setGeometry(frameWidth(), area.bottom() + 1, width() - 2 * frameWidth(), height);
        footer_->raise();
        footer_->update();
    }
    placing_ = false;
}

}  // namespace erp
