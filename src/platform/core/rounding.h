#pragma once
// The module's rounding rules for amounts.

namespace erp {

// R2: two decimals, halves away from zero, on the decimal value of x (as the database's
// ROUND(x, 2)), so that 1.005 gives 1.01 and a window's total never differs by a cent from
// the database's.
double R2(double x);

// Rounds the decimal value of x (its 15 significant digits) to n decimals, halves away from
// zero, as the database's ROUND(x, n) does.
double roundHalfAwayFromZero(double x, int decimals);

// Whole cents with halves to even: round(x * 100) / 100 with banker's rounding.
double roundCentsHalfEven(double x);

}  // namespace erp
