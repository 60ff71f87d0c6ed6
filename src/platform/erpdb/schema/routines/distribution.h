#pragma once
// Splits an amount by percentages into cents: every share but the last is
// round(total x percentage / 100, 2) with halves away from zero, and the last share takes what
// remains, so the shares always add up to the total exactly (to the cent).

#include <vector>

namespace erp::erpdb::schema {

std::vector<double> distributeByPercentages(double total, const std::vector<double>& percentages);

}  // namespace erp::erpdb::schema
