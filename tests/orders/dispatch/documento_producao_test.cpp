// Producing the purchase order document: which orders it holds, how they fall into pages, and
// when they are marked as sent.
#include "documento_fixture.h"

#include "module/helpers.h"
#include "module/local_clock.h"
#include "platform/core/errors.h"
#include "platform/report/report_page.h"

#include <QDir>
#include <QFile>
#include <algorithm>

namespace erp::test {
namespace {

using erpdb::testing::OrderRow;
using erpdb::testing::Situation;

// Stores orders through the fixture, turns them into the purchase order document and checks three
// results: the text of the PDF's pages, the production kept in producao, and the sent mark in the
// database. Two steps are held apart: GeraOrdens lays out the pages and leaves the orders
// unmarked, and the mark appears only once the PDF has been written. Tests that call produz go
// through both and get back one text per page; those about a failed write or a stopped production
// call GeraOrdens themselves. The dates stored and printed are those of the server's clock.
class DocumentoTest : public DocumentoFixture {};

TEST_F(DocumentoTest, MarksTheOrderAsSentOnceThePdfIsWritten)
{
    const auto key = ordemExemplo();
    // The starting state is asserted first, so that the mark read at the end can only come from
    // producing. enviada gives "0" alone for an unsent order, and the mark followed by its date
    // for a sent one.
    ASSERT_EQ(enviada(key), QStringLiteral("0"));
    const QStringList pages = produz(key);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(simplified(pages[0]).contains(QStringLiteral("Ordem de Compra Nº %1/%2").arg(key.ano).arg(key.numero)));
    EXPECT_EQ(enviada(key), QStringLiteral("1 15/03/2025"));
}

TEST_F(DocumentoTest, AnOrderWithoutApprovedItemsProducesNothingAndStaysUnsent)
{
    // The only item has aprovado = 0, so nothing of this order is left to print. It must then be
    // absent at each stage: no page text, no entry in producao, no file on disk and no mark. An
    // empty PDF would fail here just as a mark would.
    const auto key = ordemExemplo(OrderRow{.items = {{.quantidade = 1, .aprovado = 0}}});
    EXPECT_TRUE(produz(key).isEmpty());
    EXPECT_TRUE(producao.ordens.empty());
    EXPECT_TRUE(producao.documento.pages.empty());
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(enviada(key), QStringLiteral("0"));
}

// Regression: a PDF that could not be written used to leave its orders marked as sent.
TEST_F(DocumentoTest, AFailedWriteMarksNothing)
{
    const auto key = ordemExemplo();
    // Called directly rather than through produz, so that the pages exist and only the writing can
    // fail. With an empty production, the missing mark checked at the end would prove nothing.
    producao = documento.GeraOrdens({{double(key.ano), double(key.numero)}});
    ASSERT_EQ(producao.ordens.size(), 1u);
    // The folders in this path are not created, so the file cannot be opened for writing.
    const QString semPasta = dir.filePath(QStringLiteral("não/existe/ORDEM_COMPRA.PDF"));
    EXPECT_THROW(documento.GravaPdf(producao, semPasta), Error);
    EXPECT_EQ(enviada(key), QStringLiteral("0"));
}

TEST_F(DocumentoTest, TwoOrdersGiveTwoGroupsOnTheirOwnPagesWithTheirOwnTotals)
{
    const auto a = ordemExemplo();
    // One item of 500,00 gives a total of 560,00, the same 60,00 above the items as the example's
    // 1.060,00 on 1.000,00. A total that ran on from the first order would show 1.620,00 on the
    // second page.
    const auto b = ordemExemplo(OrderRow{.items = {{.quantidade = 1, .valorUnitario = 500}}});
    const QStringList pages = produz({a, b});
    ASSERT_EQ(pages.size(), 2);
    const QString p1 = simplified(pages[0]);
    const QString p2 = simplified(pages[1]);
    EXPECT_TRUE(p1.contains(QStringLiteral("Ordem de Compra Nº %1/%2").arg(a.ano).arg(a.numero)));
    EXPECT_TRUE(p1.contains(QStringLiteral("Total: 1.060,00")));
    EXPECT_TRUE(p2.contains(QStringLiteral("Ordem de Compra Nº %1/%2").arg(b.ano).arg(b.numero)));
    EXPECT_TRUE(p2.contains(QStringLiteral("Total: 560,00")));
    EXPECT_FALSE(p2.contains(QStringLiteral("1.060,00")));
    for (const QString& p : {p1, p2})
        EXPECT_TRUE(p.contains(QStringLiteral("CORVANTI Software")));
    EXPECT_EQ(enviada(a), QStringLiteral("1 15/03/2025"));
    EXPECT_EQ(enviada(b), QStringLiteral("1 15/03/2025"));
}

// Regression: the page footer's "Emissão" came from the workstation's clock.
TEST_F(DocumentoTest, EmissionIsTheServersDateAndTime)
{
    fx.pinClock(TDateTime::fromParts(2025, 3, 15, 14, 35, 0));
    // The two clocks differ in year, month, day, hour and minute, so the printed one can be told
    // apart. The replacement is held in a named variable because an unnamed temporary would be
    // destroyed at the end of its own statement, before the document is produced.
    const ScopedLocalClock estacao([] { return TDateTime::fromParts(2031, 12, 24, 8, 5, 0); });
    // value(0) gives an empty string when there is no page, so an empty document fails the checks
    // below instead of reading past the end of the list.
    const QString p = simplified(produz(ordemExemplo()).value(0));
    EXPECT_TRUE(p.contains(QStringLiteral("Emissão 15/03/2025 14:35"))) << p.toStdString();
    EXPECT_FALSE(p.contains(QStringLiteral("24/12/2031"))) << p.toStdString();
}

TEST_F(DocumentoTest, OrdersOfTwoYearsGoIntoOneDocument)
{
    const auto a = ordemExemplo(OrderRow{.ano = 2024, .numero = 7});
    const auto b = ordemExemplo(OrderRow{.ano = 2025, .numero = 7});
    // Handed over with the later year first; the pages must still come out by year. Both orders
    // have number 7, so a lookup by number without the year would confuse them.
    const QStringList pages = produz({b, a});
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(simplified(pages[0]).contains(QStringLiteral("Ordem de Compra Nº 2024/7")));
    EXPECT_TRUE(simplified(pages[1]).contains(QStringLiteral("Ordem de Compra Nº 2025/7")));
}

// The sending's progress is asked before each order, in the document's order; a no ends the
// document with the orders before it, also when later years are left.
TEST_F(DocumentoTest, AStepSayingNoEndsTheDocumentBeforeItsOrder)
{
    auto doc = [](const OrderKey& k) { return orders::OrdemDocumento{double(k.ano), double(k.numero)}; };
    const auto a = ordemExemplo(OrderRow{.ano = 2024, .numero = 7});
    const auto b = ordemExemplo(OrderRow{.ano = 2025, .numero = 7});
    const auto c = ordemExemplo(OrderRow{.ano = 2025, .numero = 8});
    const std::vector<orders::OrdemDocumento> naOrdem = {doc(a), doc(b), doc(c)};
    // parada is how many orders get a yes before the no, from 0 (refused at once) to 3 (not
    // refused at all). With 1, 2024/7 gets a yes and 2025/7 a no: two orders asked about, one
    // produced, and 2025/8 not reached.
    for (std::size_t parada = 0; parada <= naOrdem.size(); ++parada) {
        SCOPED_TRACE(parada);
        std::vector<orders::OrdemDocumento> perguntadas;
        // Passed as c, a, b, so that questions asked in the caller's order would not match
        // naOrdem.
        producao = documento.GeraOrdens({doc(c), doc(a), doc(b)}, 1, [&](const orders::OrdemDocumento& o) {
            perguntadas.push_back(o);
            // The order is recorded before the answer, so the size already counts it: the first
            // question compares 1 with parada.
            return perguntadas.size() <= parada;
        });
        // Gives the first n orders of the expected sequence. The limit matters when parada is 3:
        // parada + 1 asks for 4 of 3 orders, and the iterator would pass the end.
        const auto ate = [&naOrdem](std::size_t n) {
            return std::vector<orders::OrdemDocumento>(naOrdem.begin(), naOrdem.begin() + std::ptrdiff_t(std::min(n, naOrdem.size())));
        };
        EXPECT_EQ(perguntadas, ate(parada + 1));
        EXPECT_EQ(producao.ordens, ate(parada));
        EXPECT_EQ(producao.documento.pages.size(), std::min(parada, naOrdem.size()));
    }
    for (const auto& k : {a, b, c})
        EXPECT_EQ(enviada(k), QStringLiteral("0")) << "producing marks nothing";
}

TEST_F(DocumentoTest, ALongItemListRepeatsTheOrderHeaderOnEachPage)
{
    // Sixty equal rows of 1 x 10,00 are too many for one page and add up to the 600,00 checked
    // below.
    std::vector<erpdb::testing::ItemRow> itens(60, erpdb::testing::ItemRow{.quantidade = 1, .valorUnitario = 10});
    const auto key = ordemExemplo(OrderRow{.items = itens});
    const QStringList pages = produz(key);
    ASSERT_GE(pages.size(), 2);
    const QString titulo = QStringLiteral("Ordem de Compra Nº %1/%2").arg(key.ano).arg(key.numero);
    for (const QString& page : pages) {
        const QString p = simplified(page);
        EXPECT_EQ(p.count(titulo), 1);
        // The column titles can come out of the PDF on more than one line, so line breaks become
        // spaces first. This is done on a copy because replace changes the string it is called on,
        // and p is const.
        EXPECT_TRUE(QString(p).replace(u'\n', u' ').contains(
            QStringLiteral("SEQ. QTDE UND COD. INTERNO MARCA PRODUTO VALOR UNITÁRIO IPI ST TOTAL")));
    }
    // The totals block closes the order, so it belongs on the last page and must not show on the
    // first.
    EXPECT_TRUE(simplified(pages.back()).contains(QStringLiteral("Sub Total: 600,00")));
    EXPECT_FALSE(simplified(pages.front()).contains(QStringLiteral("Sub Total:")));

    // On the page list: everything inside the margins, every page.
    const QRectF content = producao.documento.setup.contentMm().adjusted(-1e-6, -1e-6, 1e-6, 1e-6);
    for (const auto& page : producao.documento.pages)
        for (const auto& item : page.items)
            std::visit(
                [&](const auto& i) {
                    using T = std::decay_t<decltype(i)>;
                    // A Line has two end points where the other items have a rectangle; if
                    // constexpr keeps the branch that does not fit the type from being compiled.
                    if constexpr (std::is_same_v<T, report::Line>)
                        EXPECT_TRUE(content.contains(i.fromMm) && content.contains(i.toMm));
                    else
                        EXPECT_TRUE(content.contains(i.rectMm)) << i.rectMm.x() << "," << i.rectMm.y();
                },
                item);
}

TEST_F(DocumentoTest, ApprovalBlockWithoutConditions)
{
    // User and employee are tied by USERNAME, which lets the page print the employee's NOME
    // followed by the user name in brackets.
    fx.user({.name = QStringLiteral("APROVADOR")});
    fx.insert(QStringLiteral("TAURA_RH.FUNCIONARIO"), {{QStringLiteral("CODIGO_FUNCIONARIO"), std::int64_t(9)},
                                                        {QStringLiteral("NOME"), QStringLiteral("MARIA APROVADORA")},
                                                        {QStringLiteral("USERNAME"), QStringLiteral("APROVADOR")}});
    const auto key = ordemExemplo();
    // CHR(10) puts a line break inside the stored text. The page must show a space there:
    // simplified keeps line breaks, so the document itself has to join the two lines.
    atualiza(key, QStringLiteral("OBSERVACAO = 'entregar' || CHR(10) || 'pela manhã'"));
    fx.workflowAnswer(key.sequencial, QStringLiteral("A"));
    const QString p = simplified(produz(key).value(0));
    EXPECT_TRUE(p.contains(QStringLiteral("Observação: entregar pela manhã"))) << p.toStdString();
    EXPECT_TRUE(p.contains(QStringLiteral("Aprovado eletronicamente por: MARIA APROVADORA (APROVADOR) - 15/03/2025")))
        << p.toStdString();
    EXPECT_FALSE(p.contains(QStringLiteral("LER COM ATENÇÃO")));
}

TEST_F(DocumentoTest, GeneralConditionsWhenTheCompanyPrintsThem)
{
    fx.insert(QStringLiteral("TAURA_MAT.CONDICOES_COMPRA"), {{QStringLiteral("CODIGO_EMPRESA"), std::int64_t(1)},
                                                             {QStringLiteral("CODIGO_CONDICAO"), std::int64_t(3)},
                                                             {QStringLiteral("DESCRICAO"), QStringLiteral("NOTA FISCAL COM O NÚMERO DA ORDEM")}});
    // With this row's IMPRIME at 1 the page carries the general conditions and "Gerente" instead
    // of the electronic approval line, the reverse of the test above, which inserts no such row.
    fx.insert(QStringLiteral("TAURA_MAT.ALCADA"), {{QStringLiteral("SEQUENCIAL_ALCADA"), std::int64_t(90)},
                                                   {QStringLiteral("CODIGO_EMPRESA"), std::int64_t(1)},
                                                   {QStringLiteral("VALOR_LIMITE"), 1000.0},
                                                   {QStringLiteral("IMPRIME"), std::int64_t(1)}});
    const QString p = simplified(produz(ordemExemplo()).value(0));
    EXPECT_TRUE(p.contains(QStringLiteral("LER COM ATENÇÃO AS CONDIÇÕES GERAIS DE FORNECIMENTO")));
    EXPECT_TRUE(p.contains(QStringLiteral("3 - NOTA FISCAL COM O NÚMERO DA ORDEM")));
    EXPECT_TRUE(p.contains(QStringLiteral("Gerente")));
    EXPECT_FALSE(p.contains(QStringLiteral("Aprovado eletronicamente por:")));
}

TEST_F(DocumentoTest, InstallmentHeadingsFollowTheCompanyParameters)
{
    fx.insert(QStringLiteral("TAURA_MAT.PARAMETRO_MATERIAIS"), {{QStringLiteral("ID_PARAMETRO_MATERIAIS"), std::int64_t(1)},
                                                                {QStringLiteral("CODIGO_EMPRESA"), std::int64_t(1)},
                                                                {QStringLiteral("IMPRIME_PRAZO_PGTO_OC"), QStringLiteral("N")},
                                                                {QStringLiteral("FORMATO_CONDICAO_PAGAMENTO"), std::int64_t(1)}});
    const auto key = ordemExemplo(OrderRow{.installments = {{.valor = 1060, .vencimento = TDateTime::fromParts(2025, 4, 14)}}});
    // List 1 is emptied before the order's number goes in, so that no earlier value stays beside
    // it. The headings are read only after Abre and then AjustaCabecalhoParcelas have run.
    LimpaClausulaIn(1);
    InsereClausulaIn(1, Variant(double(key.numero)));
    documento.Abre(1, key.numero, key.ano);
    documento.AjustaCabecalhoParcelas();
    EXPECT_EQ(documento.tituloParcela1(), QStringLiteral("Forma Pagamento"));
    EXPECT_EQ(documento.tituloParcela2(), QStringLiteral("Valor"));
    const QString p = simplified(produz(key).value(0));
    EXPECT_TRUE(p.contains(QStringLiteral("Forma Pagamento Valor"))) << p.toStdString();
    EXPECT_TRUE(p.contains(QStringLiteral("30 DIAS 1.060,00"))) << p.toStdString();
}

// The first installment column by the company's IMPRIME_PRAZO_PGTO_OC: due dates only for "D";
// any other value, and a company without it, print the payment form's days.
struct ParcelasCaso {
    const char* name;
    // False leaves the company without a parameter row, and imprimePrazo is then not looked at;
    // true with a nullptr stores a row whose column is null.
    bool comParametro;
    const char* imprimePrazo;  // nullptr: the column is null
    const char* cabecalho;
    const char* linha;
};

class ParcelasTest : public DocumentoFixture, public ::testing::WithParamInterface<ParcelasCaso> {};

// Regression: a company without the parameter printed due dates under "Data Vencimento".
TEST_P(ParcelasTest, TheFirstColumnFollowsTheCompanysParameter)
{
    const ParcelasCaso& c = GetParam();
    if (c.comParametro)
        fx.insert(QStringLiteral("TAURA_MAT.PARAMETRO_MATERIAIS"),
                  {{QStringLiteral("ID_PARAMETRO_MATERIAIS"), std::int64_t(1)},
                   {QStringLiteral("CODIGO_EMPRESA"), std::int64_t(1)},
                   {QStringLiteral("IMPRIME_PRAZO_PGTO_OC"), c.imprimePrazo ? Variant(QString::fromLatin1(c.imprimePrazo)) : Variant()}});
    // The due date is 30 days after 15/03/2025, so "30" and "14/04/2025" describe the same
    // installment in the two layouts.
    const auto key = ordemExemplo(OrderRow{.installments = {{.valor = 1060, .vencimento = TDateTime::fromParts(2025, 4, 14)}}});
    const QString p = simplified(produz(key).value(0));
    EXPECT_TRUE(p.contains(QString::fromUtf8(c.cabecalho))) << p.toStdString();
    EXPECT_TRUE(p.contains(QString::fromUtf8(c.linha))) << p.toStdString();
}

// Heading and line are checked as a pair, so a due date under the days heading, or days under the
// date heading, fails. "P" stands in for the values other than "D".
const ParcelasCaso kParcelas[] = {
    {"NoParameterRow", false, nullptr, "Dias Vencimento Valor Parcela", "30 1.060,00"},
    {"NullParameter", true, nullptr, "Dias Vencimento Valor Parcela", "30 1.060,00"},
    {"DueDates", true, "D", "Data Vencimento Valor Parcela", "14/04/2025 1.060,00"},
    {"Days", true, "P", "Dias Vencimento Valor Parcela", "30 1.060,00"},
};

INSTANTIATE_TEST_SUITE_P(Parcelas, ParcelasTest, ::testing::ValuesIn(kParcelas),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace erp::test
