#pragma once
// The module's rounding rules for amounts.

namespace erp {

// R2: two decimals, halves away from zero, computed exactly as the ERP defines it:
// the whole part of (x / 0.01 + 0.5) times 0.01 for x >= 0, of (x / 0.01 - 0.5) for x < 0.
double R2(double x);

// Rounds the decimal value of x (its 15 significant digits) to n decimals, halves away from
// zero, as the database's ROUND(x, n) does.
double roundHalfAwayFromZero(double x, int decimals);

// Whole cents with halves to even: round(x * 100) / 100 with banker's rounding.
double roundCentsHalfEven(double x);

}  // namespace erp
