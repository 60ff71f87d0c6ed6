// Properties of the money where the database computes it, on either engine: the installments
// the order editor's block generates and the cost distribution the ERP's routine writes add up
// exactly to the amount they split, for any split of up to 12 rows.

#include "orders/model/editor_statements.h"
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
    if (shares.size() != p.size())
        return false;
    Exact sum = 0;
    for (size_t r = 0; r < shares.size(); ++r) {
        const double v = shares[r].toDouble();
        const std::int64_t c = cents(v);
        if (v != asDouble(c, 2))  // whole cents
            return false;
        if (r + 1 < shares.size() && c != divRound(Exact(total) * p[r], pow10(4)))
            return false;
        sum += c;
    }
    return sum == total;
}

class MoneyDatabaseProperties : public ::testing::Test {
protected:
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
    Generator g(seed() + 10);
    const OrderKey o = fx.order({.items = {{.quantidade = 1}}});
    const QString bloco = orders::sqlGeraParcelasPagamento().join(u'\n');
    const int n = cases(150);
    int failures = 0;
    for (int k = 0; k < n && failures < 5; ++k) {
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
        fx.admin().execute(QStringLiteral("UPDATE TAURA_MAT.ITEM_COMPRA SET VALOR_TOTAL = :V WHERE ID_ITEM_COMPRA = :I"),
                           {{QStringLiteral("V"), Variant(asDouble(total, 2))}, {QStringLiteral("I"), item}});
        fx.session().execute(QStringLiteral("BEGIN TAURA_GER.PKG_TABELA_RATEIO_ITEM.INCLUIR_DISTRIBUICAO_COMPRA(:T, :I); END;"),
                             {{QStringLiteral("T"), Variant(double(id))}, {QStringLiteral("I"), item}});
        fx.session().commit();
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

}  // namespace
}  // namespace erp::test::properties
