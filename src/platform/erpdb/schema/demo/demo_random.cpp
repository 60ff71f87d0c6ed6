/*
 * Draws all its numbers from one 64-bit state that next() moves on by a fixed step, so a result
 * depends on the seed and on how many draws came before it.
 */
#include "platform/erpdb/schema/demo/demo_random.h"

namespace erp::erpdb::schema {

std::uint64_t DemoRandom::next()
{
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::int64_t DemoRandom::between(std::int64_t low, std::int64_t high)
{
    if (high <= low)
        return low;
    // between(3, 7) gives a span of 5 and a remainder of 0 to 4, hence 3 to 7.
    const auto span = static_cast<std::uint64_t>(high - low) + 1;
    return low + static_cast<std::int64_t>(next() % span);
}

double DemoRandom::real(double low, double high)
{
    const double unit = static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
    return low + (high - low) * unit;
}

bool DemoRandom::chance(double probability)
{
    return real(0.0, 1.0) < probability;
}

std::size_t DemoRandom::weighted(const std::vector<double>& weights)
{
    double total = 0.0;
    for (double w : weights)
        total += w;
    double r = real(0.0, total);
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (r < weights[i])
            return i;
        r -= weights[i];
    }
    // Reached when rounding leaves r at or past the last weight, or when the weights are all zero.
    return weights.empty() ? 0 : weights.size() - 1;
}

}  // namespace erp::erpdb::schema
