#include "decimal.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace erp {

Decimal Decimal::fromDouble(double value)
{
    Decimal d;
    if (value == 0.0 || !std::isfinite(value)) return d;
    d.negative = value < 0;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));  // d.dddddddddddddde±xx
    std::string mantissa;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') mantissa.push_back(*p);
    const int exponent = std::atoi(p + 1);
    while (!mantissa.empty() && mantissa.back() == '0') mantissa.pop_back();
    d.digits = mantissa;
    d.pointPos = exponent + 1;
    return d;
}

Decimal Decimal::roundedTo(int decimals) const
{
    const int keep = pointPos + decimals;  // significant digits that stay
    if (isZero() || keep >= static_cast<int>(digits.size())) return *this;
    Decimal r;
    r.negative = negative;
    if (keep < 0) return r;  // far below half a unit: zero
    std::string kept = digits.substr(0, static_cast<size_t>(keep));
    r.pointPos = pointPos;
    if (digits[static_cast<size_t>(keep)] >= '5') {
        int i = keep - 1;
        while (i >= 0 && kept[static_cast<size_t>(i)] == '9') kept[static_cast<size_t>(i--)] = '0';
        if (i >= 0)
            ++kept[static_cast<size_t>(i)];
        else {
            kept.insert(kept.begin(), '1');
            ++r.pointPos;
        }
    }
    while (!kept.empty() && kept.back() == '0') kept.pop_back();
    while (!kept.empty() && kept.front() == '0') {  // only when keep was 0 and nothing carried
        kept.erase(kept.begin());
        --r.pointPos;
    }
    r.digits = kept;
    if (r.digits.empty()) r.pointPos = 0;
    return r;
}

std::string Decimal::integerDigits() const
{
    if (pointPos <= 0 || isZero()) return {};
    std::string s = digits.substr(0, std::min(digits.size(), static_cast<size_t>(pointPos)));
    s.append(static_cast<size_t>(pointPos) - s.size(), '0');
    return s;
}

std::string Decimal::fractionDigits(int count) const
{
    std::string s;
    for (int i = 0; i < count; ++i) {
        const int index = pointPos + i;  // index into digits of the (i+1)-th decimal
        s.push_back(index >= 0 && index < static_cast<int>(digits.size())
                        ? digits[static_cast<size_t>(index)]
                        : '0');
    }
    return s;
}

double Decimal::toDouble() const
{
    if (isZero()) return 0.0;
    const std::string text =
        (negative ? "-0." : "0.") + digits + "e" + std::to_string(pointPos);
    return std::strtod(text.c_str(), nullptr);
}

}  // namespace erp
