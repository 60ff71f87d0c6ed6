#include "grid_print_layout.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace erp {

std::vector<double> printColumnWidthsMm(const std::vector<int>& widthsPx, double printableWidthMm)
{
    std::vector<double> mm(widthsPx.size(), 0.0);
    const double total = std::accumulate(widthsPx.begin(), widthsPx.end(), 0.0);
    if (total <= 0.0) {
        if (!mm.empty())
            std::fill(mm.begin(), mm.end(), printableWidthMm / static_cast<double>(mm.size()));
        return mm;
    }
    for (std::size_t i = 0; i < widthsPx.size(); ++i)
        mm[i] = printableWidthMm * widthsPx[i] / total;
    return mm;
}

std::vector<std::pair<int, int>> pageRowRanges(int rowCount, double pageHeightMm, double headerHeightMm,
                                               double rowHeightMm)
{
    const int perPage = std::max(1, static_cast<int>(std::floor((pageHeightMm - headerHeightMm) / rowHeightMm)));
    std::vector<std::pair<int, int>> pages;
    for (int first = 0; first < rowCount; first += perPage)
        pages.emplace_back(first, std::min(rowCount, first + perPage));
    if (pages.empty())
        pages.emplace_back(0, 0);
    return pages;
}

}  // namespace erp
