/*
 * Runs substituiVariaveis and corpoHtml over tables of texts, without a database or a window. An
 * entity serves as holder of the tags: adicionarTag builds its list, which then goes to the
 * function with the text and a destination. The tables fix the order in which tags are applied,
 * the form a value takes in plain text, HTML or a header, and which texts count as HTML.
 */
#include "notify/substitui_variavel.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

struct Case {
    const char* name;
    // The order is part of the case: the same two tags swapped give a different result.
    std::vector<std::pair<const char*, const char*>> tags;  // variavel, valor, in list order
    const char* texto;
    const char* esperado;
    // Cases that leave this out are tested as plain text, where values go in unchanged.
    notify::Destino destino = notify::Destino::Texto;
};

class SubstituiVariaveisTest : public ::testing::TestWithParam<Case> {};

TEST_P(SubstituiVariaveisTest, ReplacesInListOrder)
{
    const Case& c = GetParam();
    TEntidade entidade;
    // The list is built in the order of the case, which is the order of replacement.
    for (const auto& [variavel, valor] : c.tags)
        entidade.adicionarTag(erp::Variant(variavel), erp::Variant(valor));
    EXPECT_EQ(notify::substituiVariaveis(entidade.ListaTags.get(), QString::fromUtf8(c.texto), c.destino),
              QString::fromUtf8(c.esperado))
        << c.texto;
}

// Each tag makes one pass over the text left by the tags before it. With <A> first, "Para <A>."
// becomes "Para fornecedor <B>." and the pass for <B> completes it; with <B> first that pass is
// over before <A> brings the placeholder in, so it stays. Text just inserted is not searched again
// in the same pass, so a value holding its own variable, "[<A>]", does not repeat without end. An
// empty variable is skipped, as an empty text would match at every position.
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
    // Escaped, a value in an HTML body holds no placeholder for a later tag to replace.
    {"HtmlValueHoldingLaterVariableStaysAsWritten",
     {{"<A>", "fornecedor <B>"}, {"<B>", "Ferragens Sul"}},
     "<p>Para <A>.</p>",
     "<p>Para fornecedor &lt;B&gt;.</p>",
     notify::Destino::Html},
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

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Tags, SubstituiVariaveisTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SubstituiVariaveis, WithoutTagListGivesTheTextBack)
{
    TEntidade entidade;  // no adicionarTag yet: no list
    // The list is created with the first tag, so the function has to accept a null pointer and
    // return the text as it is.
    ASSERT_EQ(entidade.ListaTags, nullptr);
    EXPECT_EQ(notify::substituiVariaveis(entidade.ListaTags.get(), QStringLiteral("<A>")),
              QStringLiteral("<A>"));
}

// Numbers are turned into text with a decimal comma and no thousands separator: 1234.5 gives
// "1234,5", and the integer 3 gives "3".
TEST(SubstituiVariaveis, NumberValuesInTheModuleFormat)
{
    TEntidade entidade;
    entidade.adicionarTag(erp::Variant("<TOTAL>"), erp::Variant(1234.5));
    entidade.adicionarTag(erp::Variant("<ITENS>"), erp::Variant(std::int32_t{3}));
    EXPECT_EQ(notify::substituiVariaveis(entidade.ListaTags.get(), QStringLiteral("<ITENS> itens, <TOTAL>")),
              QStringLiteral("3 itens, 1234,5"));
}

// A supplier's name as typed into the ERP, written into each destination of a notification.
struct DestinoCase {
    const char* name;
    notify::Destino destino;
    const char* texto;
    const char* valor;
    const char* esperado;
};

class DestinoTest : public ::testing::TestWithParam<DestinoCase> {};

// The same tag with different destinations: only the value's treatment changes, while the finding
// of the placeholder stays the same.
TEST_P(DestinoTest, WritesTheValueSafelyForWhereItGoes)
{
    const DestinoCase& c = GetParam();
    TEntidade entidade;
    entidade.adicionarTag(erp::Variant("<RAZAO_SOCIAL_FORNECEDOR>"), erp::Variant(QString::fromUtf8(c.valor)));
    EXPECT_EQ(notify::substituiVariaveis(entidade.ListaTags.get(), QString::fromUtf8(c.texto), c.destino),
              QString::fromUtf8(c.esperado));
}

using D = notify::Destino;
// In HTML the value's &, <, > and both quotes are escaped, while the template's own markup is
// kept. In a header a run of line breaks becomes one space, so "A\r\n\r\nB" gives "A B"; vertical
// tab, form feed and the Unicode separators count as breaks too. The template's own break is also
// replaced, so the rule covers the whole result and not just the value. A header is not escaped.
const DestinoCase kDestinos[] = {
    {"PlainBodyAsWritten", D::Texto, "Prezado <RAZAO_SOCIAL_FORNECEDOR>,", "A & B <Ltda>", "Prezado A & B <Ltda>,"},
    {"HtmlBodyEscaped", D::Html, "<p>Prezado <RAZAO_SOCIAL_FORNECEDOR>,</p>", "A & B <Ltda>",
     "<p>Prezado A &amp; B &lt;Ltda&gt;,</p>"},
    {"HtmlAttributeQuotes", D::Html, "<a title='<RAZAO_SOCIAL_FORNECEDOR>'>", "D'Ávila \"Sul\"",
     "<a title='D&#39;Ávila &quot;Sul&quot;'>"},
    {"HtmlScriptStaysText", D::Html, "<b><RAZAO_SOCIAL_FORNECEDOR></b>", "<script>x()</script>",
     "<b>&lt;script&gt;x()&lt;/script&gt;</b>"},
    {"HeaderLineFeed", D::Cabecalho, "OC de <RAZAO_SOCIAL_FORNECEDOR>", "A & B\nBcc: x@y.z", "OC de A & B Bcc: x@y.z"},
    {"HeaderCarriageReturnLineFeed", D::Cabecalho, "OC de <RAZAO_SOCIAL_FORNECEDOR>", "A\r\n\r\nB", "OC de A B"},
    {"HeaderUnicodeSeparators", D::Cabecalho, "<RAZAO_SOCIAL_FORNECEDOR>", "A\u2028B\u2029C\u0085D\vE\fF", "A B C D E F"},
    {"HeaderTemplateLineBreak", D::Cabecalho, "Ordem\n<RAZAO_SOCIAL_FORNECEDOR>", "A", "Ordem A"},
    {"HeaderNotEscaped", D::Cabecalho, "<RAZAO_SOCIAL_FORNECEDOR>", "A & B <Ltda>", "A & B <Ltda>"},
};

INSTANTIATE_TEST_SUITE_P(Destinos, DestinoTest, ::testing::ValuesIn(kDestinos),
                         [](const auto& info) { return std::string(info.param.name); });

struct CorpoCase {
    const char* name;
    const char* texto;
    bool html;
};

class CorpoHtmlTest : public ::testing::TestWithParam<CorpoCase> {};

// A placeholder has the same angle brackets as an element, so brackets alone must not make a text
// HTML.
TEST_P(CorpoHtmlTest, TellsHtmlFromPlaceholders)
{
    EXPECT_EQ(notify::corpoHtml(QString::fromUtf8(GetParam().texto)), GetParam().html);
}

// "a < b e c > d" has both brackets but no element. Upper case, attributes, a self-closed tag and
// a document type on its own are all recognised.
const CorpoCase kCorpos[] = {
    {"PlaceholdersOnly", "Prezado <RAZAO_SOCIAL_FORNECEDOR>, segue a ordem <NUMERO_ORDEM_COMPRA>.", false},
    {"PlainWithComparison", "Valor a < b e c > d", false},
    {"Paragraph", "<p>Prezado <RAZAO_SOCIAL_FORNECEDOR></p>", true},
    {"LineBreakTag", "Prezado<br/>fornecedor", true},
    {"UpperCaseDocument", "<HTML><BODY>x</BODY></HTML>", true},
    {"DocumentType", "<!DOCTYPE html>x", true},
    {"ElementWithAttributes", "<div style=\"color:red\">x</div>", true},
};

INSTANTIATE_TEST_SUITE_P(Corpos, CorpoHtmlTest, ::testing::ValuesIn(kCorpos),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
