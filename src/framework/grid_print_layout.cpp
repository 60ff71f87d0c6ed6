/*
 * Shares the printable width among columns in proportion to their screen widths.
 */
#include "grid_print_layout.h"

#include <algorithm>
#include <numeric>

namespace erp {

std::vector<double> printColumnWidthsMm(const std::vector<int>& widthsPx, double printableWidthMm)
{
    std::vector<double> mm(widthsPx.size(), 0.0);
    const double total = std::accumulate(widthsPx.begin(), widthsPx.end(), 0.0);
    // Without any width, columns share equally; no columns give an empty result.
    if (total <= 0.0) {
        if (!mm.empty())
            std::fill(mm.begin(), mm.end(), printableWidthMm / static_cast<double>(mm.size()));
        return mm;
    }
    // Screen widths 100 and 300 on 200 mm give 50 and 150.
    for (std::size_t i = 0; i < widthsPx.size(); ++i)
        mm[i] = printableWidthMm * widthsPx[i] / total;
    return mm;
}

}  // namespace erp
