/*
 * Does decimal arithmetic on strings of digits. A double enters through its 15-digit printed form;
 * sums and products then turn both operands into whole numbers of some power of ten, work on them
 * digit by digit and rebuild a Decimal from the result. The digits carry no zeros at either end
 * and zero is the empty string, a form that the operations rely on and preserve.
 */
#include "decimal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace erp {

Decimal Decimal::fromDouble(double value)
{
    Decimal d;
    // Infinities and NaN come out as zero too, so a caller that must tell them apart has to test
    // before converting.
    if (value == 0.0 || !std::isfinite(value)) return d;
    d.negative = value < 0;
    char buf[40];
    // One digit before the point and 14 after it make 15, which drops the binary tail of a value
    // such as 1.005.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));  // d.dddddddddddddde±xx
    std::string mantissa;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') mantissa.push_back(*p);
    const int exponent = std::atoi(p + 1);
    while (!mantissa.empty() && mantissa.back() == '0') mantissa.pop_back();
    d.digits = mantissa;
    // 12.5 prints as 1.25 with exponent 1, giving digits "125" and pointPos 2, that is 0.125 x
    // 10^2.
    d.pointPos = exponent + 1;
    return d;
}

Decimal Decimal::roundedTo(int decimals) const
{
    // 1.005 has digits "1005" and pointPos 1, so two decimals keep three digits; the next one is 5
    // and "100" becomes "101".
    const int keep = pointPos + decimals;  // significant digits that stay
    if (isZero() || keep >= static_cast<int>(digits.size())) return *this;
    Decimal r;
    r.negative = negative;
    if (keep < 0) return r;  // far below half a unit: zero
    std::string kept = digits.substr(0, static_cast<size_t>(keep));
    r.pointPos = pointPos;
    if (digits[static_cast<size_t>(keep)] >= '5') {
        // The carry runs left through the nines. If it leaves the front, a new 1 is put there and
        // the point moves: 9.996 to two decimals turns "999" into "1000" with pointPos 2, which is
        // 10.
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

namespace {

// Whole numbers as digit strings, most significant first, without leading zeros ("" is zero).

std::string trimmedLeft(std::string s)
{
    const size_t first = s.find_first_not_of('0');
    return first == std::string::npos ? std::string() : s.substr(first);
}

int compareMagnitude(const std::string& a, const std::string& b)
{
    // The longer number is the larger one, which holds only because neither string has leading
    // zeros.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : a.compare(b) > 0 ? 1 : 0;
}

std::string addMagnitudes(const std::string& a, const std::string& b)
{
    std::string r;
    int carry = 0;
    // k counts places from the right, missing places read as 0, and a last carry gets a round of
    // its own.
    for (size_t k = 0; k < std::max(a.size(), b.size()) || carry; ++k) {
        const int x = (k < a.size() ? a[a.size() - 1 - k] - '0' : 0) + (k < b.size() ? b[b.size() - 1 - k] - '0' : 0) + carry;
        r.push_back(char('0' + x % 10));
        carry = x / 10;
    }
    return trimmedLeft(std::string(r.rbegin(), r.rend()));
}

// a - b with a >= b.
std::string subtractMagnitudes(const std::string& a, const std::string& b)
{
    std::string r;
    int borrow = 0;
    for (size_t k = 0; k < a.size(); ++k) {
        int x = (a[a.size() - 1 - k] - '0') - (k < b.size() ? b[b.size() - 1 - k] - '0' : 0) - borrow;
        // A negative place takes ten from its left neighbour. With a >= b nothing is left to
        // borrow after the first digit.
        borrow = x < 0;
        r.push_back(char('0' + (x + 10) % 10));
    }
    return trimmedLeft(std::string(r.rbegin(), r.rend()));
}

std::string multiplyMagnitudes(const std::string& a, const std::string& b)
{
    if (a.empty() || b.empty()) return {};
    // A product never needs more places than both factors have together. The cells first collect
    // plain sums above 9, and one pass from the right then settles the carries.
    std::vector<int> r(a.size() + b.size(), 0);
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < b.size(); ++j)
            r[i + j + 1] += (a[i] - '0') * (b[j] - '0');
    for (size_t k = r.size() - 1; k > 0; --k) {
        r[k - 1] += r[k] / 10;
        r[k] %= 10;
    }
    std::string s;
    for (int d : r) s.push_back(char('0' + d));
    return trimmedLeft(s);
}

// The value as a whole number of units of 10^exponent.
struct Scaled {
    std::string units;
    int exponent = 0;
};

Scaled scaledOf(const Decimal& d)
{
    // 12.5 becomes 125 units of 10^-1.
    return {d.digits, d.pointPos - static_cast<int>(d.digits.size())};
}

Decimal fromScaled(bool negative, const std::string& units, int exponent)
{
    Decimal d;
    std::string digits = trimmedLeft(units);
    if (digits.empty()) return d;
    // The point must be fixed before trailing zeros go, because it depends on the length: "1250"
    // with exponent -2 gives pointPos 2, and only then shrinks to "125".
    int pointPos = static_cast<int>(digits.size()) + exponent;
    while (digits.back() == '0') digits.pop_back();
    d.negative = negative;
    d.digits = digits;
    d.pointPos = pointPos;
    return d;
}

}  // namespace

Decimal Decimal::negated() const
{
    Decimal d = *this;
    // Zero never gains a minus sign here.
    d.negative = !isZero() && !negative;
    return d;
}

Decimal Decimal::shifted(int powerOfTen) const
{
    Decimal d = *this;
    if (!isZero()) d.pointPos += powerOfTen;
    return d;
}

Decimal Decimal::times(const Decimal& other) const
{
    const Scaled a = scaledOf(*this);
    const Scaled b = scaledOf(other);
    return fromScaled(negative != other.negative, multiplyMagnitudes(a.units, b.units), a.exponent + b.exponent);
}

Decimal Decimal::plus(const Decimal& other) const
{
    if (isZero()) return other;
    if (other.isZero()) return *this;
    Scaled a = scaledOf(*this);
    Scaled b = scaledOf(other);
    // Both operands move to the finer unit so that their places line up: 12.5 + 0.25 becomes 1250
    // + 25 hundredths, 1275 in all.
    const int exponent = std::min(a.exponent, b.exponent);
    a.units.append(static_cast<size_t>(a.exponent - exponent), '0');
    b.units.append(static_cast<size_t>(b.exponent - exponent), '0');
    if (negative == other.negative) return fromScaled(negative, addMagnitudes(a.units, b.units), exponent);
    // With opposite signs the smaller magnitude is taken from the larger, whose sign the result
    // keeps.
    const int c = compareMagnitude(a.units, b.units);
    if (c == 0) return {};
    return c > 0 ? fromScaled(negative, subtractMagnitudes(a.units, b.units), exponent)
                 : fromScaled(other.negative, subtractMagnitudes(b.units, a.units), exponent);
}

std::string Decimal::integerDigits() const
{
    if (pointPos <= 0 || isZero()) return {};
    std::string s = digits.substr(0, std::min(digits.size(), static_cast<size_t>(pointPos)));
    // Puts back the zeros that the digits do not store: 1200 is "12" with pointPos 4.
    s.append(static_cast<size_t>(pointPos) - s.size(), '0');
    return s;
}

std::string Decimal::fractionDigits(int count) const
{
    std::string s;
    for (int i = 0; i < count; ++i) {
        // Below 0.1 the index starts negative and yields the zeros after the point: 0.03 has
        // pointPos -1, so the decimals read "0", "3".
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
    // strtod picks the double nearest to the decimal text, avoiding the errors that multiplying by
    // powers of ten would add.
    const std::string text =
        (negative ? "-0." : "0.") + digits + "e" + std::to_string(pointPos);
    return std::strtod(text.c_str(), nullptr);
}

}  // namespace erp
