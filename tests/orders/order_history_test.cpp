// How the history tab words a recorded change: the database keeps the column's name and its
// values in a text of its own ("VALOR_UNITARIO", "624.4001"); the tab used to show them so. The
// buyer reads the caption the windows give the column and the value as they show it.
#include "orders/model/order_history.h"

#include <gtest/gtest.h>

namespace orders {
namespace {

// The recorded text uses a decimal point and full date-times; titulo and mostrado hold the caption
// and the text in the windows' Brazilian format.
struct HistoricoCase {
    const char* name;
    const char* tabela;
    const char* campo;
    const char* gravado;  // as the history keeps it
    const char* titulo;
    const char* mostrado;
};

// googletest finds this overload through the type's namespace, so it must stay beside the struct.
// Failures then print the case name instead of the struct's raw bytes.
void PrintTo(const HistoricoCase& c, std::ostream* os)
{
    *os << c.name;
}

class HistoricoTest : public ::testing::TestWithParam<HistoricoCase> {};

// Caption and value are both looked up by table and column together, since the recorded text alone
// does not tell an amount from a code or a quantity.
TEST_P(HistoricoTest, ColumnByItsCaptionValueAsTheWindowsShowIt)
{
    const HistoricoCase& c = GetParam();
    const QString tabela = QString::fromLatin1(c.tabela);
    const QString campo = QString::fromLatin1(c.campo);
    EXPECT_EQ(tituloCampoHistorico(tabela, campo), QString::fromUtf8(c.titulo));
    EXPECT_EQ(valorHistorico(tabela, campo, QString::fromUtf8(c.gravado)), QString::fromUtf8(c.mostrado));
}

// The column decides the format: 700.5 becomes 700,5000 as a unit value, 1234.5 becomes 1.234,50
// as freight, and supplier 1234 gets no separator. Midnight is dropped from date columns, but
// DATA_ENVIO keeps its time. Whatever cannot be converted comes back unchanged: "abc" in an
// amount, an empty value (not 0,00), and an unknown column, which also serves as its own caption.
const HistoricoCase kHistorico[] = {
    {"UnitValueKeepsItsFourDecimals", "ITEM_COMPRA", "VALOR_UNITARIO", "624.4001", "Valor Unitário", "624,4001"},
    {"UnitValueGetsItsFourDecimals", "ITEM_COMPRA", "VALOR_UNITARIO", "700.5", "Valor Unitário", "700,5000"},
    {"AmountWithThousands", "ORDEM_COMPRA", "FRETE", "1234.5", "Valor Frete", "1.234,50"},
    {"NegativeAmount", "ITEM_COMPRA", "DESCONTO_VALOR", "-12.5", "Desconto", "-12,50"},
    {"IpiPercentageAsTheItemsGrid", "ITEM_COMPRA", "PERCENTUAL_IPI", "7.5", "% IPI", "7,50"},
    {"QuantityAsAnEditShowsIt", "ITEM_COMPRA", "QUANTIDADE", "2.5", "Quantidade", "2,5"},
    {"CodeWithoutDecimals", "ORDEM_COMPRA", "CODIGO_FORNECEDOR", "1234", "Fornecedor", "1234"},
    {"DateOfADateBox", "ORDEM_COMPRA", "PREVISAO_ENTREGA", "25/03/2025 00:00:00", "Previsão de Entrega", "25/03/2025"},
    {"InstallmentDate", "PAGAMENTO_ORDEM", "DATA_VENCIMENTO", "05/04/2025 00:00:00", "Data Pagamento", "05/04/2025"},
    {"MomentKeepsItsTime", "ORDEM_COMPRA", "DATA_ENVIO", "15/03/2025 10:30:00", "Data do Envio", "15/03/2025 10:30:00"},
    {"FreightByItsChoice", "ORDEM_COMPRA", "TIPO_FRETE", "F", "Frete por Conta", "Destinatário"},
    {"DiscountTypeByItsSign", "ORDEM_COMPRA", "TIPO_DESCONTO", "V", "Tipo do Desconto", "$"},
    {"ApplicationByItsChoice", "ITEM_COMPRA", "TIPO_APLICACAO", "A", "Aplicação", "Aplicação Direta"},
    {"DistributionAmount", "ITEM_COMPRA_CUSTO", "VALOR", "99.9", "Valor", "99,90"},
    {"TextAsWritten", "ORDEM_COMPRA", "OBSERVACAO", "3.5 kg", "Justificativa", "3.5 kg"},
    {"NoValue", "ORDEM_COMPRA", "FRETE", "", "Valor Frete", ""},
    {"NotANumberAsRecorded", "ORDEM_COMPRA", "FRETE", "abc", "Valor Frete", "abc"},
    {"UnknownColumnAsRecorded", "ORDEM_COMPRA", "COLUNA_NOVA", "1.5", "COLUNA_NOVA", "1.5"},
    {"SameNameInAnotherTable", "ITEM_COMPRA", "VALOR_TOTAL", "30", "Valor Total", "30,00"},
};

// The case name ends the test's name, so a single row can be run with a googletest filter.
INSTANTIATE_TEST_SUITE_P(Values, HistoricoTest, ::testing::ValuesIn(kHistorico),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orders
