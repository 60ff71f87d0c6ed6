#include "rounding.h"

#include "decimal.h"

#include <cfenv>
#include <cmath>

namespace erp {

double R2(double x)
{
    const double shifted = x >= 0 ? x / 0.01 + 0.5 : x / 0.01 - 0.5;
    return std::trunc(shifted) * 0.01;
}

double roundHalfAwayFromZero(double x, int decimals)
{
    if (!std::isfinite(x)) return x;
    return Decimal::fromDouble(x).roundedTo(decimals).toDouble();
}

double roundCentsHalfEven(double x)
{
    // nearbyint follows the current rounding mode, which is round-to-nearest-even by default;
    // say so explicitly rather than trust whoever ran before us.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double cents = std::nearbyint(x * 100.0);
    std::fesetround(saved);
    return cents / 100.0;
}

}  // namespace erp
