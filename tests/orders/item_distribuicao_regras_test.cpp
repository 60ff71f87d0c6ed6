// The distribution rules that need no window: the remaining-amount check in cents with halves to
// even, the comparison of the stored sum with the item total, the account modes.
#include "orders/details/item_distribuicao_regras.h"

#include <gtest/gtest.h>

namespace orders::distribuicao {
namespace {

struct RestanteCase {
    const char* name;
    double valor;
    double valorAntigo;
    double aDistribuir;
    bool refused;
};

class RemainingAmountTest : public ::testing::TestWithParam<RestanteCase> {};

TEST_P(RemainingAmountTest, IncreaseAgainstWhatRemains)
{
    const RestanteCase& c = GetParam();
    EXPECT_EQ(ultrapassaRestante(c.valor, c.valorAntigo, c.aDistribuir), c.refused)
        << c.valor << " - " << c.valorAntigo << " against " << c.aDistribuir;
}

// Item total 100 with 70 stored: 30 remain.
const RestanteCase kRestantes[] = {
    {"NewRowOfTheRemainder", 30, 0, 30, false},
    {"NewRowOneCentOver", 30.01, 0, 30, true},
    {"StoredRowRaisedToTheTotal", 100, 70, 30, false},
    {"StoredRowRaisedOneCentOver", 100.01, 70, 30, true},
    {"StoredRowLowered", 10, 70, 30, false},
    // Binary noise of a remainder computed from sums is no cent.
    {"RemainderWithBinaryNoise", 0.3, 0, 0.1 + 0.2, false},
    {"NothingRemains", 0.01, 0, 0, true},
    // Half a cent goes to the even cent: 0.125 counts 0.12 (away from zero it would be 0.13).
    {"HalfCentIncreaseGoesToTheEvenCent", 0.125, 0, 0.12, false},
    {"HalfCentIncreaseGoesUpToTheEvenCent", 0.135, 0, 0.13, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, RemainingAmountTest, ::testing::ValuesIn(kRestantes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CentsHalfEvenTest, HalvesGoToTheEvenCent)
{
    EXPECT_DOUBLE_EQ(C(0.125), 0.12);
    EXPECT_DOUBLE_EQ(C(0.375), 0.38);
    EXPECT_DOUBLE_EQ(C(2.5), 2.5);
    EXPECT_DOUBLE_EQ(C(-0.125), -0.12);
    EXPECT_DOUBLE_EQ(C(30.01 - 0), 30.01);
}

TEST(DivergenceTest, ACentDivergesBinaryNoiseDoesNot)
{
    EXPECT_FALSE(somaDivergente(100, 100));
    EXPECT_FALSE(somaDivergente(33.33 + 33.33 + 33.34, 100));
    EXPECT_TRUE(somaDivergente(99.99, 100));
    EXPECT_TRUE(somaDivergente(100.01, 100));
    EXPECT_TRUE(somaDivergente(0.03, 0.04));  // amounts below ten cents compare by their cents too
}

TEST(DivergenceTest, MessageShowsBothValues)
{
    EXPECT_EQ(mensagemDivergencia(1234.5, QStringLiteral("1.234,49")),
              QStringLiteral("Valor da distribuição divergente!\nValor do Item: 1.234,50 , Valor distribuido: 1.234,49"));
}

TEST(AccountModeTest, ByApplicationAndChart)
{
    EXPECT_EQ(modoConta(QStringLiteral("A"), 0), ModoConta::Material);
    EXPECT_EQ(modoConta(QStringLiteral("A"), 1), ModoConta::Material);
    EXPECT_EQ(modoConta(QStringLiteral("E"), 1), ModoConta::Unificado);
    EXPECT_EQ(modoConta(QStringLiteral("E"), 0), ModoConta::Funcionario);
}

TEST(CostObjectRuleTest, FixedFreeOrNone)
{
    EXPECT_EQ(objetoCustoDaConta(1, 1), ObjetoCustoDaConta::Fixo);
    EXPECT_EQ(objetoCustoDaConta(1, 0), ObjetoCustoDaConta::Livre);
    EXPECT_EQ(objetoCustoDaConta(1, 3), ObjetoCustoDaConta::Livre);
    EXPECT_EQ(objetoCustoDaConta(0, 1), ObjetoCustoDaConta::Nenhum);
    EXPECT_EQ(objetoCustoDaConta(0, 0), ObjetoCustoDaConta::Nenhum);
}

}  // namespace
}  // namespace orders::distribuicao
