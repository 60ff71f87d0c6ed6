// The order editor's rules that need no window: the close/reopen button per situation, the
// justification's length, the installments against the total, and the order's discount and
// addition.
#include "orders/model/order_editor_rules.h"
#include "orders/model/order_totals.h"

#include <gtest/gtest.h>

namespace orders {
namespace {

struct BotaoCase {
    const char* name;
    // Held as UTF-8 and decoded with fromUtf8, since situations such as "Liberado Aprovação" carry
    // accents that must match exactly.
    const char* situacao;
    const char* caption;
    bool enabled;
    // What permiteAlteracao answers for the button. An enabled button is not enough: "Aguardando
    // Recebimento" may be reopened but not edited, and of these cases just "Pendente", the one
    // that offers "&Fechar", allows changes.
    bool editavel;
};

class BotaoFecharReabrirTest : public ::testing::TestWithParam<BotaoCase> {};

TEST_P(BotaoFecharReabrirTest, CaptionEnabledAndEditable)
{
    const BotaoCase& c = GetParam();
    const BotaoFecharReabrir b = botaoFecharReabrir(QString::fromUtf8(c.situacao));
    EXPECT_EQ(b.caption, QString::fromUtf8(c.caption));
    EXPECT_EQ(b.enabled, c.enabled);
    EXPECT_EQ(permiteAlteracao(b), c.editavel);
}

// An empty situation falls in with Aprovado and Reprovado: "&Reabrir", disabled. The & that marks
// the shortcut letter is part of the compared caption.
const BotaoCase kBotoes[] = {
    {"Pendente", "Pendente", "&Fechar", true, true},
    {"LiberadoAprovacao", "Liberado Aprovação", "&Reabrir", true, false},
    {"AguardandoRecebimento", "Aguardando Recebimento", "&Reabrir", true, false},
    {"RecebimentoEmAtraso", "Recebimento em Atraso", "&Reabrir", true, false},
    {"Aprovado", "Aprovado", "&Reabrir", false, false},
    {"Reprovado", "Reprovado", "&Reabrir", false, false},
    {"Empty", "", "&Reabrir", false, false},
};

INSTANTIATE_TEST_SUITE_P(Situations, BotaoFecharReabrirTest, ::testing::ValuesIn(kBotoes),
                         [](const auto& info) { return std::string(info.param.name); });

struct JustificativaCase {
    const char* name;
    const char* texto;
    // Characters plus two for each line's break, the last line included even when no break follows
    // it. "abc\ndef" is (3+2)+(3+2) = 10, and the same with CR LF; an empty text is 0.
    int tamanho;
};

class TamanhoJustificativaTest : public ::testing::TestWithParam<JustificativaCase> {};

TEST_P(TamanhoJustificativaTest, EachLineCountsWithItsLineBreak)
{
    EXPECT_EQ(tamanhoJustificativa(QString::fromUtf8(GetParam().texto)), GetParam().tamanho);
}

// A blank line in the middle still costs its break: 5+2+5 = 12. "ção" is five bytes in UTF-8 but
// three characters, so 3+2 = 5; counting bytes would give 7.
const JustificativaCase kJustificativas[] = {
    {"Empty", "", 0},
    {"OneLineOfEight", "12345678", 10},
    {"OneLineOfSeven", "1234567", 9},
    {"TwoLinesOfThreeWithCrLf", "abc\r\ndef", 10},
    {"TwoLinesOfThreeWithLf", "abc\ndef", 10},
    {"TrailingBreakStartsNoLine", "abc\r\n", 5},
    {"OneEmptyLineBetween", "abc\r\n\r\ndef", 12},
    {"AccentsCountOnce", "ção", 5},
};

INSTANTIATE_TEST_SUITE_P(Texts, TamanhoJustificativaTest, ::testing::ValuesIn(kJustificativas),
                         [](const auto& info) { return std::string(info.param.name); });

struct ParcelasCase {
    const char* name;
    double parcelas;
    double total;
    // There is no tolerance once both sides are rounded: 1000.004 becomes 1000.00 and matches,
    // while 1000.005 becomes 1000.01 and does not.
    bool conferem;
};

class ParcelasConferemTest : public ::testing::TestWithParam<ParcelasCase> {};

TEST_P(ParcelasConferemTest, BothRoundedToTheCent)
{
    EXPECT_EQ(parcelasConferem(GetParam().parcelas, GetParam().total), GetParam().conferem);
}

// 0.125 is exact in binary, so it is a true tie and shows that halves go up to 0.13.
const ParcelasCase kParcelas[] = {
    {"ThousandPointZeroZeroFour", 1000.004, 1000.00, true},
    {"HalfACentRoundsUp", 1000.005, 1000.00, false},
    {"HalfACentBothWays", 0.125, 0.13, true},
    {"NoInstallmentsNoTotal", 0, 0, true},
    {"NoInstallments", 0, 100, false},
    {"OneCentApart", 99.99, 100, false},
};

INSTANTIATE_TEST_SUITE_P(Totals, ParcelasConferemTest, ::testing::ValuesIn(kParcelas),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MsgParcelasDivergentesTest, BothTotalsInTheMoneyFormat)
{
    // The installments' total comes first and the order's second; both get a thousands point, a
    // decimal comma and two decimals, so 1234.5 reads 1.234,50.
    EXPECT_EQ(msgParcelasDivergentes(1234.5, 1000),
              QStringLiteral("ATENÇÃO! O Valor Total das Parcelas das Condições Comerciais(R$ 1.234,50) está "
                             "divergente do Valor Total da Compra(R$ 1.000,00). Por favor verifique."));
}

struct TotaisCase {
    const char* name;
    double base;
    // In field order: desconto and its type, desconto2, acrescimos and its type. desconto2 has no
    // type of its own and is taken as a percentage.
    DescontosOrdem descontos;
    // Both discounts together. 10% of 1000 leaves 900, and 5% of that is 45, so 145. With 10 as an
    // amount, 990 is left and 5% of it is 49.5, so 59.5.
    double desconto;
    // Only a percentage is rounded: 2.5% of 999.99 is 24.99975, so 25, while an amount of 1.005
    // comes back unchanged. A zero base cancels a discount given as an amount, but not such an
    // addition.
    double acrescimo;
};

class OrderTotalsTest : public ::testing::TestWithParam<TotaisCase> {};

TEST_P(OrderTotalsTest, DiscountAndAdditionToTheCent)
{
    const TotaisCase& c = GetParam();
    EXPECT_DOUBLE_EQ(valorDesconto(c.base, c.descontos), c.desconto);
    EXPECT_DOUBLE_EQ(valorAcrescimo(c.base, c.descontos), c.acrescimo);
}

// These stay above kTotais, which copies them: objects in one source file are initialized in the
// order they are defined.
const QString P = QStringLiteral("P");
const QString V = QStringLiteral("V");

// Hand-computed: the payment condition's discount applies to what the commercial one leaves.
const TotaisCase kTotais[] = {
    {"TenPercent", 1000, {10, P, 0, 0, P}, 100, 0},
    {"TenAsAnAmount", 1000, {10, V, 0, 0, P}, 10, 0},
    {"TenPercentThenFiveOfTheRest", 1000, {10, P, 5, 0, P}, 145, 0},
    {"TenAmountThenFiveOfTheRest", 1000, {10, V, 5, 0, P}, 59.5, 0},
    {"OnlyThePaymentConditionsFive", 1000, {0, P, 5, 0, P}, 50, 0},
    {"AdditionPercentRounded", 999.99, {0, P, 0, 2.5, P}, 0, 25},
    {"AdditionAsAnAmountNotRounded", 999.99, {0, P, 0, 2.5, V}, 0, 2.5},
    {"AdditionAmountKeepsItsDecimals", 10, {0, P, 0, 1.005, V}, 0, 1.005},
    {"ZeroBaseGivesNoDiscount", 0, {10, V, 5, 3, P}, 0, 0},
    {"ZeroBaseKeepsTheAdditionAmount", 0, {0, P, 0, 3, V}, 0, 3},
    {"HalfACentAwayFromZero", 100.1, {5, P, 0, 0, P}, 5.01, 0},
    {"TrueHalfOfACent", 1.01, {50, P, 0, 0, P}, 0.51, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, OrderTotalsTest, ::testing::ValuesIn(kTotais),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orders
