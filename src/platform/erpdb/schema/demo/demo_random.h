#pragma once
// The demo data's random source: splitmix64, so that a seed gives the same data on every
// platform and standard library (std's distributions are implementation-defined).

#include <cstdint>
#include <vector>

namespace erp::erpdb::schema {

class DemoRandom {
public:
    explicit DemoRandom(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next();
    // A whole number in [low, high], both included.
    std::int64_t between(std::int64_t low, std::int64_t high);
    // A real number in [low, high).
    double real(double low, double high);
    // True with the given probability (0 to 1).
    bool chance(double probability);
    // An index chosen by the weights.
    std::size_t weighted(const std::vector<double>& weights);
    template <typename T>
    const T& pick(const std::vector<T>& items)
    {
        return items[static_cast<std::size_t>(between(0, static_cast<std::int64_t>(items.size()) - 1))];
    }

private:
    std::uint64_t state_;
};

}  // namespace erp::erpdb::schema
