// The purchase order document as it is drawn: every text element's rectangle holds its whole
// text at its font, nothing is drawn over the page footer, and what the supplier reads on paper
// is the whole figure or name. Orders with large figures, long names and many conditions.
#include "documento_fixture.h"

#include "orders/dispatch/ordem_compra_bandas.h"
#include "platform/core/number_format.h"
#include "platform/core/rounding.h"
#include "platform/report/report_fonts.h"

#include <QFile>
#include <functional>

namespace erp::test {
namespace {

using erpdb::testing::OrderKey;
using erpdb::testing::OrderRow;
using erpdb::testing::Situation;

// Declared ahead because each case's functions take the fixture by reference, while the fixture
// itself derives from WithParamInterface<Pagina> and needs Pagina complete.
class DocumentoPaginaTest;

// One order to draw. The test calls prepara first, to write the rows and return the order's key,
// then produces the document, and only then calls inteiros, which may therefore read the database
// for what it expects.
struct Pagina {
    const char* nome;
    std::function<OrderKey(DocumentoPaginaTest&)> prepara;
    // Texts the supplier must read whole (blanks and line ends aside), in the drawn texts.
    std::function<QStringList(DocumentoPaginaTest&, const OrderKey&)> inteiros;
    int paginasNoMinimo = 1;
    // googletest finds this by argument-dependent lookup and prints the case's name instead of the
    // raw bytes of the struct.
    friend void PrintTo(const Pagina& c, std::ostream* os) { *os << c.nome; }
};

// The cases' lambdas are not members of the fixture, so the protected helpers they call are made
// public here by using-declarations.
class DocumentoPaginaTest : public DocumentoFixture, public ::testing::WithParamInterface<Pagina> {
public:
    using DocumentoFixture::admin;
    using DocumentoFixture::atualiza;
    using DocumentoFixture::atualizaItens;
    using DocumentoFixture::committed;
    using DocumentoFixture::escreveAberta;
    using DocumentoFixture::fx;
    using DocumentoFixture::ordemExemplo;

    // n general conditions of company 1, printed by its approval level.
    void condicoes(int n)
    {
        // The level and condition codes are fixed, so a second call in the same test would insert
        // the same codes again.
        fx.insert(QStringLiteral("TAURA_MAT.ALCADA"), {{QStringLiteral("SEQUENCIAL_ALCADA"), std::int64_t(90)},
                                                       {QStringLiteral("CODIGO_EMPRESA"), std::int64_t(1)},
                                                       {QStringLiteral("VALOR_LIMITE"), 1000.0},
                                                       {QStringLiteral("IMPRIME"), std::int64_t(1)}});
        for (int i = 1; i <= n; ++i)
            fx.insert(QStringLiteral("TAURA_MAT.CONDICOES_COMPRA"),
                      {{QStringLiteral("CODIGO_EMPRESA"), std::int64_t(1)},
                       {QStringLiteral("CODIGO_CONDICAO"), std::int64_t(i)},
                       {QStringLiteral("DESCRICAO"), condicao(i)}});
    }
    // Used both for the stored row and for the expected text, so the two cannot drift apart.
    static QString condicao(int i)
    {
        // The number is padded to two digits: condition 7 reads "CONDIÇÃO 07: ...".
        return QStringLiteral("CONDIÇÃO %1: A NOTA FISCAL DEVE TRAZER O NÚMERO DESTA ORDEM DE COMPRA E A ENTREGA SEGUE O "
                              "HORÁRIO DO ALMOXARIFADO, DE SEGUNDA A SEXTA-FEIRA")
            .arg(i, 2, 10, QLatin1Char('0'));
    }
};

// A text wrapped over several runs loses its blanks at the breaks, so both sides of the comparison
// go through this. It takes a copy, which remove() changes; only spaces and line feeds go.
QString semBrancos(QString s)
{
    return s.remove(u' ').remove(u'\n');
}

// Checks the geometry on the document model in millimetres, not on the PDF; the PDF read back
// serves only to confirm the page count. The drawn texts are gathered along the way and searched
// at the end.
TEST_P(DocumentoPaginaTest, EveryTextIsDrawnWholeAndNothingOverThePageFooter)
{
    const Pagina& caso = GetParam();
    const OrderKey key = caso.prepara(*this);
    const QStringList paginas = produz(key);
    const report::Document& doc = producao.documento;
    ASSERT_GE(int(doc.pages.size()), caso.paginasNoMinimo);
    // produz returns an empty list when the PDF is not written, which fails here because the
    // document has at least one page by now.
    ASSERT_EQ(paginas.size(), qsizetype(doc.pages.size()));

    const double topoRodape = doc.setup.contentMm().bottom() - orders::documento::kAlturaRodapePagina;
    QString desenhado;
    for (std::size_t p = 0; p < doc.pages.size(); ++p) {
        for (const report::Item& item : doc.pages[p].items) {
            // Item is a variant: a line is given by two points, the other kinds by a rectangle.
            // normalized() puts top above bottom for a line drawn upwards, so the comparisons
            // below hold for it too.
            const QRectF r = std::visit(
                [](const auto& i) {
                    if constexpr (std::is_same_v<std::decay_t<decltype(i)>, report::Line>)
                        return QRectF(i.fromMm, i.toMm).normalized();
                    else
                        return i.rectMm;
                },
                item);
            // The page footer's own items start at its top; everything else ends above it.
            if (r.top() >= topoRodape - 1e-6)
                continue;
            // Catches an item that starts above the footer and runs into it. The 1e-6 mm absorbs
            // floating-point error in summed positions.
            EXPECT_LE(r.bottom(), topoRodape + 1e-6) << "page " << p + 1 << " item at y " << r.top();
            if (const auto* t = std::get_if<report::TextRun>(&item)) {
                EXPECT_LE(report::textWidthMm(t->text, t->font), t->rectMm.width() + 1e-6)
                    << "page " << p + 1 << ": \"" << t->text.toStdString() << "\" is wider than its rectangle";
                // A rectangle lower than one line of its font would clip the text even if the
                // width fits.
                EXPECT_GE(t->rectMm.height() + 1e-6, report::lineHeightMm(t->font)) << t->text.toStdString();
                // Joined without a separator and across pages, so a text split between runs or
                // continued on the next page is still found, provided its pieces are drawn one
                // after another. Footer texts never get here.
                desenhado += t->text;
            }
        }
    }
    const QString todo = semBrancos(desenhado);
    for (const QString& inteiro : caso.inteiros(*this, key))
        EXPECT_TRUE(todo.contains(semBrancos(inteiro))) << "not drawn whole: " << inteiro.toStdString();
    // U+2026 is the ellipsis, so a text shortened with it fails even if no case lists that text.
    EXPECT_FALSE(desenhado.contains(QChar(0x2026))) << "nothing of these orders is cut short";
}

const QString kNomeLongo = QStringLiteral("COMERCIAL DE PECAS E SERVICOS INDUSTRIAIS DO VALE DO RIO DOCE");  // 60
// Two addresses joined by a semicolon with no blank, so there is no space to break the line at.
const QString kEmails = QStringLiteral("vendas.industriais@pecasdovale.com.br;financeiro.cobranca@pecasdovale.com.br");

// The last argument turns nome into the test's suffix, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Casos, DocumentoPaginaTest,
    ::testing::Values(
        Pagina{"LargeFigures",
               [](DocumentoPaginaTest& t) {
                   // 1.234,5678 x 9.876,54 with IPI at 100 % and ST 123.456,78: a line over ten million.
                   const double bruto = R2(1234.5678 * 9876.54);
                   // valorIpi equals the item's gross amount, so ordemExemplo does not put its 50
                   // there and derives a percentage of 100.
                   return t.ordemExemplo(
                       OrderRow{.items = {{.quantidade = 1234.5678, .valorUnitario = 9876.54, .valorIpi = bruto, .valorIcmsSt = 123456.78}}});
               },
               [](DocumentoPaginaTest&, const OrderKey&) {
                   // The gross amount is 12,193,258.26. Doubled for the IPI and with the ST added,
                   // the line comes to 24,509,973.30; the order adds 10, the freight of 30 less
                   // the discount of 20, giving 24,509,983.30.
                   const double bruto = R2(1234.5678 * 9876.54);
                   const QString f = QStringLiteral("#,0.00;-#,0.00");
                   return QStringList{QStringLiteral("1.234,5678"), QStringLiteral("9.876,5400"), QStringLiteral("100,00"),
                                      QStringLiteral("123.456,78"), formatFloat(f, R2(2 * bruto + 123456.78)),
                                      formatFloat(f, bruto), formatFloat(f, R2(2 * bruto + 123456.78 + 10))};
               }},
        // The payment condition's share of an amount discount has the longest label of the block.
        Pagina{"PaymentConditionDiscountOfAnAmountDiscount",
               [](DocumentoPaginaTest& t) {
                   const OrderKey k = t.ordemExemplo(OrderRow{.items = {{.quantidade = 1000, .valorUnitario = 98765.43}}});
                   // Goes through escreveAberta, not atualiza: the triggers must run to bring
                   // VALOR_DESCONTOS up to date with the second discount.
                   t.escreveAberta(k, QStringLiteral("DESCONTO2 = 7.5"));
                   return k;
               },
               [](DocumentoPaginaTest& t, const OrderKey& k) {
                   const QString condicao = t.committed(QStringLiteral("SELECT VALOR_DESCONTOS - DESCONTO FROM TAURA_MAT.ORDEM_COMPRA"
                                                                       " WHERE NUMERO_ORDEM_COMPRA = %1")
                                                            .arg(k.numero))
                                                .value(0)
                                                .replace(u',', u'.');
                   return QStringList{QStringLiteral("Desconto Prazo Pagamento:"),
                                      formatFloat(QStringLiteral("#,0.00;-#,0.00"), condicao.toDouble())};
               }},
        Pagina{"LongSupplierNameAndTwoAddresses",
               [](DocumentoPaginaTest& t) {
                   const OrderKey k = t.ordemExemplo();
                   // No WHERE: every supplier is changed, so the order's own is too, whichever it
                   // is.
                   t.admin(QStringLiteral("UPDATE TAURA_MAT.FORNECEDOR SET RAZAO_SOCIAL = '%1', E_MAIL_FORNECEDOR = '%2', "
                                          "ENDERECO = 'AVENIDA DOS TRABALHADORES DA INDUSTRIA METALURGICA DO VALE', NUMERO = '12345'")
                               .arg(kNomeLongo, kEmails));
                   t.atualizaItens(k, QStringLiteral("MARCA = 'MARCA REGISTRADA DO FABRICANTE ORIGINAL'"));
                   return k;
               },
               [](DocumentoPaginaTest&, const OrderKey&) {
                   // Street and number are expected one right after the other; the blank between
                   // them does not count in the comparison.
                   return QStringList{kNomeLongo, kEmails, QStringLiteral("AVENIDA DOS TRABALHADORES DA INDUSTRIA METALURGICA DO VALE 12345"),
                                      QStringLiteral("MARCA REGISTRADA DO FABRICANTE ORIGINAL")};
               }},
        Pagina{"ThirtyConditionsAndALongRemark",
               [](DocumentoPaginaTest& t) {
                   t.condicoes(30);
                   const OrderKey k = t.ordemExemplo();
                   // 57 characters repeated 12 times make a remark of 684, which has to wrap over
                   // many lines.
                   t.atualiza(k, QStringLiteral("OBSERVACAO = '%1'").arg(QStringLiteral("entregar no almoxarifado central com "
                                                                                       "agendamento prévio. ")
                                                                              .repeated(12)));
                   return k;
               },
               [](DocumentoPaginaTest&, const OrderKey&) {
                   QStringList out;
                   // The list number is not padded but the one inside the text is: "1 - CONDIÇÃO
                   // 01: ...".
                   for (int i = 1; i <= 30; ++i)
                       out << QStringLiteral("%1 - %2").arg(i).arg(DocumentoPaginaTest::condicao(i));
                   out << QStringLiteral("entregar no almoxarifado central com agendamento prévio. ").repeated(12).trimmed()
                       << QStringLiteral("Gerente") << QStringLiteral("Aprovação");
                   return out;
               },
               2}),
    [](const auto& info) { return std::string(info.param.nome); });

// The signature lines stay together, on the page that ends the order.
TEST_F(DocumentoFixture, SignatureLinesStayTogetherOnTheLastPage)
{
    // The same approval level condicoes writes, repeated because this test runs on the base
    // fixture, which lacks that helper.
    fx.insert(QStringLiteral("TAURA_MAT.ALCADA"), {{QStringLiteral("SEQUENCIAL_ALCADA"), std::int64_t(90)},
                                                   {QStringLiteral("CODIGO_EMPRESA"), std::int64_t(1)},
                                                   {QStringLiteral("VALOR_LIMITE"), 1000.0},
                                                   {QStringLiteral("IMPRIME"), std::int64_t(1)}});
    for (int i = 1; i <= 70; ++i)
        fx.insert(QStringLiteral("TAURA_MAT.CONDICOES_COMPRA"), {{QStringLiteral("CODIGO_EMPRESA"), std::int64_t(1)},
                                                                 {QStringLiteral("CODIGO_CONDICAO"), std::int64_t(i)},
                                                                 {QStringLiteral("DESCRICAO"), QStringLiteral("CONDIÇÃO GERAL %1").arg(i)}});
    const QStringList paginas = produz(ordemExemplo());
    // Must be an ASSERT: back() and front() below are undefined on an empty list, which produz
    // returns on failure.
    ASSERT_GE(paginas.size(), 2);
    // Looking for condition 70 beside the signature words shows that the last page also carries
    // the end of the conditions.
    for (const char* palavra : {"Data", "Gerente", "Aprovação", "70 - CONDIÇÃO GERAL 70"})
        EXPECT_TRUE(simplified(paginas.back()).contains(QString::fromUtf8(palavra))) << palavra;
    EXPECT_TRUE(simplified(paginas.front()).contains(QStringLiteral("1 - CONDIÇÃO GERAL 1")));
}

}  // namespace
}  // namespace erp::test
