// Properties of the money, over generated cases: what the module computes in doubles agrees to
// the cent with the same arithmetic done exactly in decimal, and splits add up exactly.

#include "orders/model/item_totals.h"
#include "orders/model/order_totals.h"
#include "platform/erpdb/schema/routines/distribution.h"
#include "property_support.h"

#include <gtest/gtest.h>
#include <sstream>
#include <vector>

namespace erp::test::properties {
namespace {

// ---- An item: gross value, IPI as a percentage or an amount, addition and discount ----------

struct ItemCase {
    std::int64_t quantidade;     // 4 decimals
    std::int64_t valorUnitario;  // 4 decimals
    // Decides how ipi is read, and which of percentage and amount the test derives from the other.
    bool ipiPercentual;
    std::int64_t ipi;            // percentage with 2 decimals, or cents
    std::int64_t acrescimo;      // cents
    std::int64_t desconto;       // cents

    std::string describe() const
    {
        std::ostringstream s;
        s << "quantidade " << text(quantidade, 4) << ", valor unitário " << text(valorUnitario, 4) << ", IPI "
          << (ipiPercentual ? text(ipi, 2) + " %" : text(ipi, 2)) << ", acréscimo " << text(acrescimo, 2)
          << ", desconto " << text(desconto, 2) << " (seed " << seed() << ")";
        return s.str();
    }
};

ItemCase itemCase(Generator& g)
{
    ItemCase c{};
    // Quantities and prices as the columns hold them: up to 4 decimals, up to a billion in all.
    c.quantidade = g.chance(50) ? g.between(1, 1000) * 10000 : g.amount(99'999'9999);
    // Drawn scaled by 10^4: about 30 % of the prices are whole cents, from 0.01 to 1000.00, the
    // others have up to four decimals and end at 9999.9999. amount() can return zero, so a zero
    // gross value is among the possible cases.
    c.valorUnitario = g.chance(30) ? g.between(1, 100000) * 100 : g.amount(9'999'9999);
    c.ipiPercentual = g.chance(70);
    c.ipi = c.ipiPercentual ? g.between(0, 10000) : g.amount(10'000'000);
    c.acrescimo = g.chance(70) ? 0 : g.amount(1'000'000);
    c.desconto = g.chance(70) ? 0 : g.amount(1'000'000);
    return c;
}

TEST(MoneyProperties, AnItemsValuesAgreeWithDecimalArithmeticToTheCent)
{
    Generator g(seed());
    const int n = cases(5000);
    int failures = 0;
    for (int k = 0; k < n && failures < 5; ++k) {
        const ItemCase c = itemCase(g);
        orders::EntradaItem e;
        e.quantidade = asDouble(c.quantidade, 4);
        e.valorUnitario = asDouble(c.valorUnitario, 4);
        e.tipoIpi = c.ipiPercentual ? QStringLiteral("P") : QStringLiteral("V");
        e.ipi = asDouble(c.ipi, 2);
        e.acrescimo = asDouble(c.acrescimo, 2);
        e.desconto = asDouble(c.desconto, 2);
        const orders::ValoresItem v = orders::calculaItem(e);

        // Two factors with four decimals each give eight, so dividing by 10^6 leaves cents. A
        // quantity of 1.5 at 0.03 is 15000 * 300 = 4,500,000, which makes 4.5 and rounds to 5
        // cents.
        const Exact bruto = divRound(Exact(c.quantidade) * c.valorUnitario, pow10(6));
        // The percentage applies to the gross value already rounded: 10.50 at 5.00 % is 1050 * 500
        // / 10^4 = 52.5, so 53 cents. Applying it to the unrounded product could end on another
        // cent.
        const Exact valorIpi = c.ipiPercentual ? divRound(bruto * c.ipi, pow10(4)) : Exact(c.ipi);
        // For an IPI given as an amount the percentage is worked back to two decimals: 1.00 on
        // 30.00 is 100 * 10^4 / 3000 = 333.3, so 3.33 %. A zero gross value expects 0 and avoids
        // the division.
        const Exact percentual = c.ipiPercentual ? Exact(c.ipi) : bruto == 0 ? 0 : divRound(Exact(c.ipi) * pow10(4), bruto);
        // IPI stays out of the item's total. The discount is not limited by the gross value, so
        // negative totals can occur and must agree too.
        const Exact total = bruto + c.acrescimo - c.desconto;

        const bool ok = cents(v.bruto) == bruto && cents(v.valorIpi) == valorIpi
                        && cents(v.percentualIpi) == percentual && cents(v.valorTotal) == total;
        if (!ok) {
            ++failures;
            ADD_FAILURE() << c.describe() << "\n  module: bruto " << v.bruto << ", IPI " << v.valorIpi << " ("
                          << v.percentualIpi << " %), total " << v.valorTotal << "\n  decimal: bruto "
                          << text(std::int64_t(bruto), 2) << ", IPI " << text(std::int64_t(valorIpi), 2) << " ("
                          << text(std::int64_t(percentual), 2) << " %), total " << text(std::int64_t(total), 2);
        }
    }
}

// ---- The order: stacked discounts (commercial, then the payment condition's) and the addition -

struct OrderCase {
    std::int64_t base;  // cents: goods + IPI + ST
    bool descontoPercentual;
    std::int64_t desconto;   // percentage with 2 decimals, or cents
    std::int64_t desconto2;  // percentage with 2 decimals
    bool acrescimoPercentual;
    std::int64_t acrescimo;  // percentage with 2 decimals, or cents

    std::string describe() const
    {
        std::ostringstream s;
        s << "base " << text(base, 2) << ", desconto " << (descontoPercentual ? text(desconto, 2) + " %" : text(desconto, 2))
          << ", desconto da condição " << text(desconto2, 2) << " %, acréscimo "
          << (acrescimoPercentual ? text(acrescimo, 2) + " %" : text(acrescimo, 2)) << " (seed " << seed() << ")";
        return s.str();
    }
};

TEST(MoneyProperties, AnOrdersDiscountsAndAdditionAgreeWithDecimalArithmeticToTheCent)
{
    Generator g(seed() + 1);
    const int n = cases(5000);
    int failures = 0;
    for (int k = 0; k < n && failures < 5; ++k) {
        OrderCase c{};
        c.base = g.between(1, g.chance(50) ? 10'000'000 : 100'000'000'000);
        c.descontoPercentual = g.chance(60);
        // A discount given as an amount stays within base and a percentage within 100 %, so what
        // remains for the second discount is never negative.
        c.desconto = g.chance(30) ? 0 : c.descontoPercentual ? g.between(0, 10000) : g.between(0, c.base);
        c.desconto2 = g.chance(50) ? 0 : g.between(0, 3000);
        c.acrescimoPercentual = g.chance(60);
        c.acrescimo = g.chance(40) ? 0 : c.acrescimoPercentual ? g.between(0, 5000) : g.amount(10'000'000);

        orders::DescontosOrdem d;
        d.desconto = asDouble(c.desconto, 2);
        d.tipoDesconto = c.descontoPercentual ? QStringLiteral("P") : QStringLiteral("V");
        d.desconto2 = asDouble(c.desconto2, 2);
        d.acrescimos = asDouble(c.acrescimo, 2);
        d.tipoAcrescimo = c.acrescimoPercentual ? QStringLiteral("P") : QStringLiteral("V");
        const double base = asDouble(c.base, 2);
        const double desconto = orders::valorDesconto(base, d);
        const double acrescimo = orders::valorAcrescimo(base, d);

        // In cents x 10^10: the first discount, then the second on what remains.
        const Exact scale = pow10(10);
        // A percentage times cents is already cents x 10^4, so 10^6 more reaches the common scale,
        // while an amount takes the whole 10^10. For 100.00 at 10 %: 10000 * 1000 * 10^6 = 10^13,
        // which is 1000 cents.
        const Exact primeiro = c.descontoPercentual ? Exact(c.base) * c.desconto * pow10(6) : Exact(c.desconto) * scale;
        // The division by 10^4 comes first and loses nothing, as both terms are multiples of it.
        // After 10 % off 100.00, a second discount of 5 % gives 9 * 10^13 / 10^4 * 500 = 4.5 *
        // 10^12, or 450 cents, for 14.50 in all.
        const Exact segundo = (Exact(c.base) * scale - primeiro) / pow10(4) * c.desconto2;
        // Rounded once, on the sum: 0.10 with two discounts of 4 % gives 0.4 + 0.384 = 0.784 of a
        // cent, so 1 cent, where rounding each part would give 0.
        const Exact esperadoDesconto = divRound(primeiro + segundo, scale);
        // The addition is a percentage of the full base, not of the discounted amount.
        const Exact esperadoAcrescimo =
            c.acrescimoPercentual ? divRound(Exact(c.base) * c.acrescimo, pow10(4)) : Exact(c.acrescimo);

        if (cents(desconto) != esperadoDesconto || cents(acrescimo) != esperadoAcrescimo) {
            ++failures;
            ADD_FAILURE() << c.describe() << "\n  module: desconto " << desconto << ", acréscimo " << acrescimo
                          << "\n  decimal: desconto " << text(std::int64_t(esperadoDesconto), 2) << ", acréscimo "
                          << text(std::int64_t(esperadoAcrescimo), 2);
        }
    }
}

// ---- Splitting an amount by percentages (installments, cost distribution) --------------------

TEST(MoneyProperties, ASplitByPercentagesAddsUpExactlyAndEveryShareButTheLastIsItsRoundedPart)
{
    Generator g(seed() + 2);
    const int n = cases(5000);
    int failures = 0;
    for (int k = 0; k < n && failures < 5; ++k) {
        const std::int64_t total = g.between(0, g.chance(50) ? 10'000'000 : 100'000'000'000);
        const std::vector<std::int64_t> p = percentages(g);
        std::vector<double> asPercent;
        for (std::int64_t x : p)
            asPercent.push_back(asDouble(x, 2));
        const std::vector<double> shares = erp::erpdb::schema::distributeByPercentages(asDouble(total, 2), asPercent);

        std::ostringstream why;
        Exact sum = 0;
        bool ok = shares.size() == p.size();
        // The ok in the condition ends the loop at the first wrong share, and keeps p[r] from
        // being read when the sizes differ.
        for (size_t r = 0; ok && r < shares.size(); ++r) {
            const std::int64_t c = cents(shares[r]);
            ok = shares[r] == asDouble(c, 2);  // whole cents
            // The last share is checked only through the sum, since it absorbs the rounding: 0.01
            // split 50/50 gives 0.5, rounded to 1 cent, then 0.
            if (ok && r + 1 < shares.size())
                ok = c == divRound(Exact(total) * p[r], pow10(4));
            sum += c;
        }
        ok = ok && sum == total;
        if (!ok) {
            ++failures;
            why << "total " << text(total, 2) << ", percentages";
            for (std::int64_t x : p)
                why << ' ' << text(x, 2);
            why << " (seed " << seed() << ")\n  shares";
            // Printed with four decimals, so that a share that is not in whole cents shows it.
            for (double s : shares)
                why << ' ' << QString::number(s, 'f', 4).toStdString();
            ADD_FAILURE() << why.str();
        }
    }
}

}  // namespace
}  // namespace erp::test::properties
