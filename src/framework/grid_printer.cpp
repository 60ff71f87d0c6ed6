#include "grid_printer.h"

#include "platform/widgets/modal_service.h"

#include <QHeaderView>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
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
    std::vector<int> columns;
    for (int c = 0; c < model->columnCount(grid.rootIndex()); ++c) {
        if (grid.isColumnHidden(c))
            continue;
        columns.push_back(c);
        data.captions << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        data.widthsPx.push_back(std::max(grid.columnWidth(c), 1));
        data.alignRight.push_back(false);
    }
    const int rowCount = model->rowCount(grid.rootIndex());
    data.rows.reserve(rowCount);
    for (int r = 0; r < rowCount; ++r) {
        QStringList row;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const QModelIndex index = model->index(r, columns[i], grid.rootIndex());
            const QVariant check = model->data(index, Qt::CheckStateRole);
            if (check.isValid()) {
                row << (check.toInt() == Qt::Checked ? QStringLiteral("X") : QString());
                continue;
            }
            row << model->data(index, Qt::DisplayRole).toString();
            const QVariant align = model->data(index, Qt::TextAlignmentRole);
            if (r == 0 && align.isValid())
                data.alignRight[i] = (align.toInt() & Qt::AlignRight) != 0;
        }
        data.rows.push_back(std::move(row));
    }
    return data;
}

void TGridPrinter::paint(QPrinter& printer, const erp::GridPrintData& data)
{
    QPainter painter(&printer);
    if (!painter.isActive())
        return;
    const QRectF page = printer.pageRect(QPrinter::Millimeter);
    // Paint in millimetres.
    const double dotsPerMm = printer.resolution() / 25.4;
    painter.scale(dotsPerMm, dotsPerMm);
    QFont font(QStringLiteral("Sans Serif"));
    font.setPointSizeF(8);
    painter.setFont(font);

    const double width = page.width() - 2 * kMarginMm;
    const double height = page.height() - 2 * kMarginMm;
    const std::vector<double> widths = erp::printColumnWidthsMm(data.widthsPx, width);
    const auto pages = erp::pageRowRanges(static_cast<int>(data.rows.size()), height,
                                          kTitleHeightMm + kRowHeightMm, kRowHeightMm);

    auto cellRect = [&](double x, double y, std::size_t column) {
        return QRectF(x + kPaddingMm, y, widths[column] - 2 * kPaddingMm, kRowHeightMm);
    };
    for (std::size_t p = 0; p < pages.size(); ++p) {
        if (p > 0)
            printer.newPage();
        double y = kMarginMm;
        QFont bold = font;
        bold.setBold(true);
        bold.setPointSizeF(11);
        painter.setFont(bold);
        painter.drawText(QRectF(kMarginMm, y, width, kTitleHeightMm), Qt::AlignLeft | Qt::AlignVCenter, data.title);
        painter.drawText(QRectF(kMarginMm, y, width, kTitleHeightMm), Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("%1 / %2").arg(p + 1).arg(pages.size()));
        y += kTitleHeightMm;

        bold.setPointSizeF(8);
        painter.setFont(bold);
        painter.fillRect(QRectF(kMarginMm, y, width, kRowHeightMm), QColor(230, 230, 230));
        double x = kMarginMm;
        for (std::size_t c = 0; c < widths.size(); ++c) {
            painter.drawText(cellRect(x, y, c), Qt::AlignLeft | Qt::AlignVCenter, data.captions[static_cast<int>(c)]);
            x += widths[c];
        }
        y += kRowHeightMm;
        painter.setFont(font);
        for (int r = pages[p].first; r < pages[p].second; ++r) {
            x = kMarginMm;
            const QStringList& row = data.rows[static_cast<std::size_t>(r)];
            for (std::size_t c = 0; c < widths.size(); ++c) {
                const Qt::Alignment align = (data.alignRight[c] ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
                painter.drawText(cellRect(x, y, c), align, row.value(static_cast<int>(c)));
                x += widths[c];
            }
            painter.setPen(QColor(200, 200, 200));
            painter.drawLine(QPointF(kMarginMm, y + kRowHeightMm), QPointF(kMarginMm + width, y + kRowHeightMm));
            painter.setPen(Qt::black);
            y += kRowHeightMm;
        }
    }
}

void TGridPrinter::Preview(const QTableView& grid, const QString& title)
{
    const erp::GridPrintData data = collect(grid, title);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintPreviewDialog preview(&printer, grid.window());
    preview.setObjectName(QStringLiteral("PrintGridPreview"));
    preview.setWindowTitle(title);
    connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
            [&data](QPrinter* target) { paint(*target, data); });
    preview.setWindowState(preview.windowState() | Qt::WindowMaximized);
    erp::showModal(preview);
}
