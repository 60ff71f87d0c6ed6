// The purchase order document produced as a PDF from stored orders and read back as text, as
// the supplier reads it.
#include "documento_fixture.h"

#include "orders/model/order_totals.h"
#include "platform/core/errors.h"
#include "platform/core/rounding.h"
#include "platform/report/report_page.h"

#include <QFile>
#include <QRegularExpression>
#include <functional>

namespace erp::test {
namespace {

using erpdb::testing::OrderRow;
using erpdb::testing::Situation;

// Checks the printed order from two sides, each a table of cases run by one parameterized test.
// DocumentoCasoTest stores an order, lets the case change the database, produces the PDF and looks
// for fixed texts that must or must not be on its single page. DocumentoTotaisTest works out the
// expected amounts from the case's items and terms, then reads the printed figures back as numbers
// and adds them up. The class is declared ahead because Caso holds a function taking it, while the
// class in turn needs Caso as its parameter type.
class DocumentoCasoTest;

// One edge case: how it differs from the example order, and what its page shows or not.
struct Caso {
    const char* nome;
    // Runs after the order is stored and before the document is produced, so its changes to the
    // order, the currency, the configuration or the clock are what the page has to reflect.
    std::function<void(DocumentoCasoTest&, const erpdb::testing::OrderKey&)> prepara;
    std::vector<const char*> mostra;
    // Texts that would show a wrong reading of the same order, such as a rate printed as an
    // amount. They are searched in the whole page, so each has to be specific enough not to occur
    // elsewhere.
    std::vector<const char*> naoMostra;
    // Builds the order to store. It is the last field and has a default, so the cases that start
    // from the example order leave it out.
    std::function<OrderRow()> ordem = [] { return OrderRow{}; };
    // GoogleTest finds this when it describes a failing parameter, and prints the case's name
    // instead of the bytes of the struct.
    friend void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }
};

// The using declarations make these fixture members public here, because the cases' lambdas are
// not members of the class and reach them through a reference to it.
class DocumentoCasoTest : public DocumentoFixture, public ::testing::WithParamInterface<Caso> {
public:
    using DocumentoFixture::admin;
    using DocumentoFixture::inicial;
    using DocumentoFixture::atualiza;
    using DocumentoFixture::atualizaItens;
    using DocumentoFixture::configuracao;
    using DocumentoFixture::escreveAberta;
    using DocumentoFixture::requisicao;
    using DocumentoFixture::fx;
};

TEST_P(DocumentoCasoTest, PrintsWhatTheOrderSays)
{
    const Caso& caso = GetParam();
    const auto key = ordemExemplo(caso.ordem());
    caso.prepara(*this, key);
    const QStringList pages = produz(key);
    // A fatal check, since pages[0] is read next and would be out of range for an empty document.
    ASSERT_EQ(pages.size(), 1);
    const QString page = simplified(pages[0]);
    for (const char* texto : caso.mostra)
        EXPECT_TRUE(page.contains(QString::fromUtf8(texto))) << "missing \"" << texto << "\" in\n" << page.toStdString();
    for (const char* texto : caso.naoMostra)
        EXPECT_FALSE(page.contains(QString::fromUtf8(texto))) << "unexpected \"" << texto << "\" in\n" << page.toStdString();
}

// For the cases that print the stored order as it is; prepara is called without a test for
// emptiness, and an empty std::function would throw.
void nada(DocumentoCasoTest&, const erpdb::testing::OrderKey&) {}

INSTANTIATE_TEST_SUITE_P(
    Casos, DocumentoCasoTest,
    ::testing::Values(
        Caso{"TotalOfTheSixTerms", nada,
             {"Sub Total: 1.000,00", "Frete: 30,00", "IPI: 50,00", "ST: 0,00", "Descontos: 20,00", "Acréscimos: 0,00",
              "Total: 1.060,00"},
             {}},
        // Regression: the order's IPI column, which the module never fills, printed as "IPI:".
        Caso{"IpiIsTheItemsIpiNotTheOrdersColumn",
             [](DocumentoCasoTest& t, const auto& k) { t.atualiza(k, QStringLiteral("IPI = 0")); },
             {"IPI: 50,00", "Total: 1.060,00"}, {"IPI: 0,00"}},
        // Regression: a missing term used to leave the total empty beside its installments.
        Caso{"NullTermCountsAsZero",
             [](DocumentoCasoTest& t, const auto& k) { t.atualiza(k, QStringLiteral("VALOR_ACRESCIMOS = NULL")); },
             {"Acréscimos: 0,00", "Total: 1.060,00", "Sub Total: 1.000,00"}, {}},
        // An amount discount prints the amount typed in; what the payment condition's discount
        // took off from what remained ((1.050,00 - 20,00) x 10 %) has its line (the label on two),
        // and the block adds up to the order's total.
        Caso{"AmountDiscountPrintsTheAmountTypedIn",
             [](DocumentoCasoTest& t, const auto& k) {
                 // The stored total follows from the same terms: 1.050,00 - 20,00 - 103,00 + 30,00
                 // of freight = 957,00. The unwanted 123,00 is both discounts added together.
                 t.escreveAberta(k, QStringLiteral("TIPO_DESCONTO = 'V', DESCONTO = 20, DESCONTO2 = 10, VALOR_TOTAL = 957"));
             },
             {"Descontos: 20,00", "Desconto Prazo\nPagamento: 103,00", "Total: 957,00"}, {"Descontos: 123,00"}},
        // Regression: the discount printed 0,00, read from an amount nothing kept.
        Caso{"DiscountAsPercentagePrintsItsValue",
             [](DocumentoCasoTest& t, const auto& k) {
                 // Here 20 is a rate: 20 % of 1.050,00 is 210,00, and 1.050,00 - 210,00 + 30,00 of
                 // freight gives 870,00. Printing "20,00" would show the rate as if it were money.
                 t.escreveAberta(k, QStringLiteral("TIPO_DESCONTO = 'P', DESCONTO = 20, VALOR_TOTAL = 870"));
             },
             {"Descontos: 210,00", "Total: 870,00"}, {"Descontos: 20,00", "Desconto Prazo"}},
        Caso{"AmountDiscountAloneHasNoConditionLine", nada, {"Descontos: 20,00"}, {"Desconto Prazo"}},
        Caso{"DeliveryTermCountsFromTheEmission",
             [](DocumentoCasoTest& t, const auto&) {
                 // Whatever the current date: the server's clock a week later changes nothing.
                 t.fx.pinClock(TDateTime::fromParts(2025, 3, 22, 9, 0, 0));
             },
             {"Prazo de Entrega: 20 Dia(s)"}, {},
             [] { return OrderRow{.emissao = TDateTime::fromParts(2025, 3, 15), .previsaoEntrega = TDateTime::fromParts(2025, 4, 4)}; }},
        Caso{"RequisitionsPrintOutsideCountry5860",
             [](DocumentoCasoTest& t, const auto& k) {
                 t.configuracao(1058);
                 t.requisicao(k, 0, 77, QStringLiteral("urgente para a manutenção"));
             },
             {"Solicitação: 2025 / 77", "Quantidade: 4,00", "Solicitante:", "Observação: urgente para a manutenção",
              "Empenho:"},
             {"Conta Contábil:"}},
        Caso{"RequisitionsPrintWithoutConfiguration",
             [](DocumentoCasoTest& t, const auto& k) { t.requisicao(k, 0, 78); },
             {"Solicitação: 2025 / 78", "Empenho:"}, {}},
        Caso{"UnifiedChartNamesTheAccount",
             [](DocumentoCasoTest& t, const auto& k) {
                 // The last argument is what the simpler calls leave out; with it at 1 the block
                 // shows "Conta Contábil:" where the other requisition cases show "Empenho:".
                 t.configuracao(1058, QStringLiteral("99.999.999/9999-99;0;"), 1);
                 t.requisicao(k, 0, 79);
             },
             {"Conta Contábil:"}, {"Empenho:"}},
        Caso{"NoRequisitionBlockInCountry5860",
             [](DocumentoCasoTest& t, const auto& k) {
                 // The requisition is stored just as in the case that prints it, so its absence
                 // from the page is due to the country and not to missing data.
                 t.configuracao(5860);
                 t.requisicao(k, 0, 77, QStringLiteral("urgente"));
             },
             {}, {"Solicitação:", "Solicitante:", "urgente"}},
        Caso{"GuaraniTotalLabel",
             [](DocumentoCasoTest& t, const auto& k) {
                 // The label is not the stored symbol: "Gs" prints as "GS", and "US$" in the next
                 // case as "USD". The amount stays 1.060,00, so changing the currency converts
                 // nothing.
                 t.fx.currency(3, QStringLiteral("GUARANI"), QStringLiteral("Gs"));
                 t.atualiza(k, QStringLiteral("CODIGO_INDICE = 3"));
             },
             {"Total GS: 1.060,00", "Moeda: GUARANI"}, {"Total: 1.060,00"}},
        Caso{"DollarTotalLabel",
             [](DocumentoCasoTest& t, const auto& k) {
                 t.fx.currency(2, QStringLiteral("DOLAR"), QStringLiteral("US$"));
                 t.atualiza(k, QStringLiteral("CODIGO_INDICE = 2"));
             },
             {"Total USD: 1.060,00"}, {}},
        Caso{"QuantitySumWhenEveryItemIsInKg",
             [](DocumentoCasoTest& t, const auto& k) {
                 // The sum is 2,5 + 3 = 5,5. The second price, 166.6666666, is chosen so that
                 // three units round to 500,00 and the items still add up to the example's
                 // 1.000,00.
                 t.atualizaItens(k, QStringLiteral("CODIGO_UNIDADE_MEDIDA = 'KG'"));
             },
             {"5,5 KG"}, {},
             [] { return OrderRow{.items = {{.quantidade = 2.5, .valorUnitario = 200}, {.quantidade = 3, .valorUnitario = 166.6666666}}}; }},
        Caso{"NoQuantitySumWithMixedUnits",
             [](DocumentoCasoTest& t, const auto& k) {
                 // Both items are set to KG first and then the second alone to UN, so exactly one
                 // unit differs and a sum of 5,5 would mix kilograms with pieces.
                 t.atualizaItens(k, QStringLiteral("CODIGO_UNIDADE_MEDIDA = 'KG'"));
                 t.inicial(QStringLiteral("UPDATE TAURA_MAT.ITEM_COMPRA SET CODIGO_UNIDADE_MEDIDA = 'UN' WHERE ID_ITEM_COMPRA = %1")
                               .arg(k.items.at(1)));
             },
             {}, {"5,5"},
             [] { return OrderRow{.items = {{.quantidade = 2.5, .valorUnitario = 200}, {.quantidade = 3, .valorUnitario = 166.6666666}}}; }}),
    [](const auto& info) { return std::string(info.param.nome); });

// An order's totals as the editor keeps them, built from its parts; the printed block must add
// up to the order's total to the cent.
struct Totais {
    const char* nome;
    std::vector<erpdb::testing::ItemRow> itens;
    double frete;
    // The type letters decide how the numbers are read: "V" is an amount and "P" a percentage,
    // chosen separately for the discount and the addition.
    orders::DescontosOrdem descontos;
    friend void PrintTo(const Totais& c, std::ostream* os) { *os << c.nome; }
};

class DocumentoTotaisTest : public DocumentoFixture, public ::testing::WithParamInterface<Totais> {
protected:
    // The figure printed after a label of the totals block ("Total:" is not "Sub Total:").
    static double figura(const QString& pagina, const QString& rotulo)
    {
        // The lookbehind skips a label preceded by "Sub ", so "Total:" cannot pick up the
        // subtotal. escape keeps characters of the label from acting as pattern signs.
        const QRegularExpression re(QStringLiteral("(?<!Sub )") + QRegularExpression::escape(rotulo) + QStringLiteral(" (-?[\\d.]+,\\d\\d)\\b"));
        const QRegularExpressionMatch m = re.match(pagina);
        EXPECT_TRUE(m.hasMatch()) << "no figure after \"" << rotulo.toStdString() << "\" in\n" << pagina.toStdString();
        return m.captured(1).remove(u'.').replace(u',', u'.').toDouble();
    }
};

// Regression: the discount and the addition printed 0,00 (amounts nothing but the demo kept),
// so that the block did not add up to the order's total.
TEST_P(DocumentoTotaisTest, TheBlockAddsUpToTheOrdersTotal)
{
    const Totais& caso = GetParam();
    const auto key = fx.order({.situation = Situation::Aprovado, .items = caso.itens});
    double subTotal = 0, ipi = 0, st = 0;
    for (const auto& i : caso.itens) {
        // Each item is rounded to the cent before it is added, as rounding only the sum could
        // differ by cents: 7 x 1234.5678 = 8641.9746 counts as 8641.97.
        subTotal += R2(i.quantidade * i.valorUnitario);
        ipi += i.valorIpi;
        st += i.valorIcmsSt;
    }
    // Discounts and additions are worked out on items, IPI and ST, without the freight. In the
    // first case that is 1.099,99 + 60,00 + 12,34 = 1.172,33, and the 30,00 of freight enters only
    // in the total.
    const double base = subTotal + ipi + st;
    const double desconto = orders::valorDesconto(base, caso.descontos);
    const double acrescimo = orders::valorAcrescimo(base, caso.descontos);
    const double total = R2(subTotal + caso.frete - desconto + acrescimo + ipi + st);
    // As a client writes an order: its terms and the total it computed; the amounts are the
    // database's.
    escreveAberta(key, QStringLiteral("FRETE = %1, TIPO_DESCONTO = '%2', DESCONTO = %3, DESCONTO2 = %4, "
                                      "TIPO_ACRESCIMO = '%5', ACRESCIMOS = %6, VALOR_TOTAL = %7, IPI = 0")
                           .arg(caso.frete, 0, 'f', 2)
                           .arg(caso.descontos.tipoDesconto)
                           .arg(caso.descontos.desconto, 0, 'f', 4)
                           .arg(caso.descontos.desconto2, 0, 'f', 4)
                           .arg(caso.descontos.tipoAcrescimo)
                           .arg(caso.descontos.acrescimos, 0, 'f', 4)
                           .arg(total, 0, 'f', 2));

    // The label "Desconto Prazo Pagamento:" is printed on two lines; with the breaks turned into
    // spaces it can be found as one text.
    const QString p = simplified(produz(key).value(0)).replace(u'\n', u' ');
    const bool valor = caso.descontos.tipoDesconto == QLatin1String("V");
    // The line is printed only when the payment condition took something off an amount discount.
    // Its absence counts as 0 here, because figura would report a missing label as a failure.
    const double condicao = p.contains(QStringLiteral("Desconto Prazo Pagamento:"))
                                ? figura(p, QStringLiteral("Desconto Prazo Pagamento:"))
                                : 0.0;
    const double impresso = figura(p, QStringLiteral("Sub Total:")) + figura(p, QStringLiteral("Frete:"))
                            + figura(p, QStringLiteral("IPI:")) + figura(p, QStringLiteral("ST:"))
                            - figura(p, QStringLiteral("Descontos:")) - condicao + figura(p, QStringLiteral("Acréscimos:"));
    // Adding parsed decimals leaves tiny binary remainders, so the sum is rounded to the cent
    // before the exact comparison.
    EXPECT_EQ(R2(impresso), figura(p, QStringLiteral("Total:")));
    EXPECT_EQ(figura(p, QStringLiteral("Total:")), total) << "the order's own total";
    EXPECT_EQ(figura(p, QStringLiteral("IPI:")), R2(ipi)) << "the items' IPI";
    // With "V" the condition's part has its own line, so this one shows just the amount typed in.
    // With "P" there is no such line and this figure holds the whole discount, desconto2 included.
    EXPECT_EQ(figura(p, QStringLiteral("Descontos:")), valor ? R2(caso.descontos.desconto) : desconto)
        << "the amount typed in, or what the total took off";
    EXPECT_EQ(figura(p, QStringLiteral("Acréscimos:")), R2(acrescimo));
}

// The cases combine amounts and percentages for discount and addition, with and without a second
// discount. The last one reaches figures with two thousands separators, such as 12.193.338,11,
// where a cent is easily lost.
INSTANTIATE_TEST_SUITE_P(
    Casos, DocumentoTotaisTest,
    ::testing::Values(
        Totais{"IpiFreightBothDiscountsAndAnAddition",
               {{.quantidade = 10, .valorUnitario = 100, .valorIpi = 50, .valorIcmsSt = 12.34},
                {.quantidade = 3, .valorUnitario = 33.33, .valorIpi = 10, .valorIcmsSt = 0}},
               30,
               {.desconto = 20, .tipoDesconto = QStringLiteral("V"), .desconto2 = 5, .acrescimos = 2,
                .tipoAcrescimo = QStringLiteral("P")}},
        Totais{"PercentageDiscountsAndAnAmountAddition",
               {{.quantidade = 7, .valorUnitario = 1234.5678, .valorIpi = 864.20, .valorIcmsSt = 99.99}},
               15.5,
               {.desconto = 3.5, .tipoDesconto = QStringLiteral("P"), .desconto2 = 2, .acrescimos = 41.07,
                .tipoAcrescimo = QStringLiteral("V")}},
        Totais{"PercentDiscountAndPercentAddition",
               {{.quantidade = 4, .valorUnitario = 250.25, .valorIpi = 20.02}}, 0,
               {.desconto = 12.5, .tipoDesconto = QStringLiteral("P"), .acrescimos = 3, .tipoAcrescimo = QStringLiteral("P")}},
        Totais{"AmountDiscountAndAmountAddition",
               {{.quantidade = 2, .valorUnitario = 75.5, .valorIcmsSt = 3.1}}, 12,
               {.desconto = 15.75, .tipoDesconto = QStringLiteral("V"), .acrescimos = 8.4, .tipoAcrescimo = QStringLiteral("V")}},
        Totais{"LargeFigures",
               {{.quantidade = 1234.5678, .valorUnitario = 9876.54, .valorIpi = 12193338.11, .valorIcmsSt = 123456.78}},
               2500,
               {.desconto = 1000, .tipoDesconto = QStringLiteral("V"), .acrescimos = 0.5, .tipoAcrescimo = QStringLiteral("P")}}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace erp::test
