// The order rules that need no window: document number, delivery term, tick and send checks.
#include "orders/model/order_rules.h"

#include <gtest/gtest.h>

namespace orders {
namespace {

using erp::TDateTime;

struct NumeroCase {
    const char* name;
    // Year and number come as doubles, so the text must show neither decimals nor an exponent:
    // 1234567 has to stay whole, where Qt's default six-digit conversion would give 1.23457e+06.
    double ano;
    double numero;
    const char* expected;
};

class NumeroOrdemTest : public ::testing::TestWithParam<NumeroCase> {};

TEST_P(NumeroOrdemTest, YearSlashNumberWithoutDecimals)
{
    EXPECT_EQ(numeroOrdem(GetParam().ano, GetParam().numero), QString::fromLatin1(GetParam().expected));
}

const NumeroCase kNumeroCases[] = {
    {"Order57Of2025", 2025, 57, "2025/57"},
    {"LargeSequenceValue", 2024, 1234567, "2024/1234567"},
    {"NumberReadAsFloat", 2025.0, 11.0, "2025/11"},
};

INSTANTIATE_TEST_SUITE_P(Values, NumeroOrdemTest, ::testing::ValuesIn(kNumeroCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct PrazoCase {
    const char* name;
    TDateTime agora;
    TDateTime previsao;
    // Full 24-hour periods between the two moments, cut and not rounded, whichever comes first.
    // From 15 March 10:00 to 25 March 00:00 is 9 days and 14 hours, so 9; back to 5 March 00:00 is
    // 10 days and 10 hours, so 10.
    int expected;
};

class PrazoEntregaTest : public ::testing::TestWithParam<PrazoCase> {};

TEST_P(PrazoEntregaTest, WholeDaysWithoutSign)
{
    EXPECT_EQ(prazoEntrega(GetParam().agora, GetParam().previsao), GetParam().expected);
}

// A time in mid-morning, not midnight, so that the hours can change the result. It must stay above
// kPrazoCases, which copies it while being initialized.
const TDateTime kAgora = TDateTime::fromParts(2025, 3, 15, 10, 0);
const PrazoCase kPrazoCases[] = {
    {"TenDaysAgoIsTenNotMinusTen", kAgora, TDateTime::fromParts(2025, 3, 5), 10},
    {"TenDaysAheadTruncatesTheHours", kAgora, TDateTime::fromParts(2025, 3, 25), 9},
    {"SameDayEarlierIsZero", kAgora, TDateTime::fromParts(2025, 3, 15), 0},
    {"ExactlyOneDayAhead", kAgora, TDateTime::fromParts(2025, 3, 16, 10, 0), 1},
    {"OneMillisecondShortOfADay", kAgora, TDateTime::fromParts(2025, 3, 16, 9, 59, 59, 999), 0},
};

INSTANTIATE_TEST_SUITE_P(Values, PrazoEntregaTest, ::testing::ValuesIn(kPrazoCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct SelecaoCase {
    const char* name;
    const char* situacao;
    // The expected delivery as a day count. Zero and negative values both mean that there is no
    // date: -3 is refused with the same message as 0.
    double previsao;
    bool itens;
    // The refusal message, or nullopt when the order may be ticked.
    std::optional<QString> expected;
};

class RecusaSelecaoTest : public ::testing::TestWithParam<SelecaoCase> {};

// The situation is the weakest of the tests: a missing date or missing items replaces its message.
// A "Reprovado" order without items therefore shows the items message, not the one about its
// situation.
TEST_P(RecusaSelecaoTest, LastFailingTestGivesTheMessage)
{
    const SelecaoCase& c = GetParam();
    const SelecaoOrdem ordem{QString::fromUtf8(c.situacao), c.previsao, c.itens};
    EXPECT_EQ(recusaSelecao(ordem), c.expected);
    // elegivel has to agree with recusaSelecao in each case: true exactly when there is no
    // message.
    EXPECT_EQ(elegivel(ordem), !c.expected.has_value());
}

const double kPrevisao = TDateTime::fromParts(2025, 3, 25).days;
// The shared message with its placeholder filled in. It is built before kSelecaoCases, which
// copies it.
const QString kSituacaoPendente = kMsgSituacaoNaoPermitida.arg(QStringLiteral("Pendente"));
const SelecaoCase kSelecaoCases[] = {
    {"ApprovedWithDateAndItems", "Aprovado", kPrevisao, true, std::nullopt},
    {"AwaitingReceiptWithDateAndItems", "Aguardando Recebimento", kPrevisao, true, std::nullopt},
    {"ApprovedWithoutItems", "Aprovado", kPrevisao, false, kMsgItensObrigatorios},
    {"ApprovedWithoutDate", "Aprovado", 0, true, kMsgPrevisaoObrigatoria},
    {"ApprovedWithNegativeDate", "Aprovado", -3, true, kMsgPrevisaoObrigatoria},
    {"PendingOtherwiseComplete", "Pendente", kPrevisao, true, kSituacaoPendente},
    {"SentForApproval", "Liberado Aprovação", kPrevisao, true,
     kMsgSituacaoNaoPermitida.arg(QStringLiteral("Liberado Aprovação"))},
    {"RejectedWithoutItemsShowsTheItemsMessage", "Reprovado", kPrevisao, false, kMsgItensObrigatorios},
    {"PendingWithoutDateShowsTheDateMessage", "Pendente", 0, true, kMsgPrevisaoObrigatoria},
};

INSTANTIATE_TEST_SUITE_P(Values, RecusaSelecaoTest, ::testing::ValuesIn(kSelecaoCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RecusaSelecao, SituationMessageNamesTheSituation)
{
    // The full text is written out here because the table above builds its expected messages from
    // the same constant as the code; a changed wording would pass there and fail here.
    EXPECT_EQ(recusaSelecao({QStringLiteral("Reprovado"), kPrevisao, true}),
              QStringLiteral("OPERAÇÃO NÃO PERMITIDA! Não é permitido selecionar uma Ordem de Compra com a situação "
                             "Reprovado. Por favor verifique!"));
}

struct EnvioCase {
    const char* name;
    // How many orders are ticked. The other fields describe the focused order, which is a separate
    // matter: with none ticked the send is refused even if the focused order is complete.
    int selecionadas;
    double previsao;
    bool itens;
    std::optional<QString> expected;
};

class RecusaEnvioTest : public ::testing::TestWithParam<EnvioCase> {};

// The precedence is the reverse of the selection's: the tick count is tested first, then the date,
// then the items. With one order ticked and neither date nor items, the date message is the one
// shown.
TEST_P(RecusaEnvioTest, FirstFailingTestGivesTheMessage)
{
    const EnvioCase& c = GetParam();
    // The focused order's situation does not matter to the send.
    EXPECT_EQ(recusaEnvio(c.selecionadas, {QStringLiteral("Pendente"), c.previsao, c.itens}), c.expected);
}

const EnvioCase kEnvioCases[] = {
    {"NothingTicked", 0, kPrevisao, true, kMsgSelecaoObrigatoria},
    {"NothingTickedAndFocusedIncomplete", 0, 0, false, kMsgSelecaoObrigatoria},
    {"FocusedWithoutDate", 1, 0, false, kMsgPrevisaoObrigatoria},
    {"FocusedWithoutItems", 2, kPrevisao, false, kMsgItensObrigatorios},
    {"Passes", 1, kPrevisao, true, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Values, RecusaEnvioTest, ::testing::ValuesIn(kEnvioCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orders
