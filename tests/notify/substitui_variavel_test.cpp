#include "notify/substitui_variavel.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> tags;  // variavel, valor, in list order
    const char* texto;
    const char* esperado;
};

class SubstituiVariaveisTest : public ::testing::TestWithParam<Case> {};

TEST_P(SubstituiVariaveisTest, ReplacesInListOrder)
{
    const Case& c = GetParam();
    TEntidade entidade;
    for (const auto& [variavel, valor] : c.tags)
        entidade.adicionarTag(erp::Variant(variavel), erp::Variant(valor));
    EXPECT_EQ(notify::substituiVariaveis(entidade.ListaTags.get(), QString::fromUtf8(c.texto)),
              QString::fromUtf8(c.esperado))
        << c.texto;
}

const Case kCases[] = {
    {"EveryOccurrence",
     {{"<NUMERO_ORDEM_COMPRA>", "2025/57"}},
     "Ordem <NUMERO_ORDEM_COMPRA>; ref. <NUMERO_ORDEM_COMPRA>",
     "Ordem 2025/57; ref. 2025/57"},
    {"LowerCasePlaceholder",
     {{"<NUMERO_ORDEM_COMPRA>", "2025/57"}},
     "Ordem <numero_ordem_compra>",
     "Ordem 2025/57"},
    {"MixedCaseTag",
     {{"<Nome_Comprador>", "Ana"}},
     "Comprador: <NOME_COMPRADOR>",
     "Comprador: Ana"},
    {"AccentedLetterCase",
     {{"<RAZÃO_SOCIAL>", "Ação Ltda"}},
     "De <razão_social> e <Razão_Social>",
     "De Ação Ltda e Ação Ltda"},
    {"ValueHoldingLaterVariableIsReplaced",
     {{"<A>", "fornecedor <B>"}, {"<B>", "Ferragens Sul"}},
     "Para <A>.",
     "Para fornecedor Ferragens Sul."},
    {"ValueHoldingEarlierVariableStays",
     {{"<B>", "Ferragens Sul"}, {"<A>", "fornecedor <B>"}},
     "Para <A>.",
     "Para fornecedor <B>."},
    {"PlaceholderWithoutTagStays",
     {{"<A>", "x"}},
     "<A> e <SEM_TAG>",
     "x e <SEM_TAG>"},
    {"ValueHoldingItsOwnVariable",
     {{"<A>", "[<A>]"}},
     "<A><A>",
     "[<A>][<A>]"},
    {"EmptyValueRemovesPlaceholder",
     {{"<LISTA_ANEXO>", ""}},
     "Anexos: <LISTA_ANEXO>.",
     "Anexos: ."},
    {"EmptyVariableReplacesNothing",
     {{"", "x"}},
     "abc",
     "abc"},
};

INSTANTIATE_TEST_SUITE_P(Tags, SubstituiVariaveisTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SubstituiVariaveis, WithoutTagListGivesTheTextBack)
{
    TEntidade entidade;  // no adicionarTag yet: no list
    ASSERT_EQ(entidade.ListaTags, nullptr);
    EXPECT_EQ(notify::substituiVariaveis(entidade.ListaTags.get(), QStringLiteral("<A>")),
              QStringLiteral("<A>"));
}

TEST(SubstituiVariaveis, NumberValuesInTheModuleFormat)
{
    TEntidade entidade;
    entidade.adicionarTag(erp::Variant("<TOTAL>"), erp::Variant(1234.5));
    entidade.adicionarTag(erp::Variant("<ITENS>"), erp::Variant(std::int32_t{3}));
    EXPECT_EQ(notify::substituiVariaveis(entidade.ListaTags.get(), QStringLiteral("<ITENS> itens, <TOTAL>")),
              QStringLiteral("3 itens, 1234,5"));
}

}  // namespace
