#pragma once
// A double seen as the decimal number a person typed: its 15 significant digits (the precision a
// double holds for certain). Rounding and formatting work on these digits, so that 1.005 rounds
// to 1.01 as it does on paper and in the ERP's decimal NUMBER type, not to 1.00 as its binary
// value would.

#include <string>

namespace erp {

struct Decimal {
    bool negative = false;
    std::string digits;  // significant digits without leading zeros; empty for zero
    int pointPos = 0;    // value = 0.<digits> x 10^pointPos

    static Decimal fromDouble(double value);
    bool isZero() const { return digits.empty(); }

    // Rounds to the given number of decimals, halves away from zero.
    Decimal roundedTo(int decimals) const;

    // Exact arithmetic on the decimal values, every digit kept: a product or a sum of amounts
    // rounds to the cent as it does on paper, however large it is.
    Decimal times(const Decimal& other) const;
    Decimal plus(const Decimal& other) const;
    Decimal minus(const Decimal& other) const { return plus(other.negated()); }
    Decimal negated() const;
    Decimal shifted(int powerOfTen) const;  // the value x 10^powerOfTen

    std::string integerDigits() const;                // "" when the whole part is zero
    std::string fractionDigits(int count) const;      // exactly count digits, zero-padded
    double toDouble() const;
};

}  // namespace erp
