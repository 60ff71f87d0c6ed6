/*
 * Walks the percentages in order and keeps a running sum of the rounded shares, which the last
 * share is subtracted from.
 */
#include "platform/erpdb/schema/routines/distribution.h"

#include "platform/core/rounding.h"

namespace erp::erpdb::schema {

std::vector<double> distributeByPercentages(double total, const std::vector<double>& percentages)
{
    std::vector<double> shares;
    shares.reserve(percentages.size());
    double assigned = 0.0;
    for (std::size_t i = 0; i < percentages.size(); ++i) {
        double share = 0.0;
        // The last percentage is not read: 10.00 by 33.33 three times gives 3.33, 3.33 and 3.34.
        if (i + 1 < percentages.size())
            share = roundHalfAwayFromZero(total * percentages[i] / 100.0, 2);
        else
            share = roundHalfAwayFromZero(total - assigned, 2);
        assigned += share;
        shares.push_back(share);
    }
    return shares;
}

}  // namespace erp::erpdb::schema
