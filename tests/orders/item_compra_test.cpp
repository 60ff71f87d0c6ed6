// Q_ItemCompra: the items of one order with the order totals on every row, and how its
// changes reach TAURA_MAT.ITEM_COMPRA.
#include "framework/framework_fixture.h"
#include "orders/model/item_compra.h"
#include "orders/model/order_statements.h"

#include <gtest/gtest.h>

namespace erp::test {
namespace {

// Opens the item query on orders made by fx and checks the columns it computes, then edits a row
// and follows the change into the table. SetUp configures the query once per test, and abre binds
// the order's key with three order-level amounts and opens it. Field values are read from the
// current row, so a test walks the rows or locates an item before reading. Changes made through
// adminUpdate come before abre, so that the opened rows already show them.
class ItemCompraTest : public FrameworkFixture {
protected:
    void SetUp() override
    {
        FrameworkFixture::SetUp();
        orders::configuraItemCompra(itens);
    }

    void abre(const erpdb::testing::OrderKey& order, double frete, double desconto, double acrescimo)
    {
        // Freight, discount and surcharge are arguments and not read from the order: the totals
        // follow what is passed here, even when the stored order holds other amounts.
        orders::abreItemCompra(itens, order.ano, double(order.numero), frete, desconto, acrescimo);
    }
    double valor(const char* campo) { return itens.fieldByName(QString::fromLatin1(campo)).asFloat(); }
    void adminUpdate(std::int64_t item, const QString& assignments)
    {
        // The assignments go into the statement as they are, so text values need their SQL quotes
        // from the caller.
        admin(QStringLiteral("UPDATE TAURA_MAT.ITEM_COMPRA SET %1 WHERE ID_ITEM_COMPRA = %2").arg(assignments).arg(item));
    }

    // Built together with the fixture object, before SetUp runs. The base part already exists by
    // then, so connection() can be called.
    Query itens{&connection()};
};

TEST_F(ItemCompraTest, OrderTotalsOnEveryRowWithNullItemValuesAsZero)
{
    const double frete = 20, desconto = 15, acrescimo = 3;
    const auto order = fx.order({.items = {{.quantidade = 2, .valorUnitario = 50, .valorIpi = 10, .valorIcmsSt = 5},
                                           {.quantidade = 1, .valorUnitario = 50, .valorIpi = 4, .valorIcmsSt = 2}}});
    // The second item's taxes were never filled in.
    adminUpdate(order.items[1], QStringLiteral("VALOR_IPI = NULL, VALOR_ICMS_ST = NULL"));
    abre(order, frete, desconto, acrescimo);

    ASSERT_EQ(itens.recordCount(), 2);
    const double subtotal = 2 * 50 + 1 * 50;
    // Only the first item's taxes count. Had the second item kept its 4 and 2, these would be 14
    // and 7.
    const double ipi = 10, st = 5;
    for (itens.first(); !itens.eof(); itens.next()) {
        EXPECT_DOUBLE_EQ(valor("SUBTOTAL"), subtotal);
        EXPECT_DOUBLE_EQ(valor("TOTAL_IPI"), ipi);
        EXPECT_DOUBLE_EQ(valor("TOTAL_ST"), st);
        // Despite its name this is a total of the whole order, without freight, discount or
        // surcharge: 150 + 10 + 5 = 165 on both rows.
        EXPECT_DOUBLE_EQ(valor("VALOR_TOTAL_ITEM"), subtotal + ipi + st);
        EXPECT_DOUBLE_EQ(valor("TOTAL_FRETE"), frete);
        EXPECT_DOUBLE_EQ(valor("TOTAL_DESCONTO"), desconto);
        EXPECT_DOUBLE_EQ(valor("TOTAL_ACRESCIMO"), acrescimo);
        // Worked out: 150 + 20 - 15 + 3 + 10 + 5 = 173.
        EXPECT_DOUBLE_EQ(valor("TOTAL_GERAL"), subtotal + frete - desconto + acrescimo + ipi + st);
        // This one belongs to the row alone: 100 + 10 + 5 = 115 for the first item and 50 for the
        // second, whose taxes are null.
        EXPECT_DOUBLE_EQ(valor("TOTAL_ITEM"), valor("VALOR_TOTAL") + valor("VALOR_IPI") + valor("VALOR_ICMS_ST"));
    }
    ASSERT_TRUE(itens.locate(QStringLiteral("ID_ITEM_COMPRA"), {Variant(double(order.items[1]))}));
    // Checked apart from the value, so that the zero below cannot be a null read as zero.
    EXPECT_FALSE(itens.fieldByName(QStringLiteral("VALOR_IPI")).isNull());
    EXPECT_DOUBLE_EQ(valor("VALOR_IPI"), 0);
}

TEST_F(ItemCompraTest, NullParametersCountAsZeroInTheGrandTotal)
{
    const auto order = fx.order({.items = {{.quantidade = 3, .valorUnitario = 10, .valorIpi = 1.5}}});
    // The parameters are bound by hand because abre takes doubles and cannot pass a null.
    itens.paramByName(QStringLiteral("VALOR_FRETE")).clear();
    itens.paramByName(QStringLiteral("DESCONTO_COMERCIAL")).clear();
    itens.paramByName(QStringLiteral("ACRESCIMO_COMERCIAL")).clear();
    itens.paramByName(QStringLiteral("ANO_ORDEM_COMPRA")).setAsFloat(order.ano);
    itens.paramByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).setAsFloat(double(order.numero));
    itens.open();

    ASSERT_EQ(itens.recordCount(), 1);
    EXPECT_DOUBLE_EQ(valor("TOTAL_FRETE"), 0);
    // In SQL a null operand makes the whole sum null, so each missing amount must be turned into
    // zero to reach 31.5.
    EXPECT_DOUBLE_EQ(valor("TOTAL_GERAL"), 3 * 10 + 1.5);
}

TEST_F(ItemCompraTest, IpiShowsThePercentageUnlessEnteredAsAnAmount)
{
    const auto order = fx.order({.items = {{.valorIpi = 7}, {.valorIpi = 9}}});
    // The amounts 7 and 9 differ from the percentages 12 and 5, so the value shown tells which
    // column it came from. A null type counts as a percentage: 12 is shown, and the type itself
    // reads "P".
    adminUpdate(order.items[0], QStringLiteral("TIPO_IPI = NULL, PERCENTUAL_IPI = 12"));
    // Type V shows the amount, 9, and leaves the percentage of 5 aside.
    adminUpdate(order.items[1], QStringLiteral("TIPO_IPI = 'V', PERCENTUAL_IPI = 5"));
    abre(order, 0, 0, 0);

    ASSERT_TRUE(itens.locate(QStringLiteral("ID_ITEM_COMPRA"), {Variant(double(order.items[0]))}));
    EXPECT_DOUBLE_EQ(valor("IPI"), 12);
    EXPECT_EQ(itens.fieldByName(QStringLiteral("TIPO_IPI")).asString(), QStringLiteral("P"));
    ASSERT_TRUE(itens.locate(QStringLiteral("ID_ITEM_COMPRA"), {Variant(double(order.items[1]))}));
    EXPECT_DOUBLE_EQ(valor("IPI"), 9);
}

TEST_F(ItemCompraTest, OnlyTraceableMaterialsCountAndNullBrandReadsDefault)
{
    const int rastreado = fx.material({.tipoBrc = 3});
    const int comum = fx.material();
    // One traceable material among three items: the count is 1 and is repeated on every row,
    // including those of the other two.
    const auto order = fx.order({.items = {{.material = rastreado}, {.material = comum}, {.material = fx.material()}}});
    abre(order, 0, 0, 0);

    ASSERT_EQ(itens.recordCount(), 3);
    for (itens.first(); !itens.eof(); itens.next()) {
        EXPECT_EQ(itens.fieldByName(QStringLiteral("ITENS_BRC_RASTREADO")).asInteger(), 1);
        EXPECT_EQ(itens.fieldByName(QStringLiteral("MARCA")).asString(), QStringLiteral("DEFAULT"));
    }
}

TEST_F(ItemCompraTest, ChangesAreWrittenByOrderAndMaterialWithoutTheComputedColumns)
{
    const auto order = fx.order({.items = {{.quantidade = 2}, {.quantidade = 4}}});
    abre(order, 0, 0, 0);
    ASSERT_TRUE(itens.locate(QStringLiteral("ID_ITEM_COMPRA"), {Variant(double(order.items[0]))}));
    itens.edit();
    itens.fieldByName(QStringLiteral("QUANTIDADE")).setAsFloat(6);
    // post() only keeps the change in the query's cache. applyUpdates() sends it to the database
    // and commitUpdates() then empties the cache.
    itens.post();
    // Cleared after the query was opened and just before the write, so the recorded text does not
    // include the SELECT, which names the computed columns too.
    recorder.clear();
    itens.applyUpdates();
    itens.commitUpdates();

    const QString enviado = monitorText();
    EXPECT_TRUE(enviado.contains(QStringLiteral("CODIGO_MATERIAL"))) << enviado.toStdString();
    // Totals and descriptions are not columns of ITEM_COMPRA, so a statement that names them would
    // fail.
    EXPECT_FALSE(enviado.contains(QStringLiteral("TOTAL_GERAL"))) << enviado.toStdString();
    EXPECT_FALSE(enviado.contains(QStringLiteral("DESCRICAO_MATERIAL"))) << enviado.toStdString();
    const auto quantidade = [&](std::int64_t item) {
        return committed(QStringLiteral("SELECT QUANTIDADE FROM TAURA_MAT.ITEM_COMPRA WHERE ID_ITEM_COMPRA = %1").arg(item)).value(0);
    };
    EXPECT_EQ(quantidade(order.items[0]), QStringLiteral("6"));
    // The other item of the same order keeps its 4, so the update must single out one item and not
    // the whole order.
    EXPECT_EQ(quantidade(order.items[1]), QStringLiteral("4"));
}

TEST_F(ItemCompraTest, DisplayFormatsOfPricesAndAmounts)
{
    const auto order = fx.order({.items = {{.quantidade = 1, .valorUnitario = 1234.5}}});
    abre(order, 0, 0, 0);
    // Unit prices show four decimals and amounts two, with a point for thousands and a comma for
    // decimals. One unit without charges puts 1234.5 in all three fields, so only the format
    // differs.
    EXPECT_EQ(itens.fieldByName(QStringLiteral("VALOR_UNITARIO")).displayText(), QStringLiteral("1.234,5000"));
    EXPECT_EQ(itens.fieldByName(QStringLiteral("VALOR_TOTAL")).displayText(), QStringLiteral("1.234,50"));
    EXPECT_EQ(itens.fieldByName(QStringLiteral("TOTAL_GERAL")).displayText(), QStringLiteral("1.234,50"));
}

}  // namespace
}  // namespace erp::test
