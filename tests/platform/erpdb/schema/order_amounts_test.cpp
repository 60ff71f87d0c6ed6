// The database keeps an order's discount and addition amounts for every client: whenever its
// total or its discount and addition terms are written, VALOR_DESCONTOS and VALOR_ACRESCIMOS
// hold what the total took off and added, computed from its items as the order editor does.

#include "platform/erpdb/schema/fixture/erp_fixture.h"
#include "platform/erpdb/session.h"

#include <gtest/gtest.h>

namespace erp::erpdb::testing {
namespace {

struct AmountCase {
    const char* name;
    std::vector<ItemRow> items;
    const char* terms;  // the SET list a client writes
    const char* expected;  // "VALOR_DESCONTOS VALOR_ACRESCIMOS" as stored
};

class OrderAmountsTest : public ::testing::TestWithParam<AmountCase> {
protected:
    ErpFixture fx;

    QString amounts(const OrderKey& k)
    {
        const ResultSet r = fx.session().query(QStringLiteral("SELECT VALOR_DESCONTOS, VALOR_ACRESCIMOS FROM TAURA_MAT.ORDEM_COMPRA"
                                                              " WHERE ANO_ORDEM_COMPRA = :a AND NUMERO_ORDEM_COMPRA = :n"),
                                               {{QStringLiteral("a"), k.ano}, {QStringLiteral("n"), k.numero}});
        QStringList out;
        for (const Variant& v : r.rows.at(0))
            out << (v.isNull() ? QStringLiteral("-") : QString::number(v.toDouble(), 'f', 2));
        return out.join(u' ');
    }
    void write(const OrderKey& k, const QString& set)
    {
        fx.session().execute(QStringLiteral("UPDATE TAURA_MAT.ORDEM_COMPRA SET %1 WHERE ANO_ORDEM_COMPRA = %2"
                                            " AND NUMERO_ORDEM_COMPRA = %3")
                                 .arg(set)
                                 .arg(k.ano)
                                 .arg(k.numero));
        fx.session().commit();
    }
};

TEST_P(OrderAmountsTest, StoredAsTheTotalTookThemOffAndAddedThem)
{
    const AmountCase& c = GetParam();
    const OrderKey k = fx.order({.items = c.items});
    write(k, QString::fromLatin1(c.terms));
    EXPECT_EQ(amounts(k), QString::fromLatin1(c.expected));
}

const ItemRow kMil{.quantidade = 10, .valorUnitario = 100};

INSTANTIATE_TEST_SUITE_P(
    Terms, OrderAmountsTest,
    ::testing::Values(
        AmountCase{"PercentDiscount", {kMil}, "DESCONTO = 10, TIPO_DESCONTO = 'P', DESCONTO2 = 0", "100.00 0.00"},
        AmountCase{"AmountDiscount", {kMil}, "DESCONTO = 10, TIPO_DESCONTO = 'V', DESCONTO2 = 0", "10.00 0.00"},
        // The payment condition's discount applies to what remains after the commercial one.
        AmountCase{"PercentAndConditionDiscount", {kMil}, "DESCONTO = 10, TIPO_DESCONTO = 'P', DESCONTO2 = 5", "145.00 0.00"},
        AmountCase{"AmountAndConditionDiscount", {kMil}, "DESCONTO = 20, TIPO_DESCONTO = 'V', DESCONTO2 = 10", "118.00 0.00"},
        AmountCase{"ConditionDiscountOnly", {kMil}, "DESCONTO = 0, TIPO_DESCONTO = 'P', DESCONTO2 = 5", "50.00 0.00"},
        // The base holds the items' IPI and ST.
        AmountCase{"BaseWithIpiAndSt", {{.quantidade = 10, .valorUnitario = 100, .valorIpi = 50, .valorIcmsSt = 150}},
                   "DESCONTO = 10, TIPO_DESCONTO = 'P'", "120.00 0.00"},
        AmountCase{"PercentAdditionToTheCent", {{.quantidade = 1, .valorUnitario = 999.99}},
                   "ACRESCIMOS = 2.5, TIPO_ACRESCIMO = 'P'", "0.00 25.00"},
        AmountCase{"AmountAddition", {{.quantidade = 1, .valorUnitario = 999.99}}, "ACRESCIMOS = 2.5, TIPO_ACRESCIMO = 'V'",
                   "0.00 2.50"},
        AmountCase{"NothingToDiscountFrom", {{.quantidade = 1, .valorUnitario = 0}},
                   "DESCONTO = 10, TIPO_DESCONTO = 'V', ACRESCIMOS = 4, TIPO_ACRESCIMO = 'V'", "0.00 4.00"},
        // Without items the total is not computed either: the amounts stay as they were.
        AmountCase{"NoItems", {}, "DESCONTO = 10, TIPO_DESCONTO = 'V'", "- -"}),
    [](const auto& info) { return std::string(info.param.name); });

// A later change of the items alone changes neither the order's total nor its amounts until the
// total is written again; a write of anything else leaves them as well.
TEST_F(OrderAmountsTest, FollowTheTotalNotEveryWrite)
{
    const OrderKey k = fx.order({.items = {kMil}});
    write(k, QStringLiteral("DESCONTO = 10, TIPO_DESCONTO = 'P', VALOR_TOTAL = 900"));
    ASSERT_EQ(amounts(k), QStringLiteral("100.00 0.00"));
    fx.session().execute(QStringLiteral("UPDATE TAURA_MAT.ITEM_COMPRA SET VALOR_UNITARIO = 200, VALOR_TOTAL = 2000"
                                        " WHERE ID_ITEM_COMPRA = %1")
                             .arg(k.items.at(0)));
    write(k, QStringLiteral("OBSERVACAO = 'revista'"));
    EXPECT_EQ(amounts(k), QStringLiteral("100.00 0.00"));
    write(k, QStringLiteral("VALOR_TOTAL = 1800"));
    EXPECT_EQ(amounts(k), QStringLiteral("200.00 0.00"));
}

}  // namespace
}  // namespace erp::erpdb::testing
