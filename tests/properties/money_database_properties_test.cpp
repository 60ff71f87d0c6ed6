// Properties of the money where the database computes it, on either engine: the installments
// the order editor's block generates and the cost distribution the ERP's routine writes add up
// exactly to the amount they split, for any split of up to 12 rows; the order total summed over
// the stored items is exact to the cent.

#include "orders/model/editor_statements.h"
#include "orders/model/order_statements.h"
#include "platform/erpdb/schema/fixture/erp_fixture.h"
#include "platform/erpdb/session.h"
#include "property_support.h"

#include <gtest/gtest.h>
#include <sstream>
#include <vector>

namespace erp::test::properties {
namespace {

using erpdb::testing::ErpFixture;
using erpdb::testing::OrderKey;

// Builds the message for a failed case. Figures arrive scaled by 100 and text() puts the point
// back, so 3333 prints as 33.33.
std::string describe(std::int64_t total, const std::vector<std::int64_t>& p, const QStringList& shares)
{
    std::ostringstream s;
    s << "total " << text(total, 2) << ", percentages";
    for (std::int64_t x : p)
        s << ' ' << text(x, 2);
    s << " (seed " << seed() << "), shares " << shares.join(u' ').toStdString();
    return s.str();
}

// The shares add up to the total, and each but the last is its percentage of it to the cent.
bool addsUp(std::int64_t total, const std::vector<std::int64_t>& p, const std::vector<Variant>& shares)
{
    // A missing or extra row fails here, which also keeps p[r] below within its range.
    if (shares.size() != p.size())
        return false;
    Exact sum = 0;
    for (size_t r = 0; r < shares.size(); ++r) {
        const double v = shares[r].toDouble();
        const std::int64_t c = cents(v);
        // asDouble(c, 2) is the double nearest to c cents, so a share with a fraction of a cent
        // differs from it: 33.333 rounds to c = 3333, and 33.33 is not 33.333.
        if (v != asDouble(c, 2))  // whole cents
            return false;
        // Percentages carry two decimals, so 100 % is 10000 and the product is divided by 10^4.
        // With a total of 10.01 split 50/50, 1001 * 5000 / 10^4 = 500.5 rounds to 501; the last
        // share is left out because it takes the remainder, 500, which the sum below checks.
        if (r + 1 < shares.size() && c != divRound(Exact(total) * p[r], pow10(4)))
            return false;
        sum += c;
    }
    return sum == total;
}

class MoneyDatabaseProperties : public ::testing::Test {
protected:
    // Returns the first column of each row, in the order the query gives them. It reads through
    // fx.admin(), and the tests commit fx.session() before calling it.
    std::vector<Variant> column(const QString& sql, const erpdb::BindList& binds = {})
    {
        std::vector<Variant> values;
        for (const auto& row : fx.admin().query(sql, binds).rows)
            values.push_back(row.at(0));
        return values;
    }
    static QStringList texts(const std::vector<Variant>& values)
    {
        QStringList t;
        for (const Variant& v : values)
            t << v.toString();
        return t;
    }

    ErpFixture fx;
};

TEST_F(MoneyDatabaseProperties, GeneratedInstallmentsAddUpExactlyToTheOrdersTotal)
{
    // The tests add different offsets to the seed, so they draw different sequences while one seed
    // still reproduces them all.
    Generator g(seed() + 10);
    // One order serves all the cases. The query below takes every installment of that order, so
    // the block has to replace those of the case before: leftover rows would make the count differ
    // from p and fail addsUp.
    const OrderKey o = fx.order({.items = {{.quantidade = 1}}});
    const QString bloco = orders::sqlGeraParcelasPagamento().join(u'\n');
    const int n = cases(150);
    int failures = 0;
    for (int k = 0; k < n && failures < 5; ++k) {
        // Amounts in cents: about half of the cases go up to 100,000.00 and the rest up to
        // 1,000,000,000.00. Zero is possible, and then all the shares must be zero.
        const std::int64_t total = g.between(0, g.chance(50) ? 10'000'000 : 100'000'000'000);
        const std::vector<std::int64_t> p = percentages(g);
        std::vector<std::pair<int, double>> condicao;
        for (size_t r = 0; r < p.size(); ++r)
            condicao.emplace_back(int(30 * (r + 1)), asDouble(p[r], 2));
        const int id = fx.paymentCondition(condicao);
        fx.session().execute(bloco, {{QStringLiteral("ID_CONDICAO_PAGAMENTO_COMPRA"), Variant(double(id))},
                                     {QStringLiteral("CODIGO_EMPRESA"), Variant(1.0)},
                                     {QStringLiteral("VALOR_TOTAL"), Variant(asDouble(total, 2))},
                                     {QStringLiteral("ANO_ORDEM_COMPRA"), Variant(double(o.ano))},
                                     {QStringLiteral("NUMERO_ORDEM_COMPRA"), Variant(double(o.numero))},
                                     {QStringLiteral("PREVISAO_ENTREGA"), Variant(TDateTime::fromParts(2025, 4, 1))}});
        fx.session().commit();
        // addsUp pairs share r with percentage r and treats the last row as the remainder, so this
        // relies on ids that rise in the order of the condition's rows.
        const std::vector<Variant> parcelas =
            column(QStringLiteral("SELECT VALOR_PARCELA FROM TAURA_MAT.PAGAMENTO_ORDEM WHERE ANO_ORDEM_COMPRA = :A"
                                  " AND NUMERO_ORDEM_COMPRA = :N ORDER BY ID_PAGAMENTO_ORDEM"),
                   {{QStringLiteral("A"), Variant(double(o.ano))}, {QStringLiteral("N"), Variant(double(o.numero))}});
        if (!addsUp(total, p, parcelas)) {
            ++failures;
            ADD_FAILURE() << describe(total, p, texts(parcelas));
        }
    }
}

TEST_F(MoneyDatabaseProperties, AnItemsCostDistributionAddsUpExactlyToTheItemsValue)
{
    Generator g(seed() + 11);
    const OrderKey o = fx.order({.items = {{.quantidade = 1, .tipoAplicacao = QStringLiteral("D")}}});
    const Variant item(double(o.items.front()));
    // percentages() gives at most 12 rows and row r uses account 3101001 + r, so accounts 3101001
    // to 3101012 cover the longest table.
    for (int conta = 1; conta <= 12; ++conta)
        fx.account(3101000 + conta);
    const int n = cases(150);
    int failures = 0;
    for (int k = 0; k < n && failures < 5; ++k) {
        const std::int64_t total = g.between(0, g.chance(50) ? 10'000'000 : 100'000'000'000);
        const std::vector<std::int64_t> p = percentages(g);
        std::vector<std::tuple<std::int64_t, int, double>> tabela;
        for (size_t r = 0; r < p.size(); ++r)
            tabela.emplace_back(3101001 + std::int64_t(r), 0, asDouble(p[r], 2));
        const int id = fx.distributionTable(tabela);
        // The routine receives only the table and the item, so the amount to split is written to
        // the item's row beforehand.
        fx.admin().execute(QStringLiteral("UPDATE TAURA_MAT.ITEM_COMPRA SET VALOR_TOTAL = :V WHERE ID_ITEM_COMPRA = :I"),
                           {{QStringLiteral("V"), Variant(asDouble(total, 2))}, {QStringLiteral("I"), item}});
        fx.session().execute(QStringLiteral("BEGIN TAURA_GER.PKG_TABELA_RATEIO_ITEM.INCLUIR_DISTRIBUICAO_COMPRA(:T, :I); END;"),
                             {{QStringLiteral("T"), Variant(double(id))}, {QStringLiteral("I"), item}});
        fx.session().commit();
        // The same item is distributed in each case, so rows kept from an earlier one would raise
        // the count and fail addsUp.
        const std::vector<Variant> valores =
            column(QStringLiteral("SELECT VALOR FROM TAURA_MAT.ITEM_COMPRA_CUSTO WHERE ID_ITEM_COMPRA = :I"
                                  " ORDER BY ID_ITEM_COMPRA_CUSTO"),
                   {{QStringLiteral("I"), item}});
        if (!addsUp(total, p, valores)) {
            ++failures;
            ADD_FAILURE() << describe(total, p, texts(valores));
        }
    }
}

// The order total the editor reads from the items' statement (its sums over the stored items,
// the freight, the discount and the addition it binds) is the exact sum to the cent, for up to 30
// items of any size: the database's own arithmetic never drifts a cent.
TEST_F(MoneyDatabaseProperties, TheOrdersTotalOverItsStoredItemsIsTheExactSum)
{
    Generator g(seed() + 12);
    const QString itens = orders::sqlItemCompra().join(u'\n');
    const int n = cases(60);
    int failures = 0;
    for (int k = 0; k < n && failures < 5; ++k) {
        const int quantos = int(g.between(1, 30));
        std::vector<erpdb::testing::ItemRow> linhas;
        Exact esperado = 0;
        for (int i = 0; i < quantos; ++i) {
            const std::int64_t valor = g.amount(g.chance(50) ? 10'000'000 : 100'000'000'000);
            const std::int64_t ipi = g.chance(50) ? g.amount(valor / 5 + 1) : 0;
            const std::int64_t st = g.chance(30) ? g.amount(valor / 10 + 1) : 0;
            // With a quantity of 1 the unit price is the item's value, so no rounded product
            // enters and the case tests the sums alone.
            linhas.push_back({.quantidade = 1, .valorUnitario = asDouble(valor, 2), .valorIpi = asDouble(ipi, 2),
                              .valorIcmsSt = asDouble(st, 2)});
            esperado += Exact(valor) + ipi + st;
        }
        const std::int64_t frete = g.chance(50) ? g.amount(1'000'000) : 0;
        // Drawn before freight and addition join the sum: a discount of at most a tenth of the
        // items' value keeps the expected total from going below zero.
        const std::int64_t desconto = g.chance(50) ? g.amount(std::int64_t(esperado / 10)) : 0;
        const std::int64_t acrescimo = g.chance(50) ? g.amount(1'000'000) : 0;
        esperado += Exact(frete) - desconto + acrescimo;
        const OrderKey o = fx.order({.items = linhas});
        const auto rows = fx.admin().query(
            itens, {{QStringLiteral("VALOR_FRETE"), Variant(asDouble(frete, 2))},
                    {QStringLiteral("DESCONTO_COMERCIAL"), Variant(asDouble(desconto, 2))},
                    {QStringLiteral("ACRESCIMO_COMERCIAL"), Variant(asDouble(acrescimo, 2))},
                    {QStringLiteral("ANO_ORDEM_COMPRA"), Variant(double(o.ano))},
                    {QStringLiteral("NUMERO_ORDEM_COMPRA"), Variant(double(o.numero))}});
        // Without rows this is an empty Variant. The condition below tests the row count first,
        // and quantos is at least 1, so an empty result fails before the total is converted to a
        // number.
        const Variant lido = rows.rows.empty() ? Variant() : rows.rows.front().at(rows.columnIndex(QStringLiteral("TOTAL_GERAL")));
        const QString total = lido.toString();
        // Here the total is rounded to the cent before comparing, so a residue below half a cent
        // passes, unlike in addsUp, which demands the exact double.
        if (int(rows.rows.size()) != quantos || Exact(cents(lido.toDouble())) != esperado) {
            ++failures;
            ADD_FAILURE() << quantos << " items, freight " << text(frete, 2) << ", discount " << text(desconto, 2)
                          << ", addition " << text(acrescimo, 2) << ": total " << total.toStdString() << ", exact "
                          << text(std::int64_t(esperado), 2) << " (seed " << seed() << ")";
        }
    }
}

}  // namespace
}  // namespace erp::test::properties
