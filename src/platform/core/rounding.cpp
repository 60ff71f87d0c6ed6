#include "rounding.h"

#include "decimal.h"

#include <cfenv>
#include <cmath>

namespace erp {

double R2(double x)
{
    // Shifting the binary double by 0.01 drops true halves of a cent the wrong way (1.005 is
    // 1.00499999... in binary); the decimal value is what the database's ROUND sees.
    return roundHalfAwayFromZero(x, 2);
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
