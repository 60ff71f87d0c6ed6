#pragma once
// Property tests: a seeded generator of cases and an exact decimal reference to hold the
// module's double arithmetic against. The seed and the number of cases come from
// ERP_PROPERTY_SEED and ERP_PROPERTY_CASES (a longer campaign), otherwise a fixed seed and a few
// thousand cases; a failing case is printed with the seed that made it.

#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace erp::test::properties {

__extension__ typedef __int128 Exact;  // amounts scaled to whole units of their last decimal

inline std::uint64_t seed()
{
    const QByteArray s = qgetenv("ERP_PROPERTY_SEED");
    return s.isEmpty() ? 20261218u : s.toULongLong();
}

inline int cases(int byDefault)
{
    const QByteArray s = qgetenv("ERP_PROPERTY_CASES");
    return s.isEmpty() ? byDefault : s.toInt();
}

class Generator {
public:
    explicit Generator(std::uint64_t seed) : engine_(seed) {}
    // A whole number in [low, high].
    std::int64_t between(std::int64_t low, std::int64_t high)
    {
        return std::uniform_int_distribution<std::int64_t>(low, high)(engine_);
    }
    bool chance(int percent) { return between(1, 100) <= percent; }
    // Mostly small figures, sometimes large ones: ties and carries show up in both.
    std::int64_t amount(std::int64_t high) { return chance(70) ? between(0, std::min<std::int64_t>(high, 100000)) : between(0, high); }

private:
    std::mt19937_64 engine_;
};

// Up to 12 percentages with 2 decimals, none zero, that add up to 100.
inline std::vector<std::int64_t> percentages(Generator& g)
{
    const int rows = int(g.between(1, 12));
    std::vector<std::int64_t> cuts{0, 10000};
    while (int(cuts.size()) < rows + 1) {
        const std::int64_t cut = g.chance(50) ? g.between(1, 99) * 100 : g.between(1, 9999);
        if (std::find(cuts.begin(), cuts.end(), cut) == cuts.end())
            cuts.push_back(cut);
    }
    std::sort(cuts.begin(), cuts.end());
    std::vector<std::int64_t> p;
    for (size_t k = 1; k < cuts.size(); ++k)
        p.push_back(cuts[k] - cuts[k - 1]);
    return p;
}

// n / d, halves away from zero (d > 0).
inline Exact divRound(Exact n, Exact d)
{
    return n >= 0 ? (2 * n + d) / (2 * d) : -((-2 * n + d) / (2 * d));
}

constexpr Exact pow10(int n)
{
    Exact r = 1;
    for (int k = 0; k < n; ++k)
        r *= 10;
    return r;
}

// A figure with its decimals, as the module receives it.
inline double asDouble(std::int64_t scaled, int decimals)
{
    return double(scaled) / double(pow10(decimals));
}

// A double amount in whole cents; the module's amounts are always whole cents.
inline std::int64_t cents(double x)
{
    return std::llround(x * 100);
}

inline std::string text(std::int64_t scaled, int decimals)
{
    std::string s = std::to_string(scaled < 0 ? -scaled : scaled);
    if (decimals > 0) {
        // Built by appending: GCC 12 at -O3 reports a false -Wrestrict on insert at 0.
        if (int(s.size()) <= decimals) {
            std::string padded(decimals - s.size() + 1, '0');
            padded += s;
            s = std::move(padded);
        }
        const std::size_t point = s.size() - decimals;
        s = s.substr(0, point) + "." + s.substr(point);
    }
    return scaled < 0 ? "-" + s : s;
}

}  // namespace erp::test::properties
