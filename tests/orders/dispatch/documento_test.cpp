// The purchase order document produced as a PDF from stored orders and read back as text, as
// the supplier reads it.
#include "documento_fixture.h"

#include "platform/core/errors.h"
#include "platform/report/report_page.h"

#include <QFile>
#include <QRegularExpression>
#include <functional>

namespace erp::test {
namespace {

using erpdb::testing::OrderRow;
using erpdb::testing::Situation;

class DocumentoCasoTest;

// One edge case: how it differs from the example order, and what its page shows or not.
struct Caso {
    const char* nome;
    std::function<void(DocumentoCasoTest&, const erpdb::testing::OrderKey&)> prepara;
    std::vector<const char*> mostra;
    std::vector<const char*> naoMostra;
    std::function<OrderRow()> ordem = [] { return OrderRow{}; };
    friend void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }
};

class DocumentoCasoTest : public DocumentoFixture, public ::testing::WithParamInterface<Caso> {
public:
    using DocumentoFixture::admin;
    using DocumentoFixture::atualiza;
    using DocumentoFixture::atualizaItens;
    using DocumentoFixture::configuracao;
    using DocumentoFixture::requisicao;
    using DocumentoFixture::fx;
};

TEST_P(DocumentoCasoTest, PrintsWhatTheOrderSays)
{
    const Caso& caso = GetParam();
    const auto key = ordemExemplo(caso.ordem());
    caso.prepara(*this, key);
    const QStringList pages = produz(key);
    ASSERT_EQ(pages.size(), 1);
    const QString page = simplified(pages[0]);
    for (const char* texto : caso.mostra)
        EXPECT_TRUE(page.contains(QString::fromUtf8(texto))) << "missing \"" << texto << "\" in\n" << page.toStdString();
    for (const char* texto : caso.naoMostra)
        EXPECT_FALSE(page.contains(QString::fromUtf8(texto))) << "unexpected \"" << texto << "\" in\n" << page.toStdString();
}

void nada(DocumentoCasoTest&, const erpdb::testing::OrderKey&) {}

INSTANTIATE_TEST_SUITE_P(
    Casos, DocumentoCasoTest,
    ::testing::Values(
        Caso{"TotalOfTheSixTerms", nada,
             {"Sub Total: 1.000,00", "Frete: 30,00", "IPI: 50,00", "ST: 0,00", "Descontos: 20,00", "Acréscimos: 0,00",
              "Total: 1.060,00"},
             {}},
        Caso{"NullTermLeavesTheTotalEmpty",
             [](DocumentoCasoTest& t, const auto& k) { t.atualiza(k, QStringLiteral("VALOR_ACRESCIMOS = NULL")); },
             {"Total:", "Sub Total: 1.000,00"}, {"1.060,00", "Acréscimos: 0,00"}},
        Caso{"DiscountAsValuePrintsTheDiscount",
             [](DocumentoCasoTest& t, const auto& k) {
                 t.atualiza(k, QStringLiteral("TIPO_DESCONTO = 'V', DESCONTO = 20, VALOR_DESCONTOS = 7.5"));
             },
             {"Descontos: 20,00"}, {"Descontos: 7,50"}},
        Caso{"DiscountAsPercentagePrintsItsValue",
             [](DocumentoCasoTest& t, const auto& k) {
                 t.atualiza(k, QStringLiteral("TIPO_DESCONTO = 'P', DESCONTO = 20, VALOR_DESCONTOS = 7.5"));
             },
             {"Descontos: 7,50", "Total: 1.072,50"}, {"Descontos: 20,00"}},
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
                 t.configuracao(1058, QStringLiteral("99.999.999/9999-99;0;"), 1);
                 t.requisicao(k, 0, 79);
             },
             {"Conta Contábil:"}, {"Empenho:"}},
        Caso{"NoRequisitionBlockInCountry5860",
             [](DocumentoCasoTest& t, const auto& k) {
                 t.configuracao(5860);
                 t.requisicao(k, 0, 77, QStringLiteral("urgente"));
             },
             {}, {"Solicitação:", "Solicitante:", "urgente"}},
        Caso{"GuaraniTotalLabel",
             [](DocumentoCasoTest& t, const auto& k) {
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
                 t.atualizaItens(k, QStringLiteral("CODIGO_UNIDADE_MEDIDA = 'KG'"));
             },
             {"5,5 KG"}, {},
             [] { return OrderRow{.items = {{.quantidade = 2.5, .valorUnitario = 200}, {.quantidade = 3, .valorUnitario = 166.6666666}}}; }},
        Caso{"NoQuantitySumWithMixedUnits",
             [](DocumentoCasoTest& t, const auto& k) {
                 t.atualizaItens(k, QStringLiteral("CODIGO_UNIDADE_MEDIDA = 'KG'"));
                 t.admin(QStringLiteral("UPDATE TAURA_MAT.ITEM_COMPRA SET CODIGO_UNIDADE_MEDIDA = 'UN' WHERE ID_ITEM_COMPRA = %1")
                             .arg(k.items.at(1)));
             },
             {}, {"5,5"},
             [] { return OrderRow{.items = {{.quantidade = 2.5, .valorUnitario = 200}, {.quantidade = 3, .valorUnitario = 166.6666666}}}; }}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace erp::test
