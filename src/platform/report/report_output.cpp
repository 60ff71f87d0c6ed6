/*
 * Paints finished report pages onto a Qt painter and wraps that in two outputs, a PDF file and a
 * printer. Both give their device the paper from pageLayout, then paint page by page through
 * paintPage, which scales the painter to the device's resolution and sends each item to
 * ItemPainter. Item positions stay in millimetres until they are drawn. A device starts on its
 * first page by itself, so a new page is asked for only between two pages.
 */
#include "report_output.h"

#include "report_fonts.h"

#include "platform/core/errors.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

namespace erp::report {
namespace {

QRectF units(const QRectF& mm)
{
    return QRectF(mm.x() * kUnitsPerMm, mm.y() * kUnitsPerMm, mm.width() * kUnitsPerMm, mm.height() * kUnitsPerMm);
}

QPointF units(const QPointF& mm)
{
    return mm * kUnitsPerMm;
}

Qt::Alignment alignment(HAlign align)
{
    switch (align) {
    case HAlign::Center:
        return Qt::AlignHCenter;
    case HAlign::Right:
        return Qt::AlignRight;
    case HAlign::Left:
        break;
    }
    return Qt::AlignLeft;
}

// The overload for an item is picked by std::visit, so a new alternative in Item needs one here to
// compile. Items share one painter, so each sets the pen or font it needs instead of relying on
// what the previous one left.
struct ItemPainter {
    QPainter& p;

    void operator()(const Box& box) const
    {
        const QRectF r = units(box.rectMm);
        if (box.fill.isValid())
            p.fillRect(r, box.fill);
        // Drawn after the fill so the frame stays visible; the pen is centred on the edge, so half
        // its width falls outside the rectangle.
        if (box.borderMm > 0) {
            p.setPen(QPen(Qt::black, box.borderMm * kUnitsPerMm));
            p.setBrush(Qt::NoBrush);
            p.drawRect(r);
        }
    }
    void operator()(const Line& line) const
    {
        p.setPen(QPen(Qt::black, line.widthMm * kUnitsPerMm));
        p.drawLine(units(line.fromMm), units(line.toMm));
    }
    void operator()(const Picture& picture) const
    {
        if (picture.image.isNull())
            return;
        const QRectF frame = units(picture.rectMm);
        QSizeF size = picture.image.size();
        // A 200 x 100 image in a 40 x 40 frame becomes 40 x 20 and sits at the frame's top-left
        // corner.
        size.scale(frame.size(), Qt::KeepAspectRatio);
        p.drawImage(QRectF(frame.topLeft(), size), picture.image);
    }
    void operator()(const TextRun& text) const
    {
        p.setPen(Qt::black);
        p.setFont(reportFont(text.font));
        const int flags = int(alignment(text.align)) | Qt::AlignTop | Qt::TextSingleLine;
        p.drawText(units(text.rectMm), flags, text.text);
    }
};

}  // namespace

QPageLayout pageLayout(const PageSetup& setup)
{
    // QPageSize takes the portrait size and the orientation turns it: 297 x 210 becomes 210 x 297
    // plus Landscape.
    const QSizeF portrait(std::min(setup.sizeMm.width(), setup.sizeMm.height()),
                          std::max(setup.sizeMm.width(), setup.sizeMm.height()));
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                       setup.landscape() ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

void paintPage(QPainter& painter, const Page& page, double dotsPerInch)
{
    // Without save and restore the scale would multiply from page to page: a factor of 2 would be
    // 4 on the second.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(dotsPerInch / kUnitsPerInch, dotsPerInch / kUnitsPerInch);
    const ItemPainter draw{painter};
    for (const Item& item : page.items)
        std::visit(draw, item);
    painter.restore();
}

void writePdf(const Document& document, const QString& path, const QString& title)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(path, file.errorString()));
    {
        // The writer and painter live in this inner block so that both are gone before the file is
        // committed. A throw in here skips the commit, and QSaveFile then drops what was written.
        QPdfWriter writer(&file);
        writer.setResolution(int(kUnitsPerInch));
        writer.setPageLayout(pageLayout(document.setup));
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Ordem de Compra Direta"));
        QPainter painter;
        if (!painter.begin(&writer))
            throw Error(QStringLiteral("Não foi possível gravar o arquivo %1").arg(path));
        for (std::size_t i = 0; i < document.pages.size(); ++i) {
            if (i > 0)
                writer.newPage();
            paintPage(painter, document.pages[i], writer.resolution());
        }
        painter.end();
    }
    if (file.error() != QFileDevice::NoError || !file.commit())
        throw Error(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(path, file.errorString()));
}

void paintDocument(QPainter& painter, QPrinter& printer, const Document& document, int fromPage, int toPage)
{
    const int count = static_cast<int>(document.pages.size());
    // Limits past the end are clamped: 3 to 99 of 7 pages paints 3 to 7.
    const int first = fromPage > 0 ? std::min(fromPage, count) : 1;
    const int last = toPage > 0 ? std::min(toPage, count) : count;
    for (int page = first; page <= last; ++page) {
        if (page > first)
            printer.newPage();
        paintPage(painter, document.pages[static_cast<std::size_t>(page - 1)], printer.resolution());
    }
}

void printDocument(const Document& document, QPrinter& printer)
{
    // Full page puts the origin at the paper's corner, where item coordinates start, not at the
    // printer's printable area.
    printer.setFullPage(true);
    printer.setPageLayout(pageLayout(document.setup));
    QPainter painter;
    if (!painter.begin(&printer))
        throw Error(QStringLiteral("Não foi possível iniciar a impressão."));
    const bool range = printer.printRange() == QPrinter::PageRange;
    paintDocument(painter, printer, document, range ? printer.fromPage() : 0, range ? printer.toPage() : 0);
    painter.end();
}

}  // namespace erp::report
