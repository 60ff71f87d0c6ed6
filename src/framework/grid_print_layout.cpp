/*
 * Measures each column's caption and texts, then fits the sum to the paper: too wide is scaled
 * down, too narrow is filled up. The result has one width per caption.
 */
#include "grid_print_layout.h"

#include "platform/report/report_fonts.h"

#include <algorithm>
#include <numeric>

namespace erp {

namespace {

constexpr double kSlackMm = 0.05;

}  // namespace

std::vector<double> printColumnWidthsMm(const GridPrintData& data, const report::FontSpec& captionFont,
                                        const report::FontSpec& textFont, double paddingMm,
                                        double printableWidthMm)
{
    const std::size_t count = std::size_t(data.captions.size());
    std::vector<double> mm(count, 0.0);
    for (std::size_t c = 0; c < count; ++c) {
        double widest = report::textWidthMm(data.captions.at(qsizetype(c)), captionFont);
        // value() yields an empty text for a row shorter than the captions.
        for (const QStringList& row : data.rows)
            widest = std::max(widest, report::textWidthMm(row.value(qsizetype(c)), textFont));
        // A hair more, so that the text measured again inside its padding still fits.
        mm[c] = widest + 2 * paddingMm + kSlackMm;
    }
    const double total = std::accumulate(mm.begin(), mm.end(), 0.0);
    // Nothing to measure by: the width is split evenly, and no columns give an empty list.
    if (count == 0 || total <= 0.0)
        return std::vector<double>(count, count ? printableWidthMm / double(count) : 0.0);
    // Columns adding up to 400 mm on 200 mm of paper are all halved.
    if (total > printableWidthMm) {
        for (double& w : mm)
            w *= printableWidthMm / total;
        return mm;
    }
    std::vector<std::size_t> taking;
    for (std::size_t c = 0; c < count; ++c) {
        if (c < data.stretch.size() && data.stretch[c])
            taking.push_back(c);
    }
    if (taking.empty()) {
        taking.resize(count);
        std::iota(taking.begin(), taking.end(), std::size_t(0));
    }
    // With 40 mm left over and two stretching columns, each gains 20 mm.
    const double room = (printableWidthMm - total) / double(taking.size());
    for (std::size_t c : taking)
        mm[c] += room;
    return mm;
}

}  // namespace erp
