/*
 * Turns a grid on screen into a paged list in a preview window. collect copies the visible cells
 * into plain data, document lays that data out as pages, and Preview joins the two. After collect
 * the grid is not read again, so the pages show the rows as they were at the moment of the call.
 */
#include "grid_printer.h"

#include "preview_xe.h"

#include "platform/report/report_layout.h"

#include <QHeaderView>
#include <QTableView>

namespace {

constexpr double kMarginMm = 10.0;
constexpr double kRowHeightMm = 5.0;
constexpr double kTitleHeightMm = 10.0;
constexpr double kPaddingMm = 1.0;

}  // namespace

TGridPrinter::TGridPrinter(QObject* AOwner) : QObject(AOwner) {}

erp::GridPrintData TGridPrinter::collect(const QTableView& grid, const QString& title)
{
    erp::GridPrintData data;
    data.title = title;
    const QAbstractItemModel* model = grid.model();
    if (!model)
        return data;
    // Maps printed positions to model columns: with model column 1 hidden, the list is 0, 2, 3 and
    // printed column 1 reads model column 2.
    std::vector<int> columns;
    for (int c = 0; c < model->columnCount(grid.rootIndex()); ++c) {
        if (grid.isColumnHidden(c))
            continue;
        columns.push_back(c);
        data.captions << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        data.widthsPx.push_back(std::max(grid.columnWidth(c), 1));
        data.alignRight.push_back(false);
        data.stretch.push_back(grid.horizontalHeader()->sectionResizeMode(c) == QHeaderView::Stretch);
    }
    const int rowCount = model->rowCount(grid.rootIndex());
    data.rows.reserve(rowCount);
    for (int r = 0; r < rowCount; ++r) {
        QStringList row;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const QModelIndex index = model->index(r, columns[i], grid.rootIndex());
            const QVariant check = model->data(index, Qt::CheckStateRole);
            // A cell with a check state prints as X or blank, and a partly checked one counts as
            // blank. Its display text and alignment are not consulted.
            if (check.isValid()) {
                row << (check.toInt() == Qt::Checked ? QStringLiteral("X") : QString());
                continue;
            }
            row << model->data(index, Qt::DisplayRole).toString();
            const QVariant align = model->data(index, Qt::TextAlignmentRole);
            // The first row decides the alignment of the whole column; a grid without rows keeps
            // every column left-aligned.
            if (r == 0 && align.isValid())
                data.alignRight[i] = (align.toInt() & Qt::AlignRight) != 0;
        }
        data.rows.push_back(std::move(row));
    }
    return data;
}

erp::report::Document TGridPrinter::document(const erp::GridPrintData& data)
{
    using namespace erp::report;
    PageSetup setup;
    // A4 in landscape.
    setup.sizeMm = QSizeF(297, 210);
    setup.marginLeftMm = setup.marginTopMm = setup.marginRightMm = setup.marginBottomMm = kMarginMm;
    ReportLayout layout(setup);
    const double width = layout.width();
    const FontSpec plain{8};
    const FontSpec bold{8, true};
    const FontSpec title{11, true};
    const QString heading = data.title;
    // The header function holds copies of its values, so it does not depend on this method's
    // locals when it is called.
    layout.setPageHeader(kTitleHeightMm, [width, heading, title](int page, int count) {
        Band b(width, kTitleHeightMm);
        b.text(0, 1, width * 0.8, heading, title);
        b.text(width * 0.8, 1, width * 0.2, QStringLiteral("%1 / %2").arg(page).arg(count), title, HAlign::Right);
        return b;
    });
    // The padding passed here must be the one taken off on both sides when the texts are drawn
    // below; otherwise texts measured to fit would be cut.
    const std::vector<double> widths = erp::printColumnWidthsMm(data, bold, plain, kPaddingMm, width);

    Band captions(width, kRowHeightMm);
    captions.box(QRectF(0, 0, width, kRowHeightMm), QColor(230, 230, 230));
    double x = 0;
    for (std::size_t c = 0; c < widths.size(); ++c) {
        captions.text(x + kPaddingMm, 0.6, widths[c] - 2 * kPaddingMm, data.captions.value(int(c)), bold);
        x += widths[c];
    }
    layout.beginGroup(captions, {.newPage = true, .repeatHeader = true});
    for (const QStringList& row : data.rows) {
        Band line(width, kRowHeightMm);
        x = 0;
        // Captions and cells step through the same widths from x = 0, which keeps them in line.
        for (std::size_t c = 0; c < widths.size(); ++c) {
            line.text(x + kPaddingMm, 0.6, widths[c] - 2 * kPaddingMm, row.value(int(c)), plain,
                      data.alignRight[c] ? HAlign::Right : HAlign::Left);
            x += widths[c];
        }
        line.line(0, kRowHeightMm, width, kRowHeightMm, 0.1);
        layout.add(line);
    }
    layout.endGroup();
    return layout.finish();
}

// The preview is non-modal and deletes itself when closed, or goes with the grid's window, its
// parent. A caller must not use the returned pointer after that.
TCF_PreviewXE* TGridPrinter::Preview(const QTableView& grid, const QString& title)
{
    const erp::GridPrintData data = collect(grid, title);
    auto* preview = new TCF_PreviewXE(grid.window());
    preview->setObjectName(QStringLiteral("PrintGridPreview"));
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setWindowTitle(title);
    preview->setWindowModality(Qt::NonModal);
    // The function keeps its own copy of the data, so it can build the document after this method
    // has returned.
    preview->ShowReport([data] { return document(data); });
    return preview;
}
