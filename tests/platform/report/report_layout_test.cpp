// The layout of banded reports into pages: bands stack inside the margins, a band that does
// not fit moves to the next page, groups start on new pages and repeat their header, and page
// footers know the page count. No window: the pages are read as data.
#include "platform/core/errors.h"
#include "platform/report/report_fonts.h"
#include "platform/report/report_layout.h"

#include <gtest/gtest.h>
#include <vector>

namespace erp::report {
namespace {

// The text sits in the band's top left corner, so its rectangle's top also tells where the layout
// put the band.
Band banda(double altura, const QString& texto)
{
    Band b(100, altura);
    b.text(0, 0, 100, texto, FontSpec{8});
    return b;
}

// Keeps the order in which the items were placed and skips lines and frames, so a test can compare
// a page's content as a plain list.
std::vector<QString> textos(const Page& page)
{
    std::vector<QString> out;
    for (const Item& item : page.items)
        if (const auto* t = std::get_if<TextRun>(&item))
            out.push_back(t->text);
    return out;
}

// Counts whole texts, not parts of them: "linha 1" is not found in "linha 10".
int conta(const Page& page, const QString& texto)
{
    int n = 0;
    for (const QString& t : textos(page))
        n += t == texto;
    return n;
}

// Every item's rectangle inside the page's margins.
void dentroDasMargens(const Document& doc)
{
    // The margins are widened by a millionth of a millimetre, so that sums of band heights ending
    // exactly on the edge do not fail by rounding.
    const QRectF content = doc.setup.contentMm().adjusted(-1e-6, -1e-6, 1e-6, 1e-6);
    for (std::size_t p = 0; p < doc.pages.size(); ++p) {
        for (const Item& item : doc.pages[p].items) {
            std::visit(
                [&](const auto& i) {
                    using T = std::decay_t<decltype(i)>;
                    // A Line has two end points where the other items have a rectangle. The branch
                    // not taken is discarded at compile time, so each type needs only the members
                    // its own branch uses.
                    if constexpr (std::is_same_v<T, Line>) {
                        EXPECT_TRUE(content.contains(i.fromMm) && content.contains(i.toMm)) << "page " << p + 1;
                    } else {
                        EXPECT_TRUE(content.contains(i.rectMm))
                            << "page " << p + 1 << " item at " << i.rectMm.x() << "," << i.rectMm.y() << " size "
                            << i.rectMm.width() << "x" << i.rectMm.height();
                    }
                },
                item);
        }
    }
}

TEST(ReportLayoutTest, BandsStackFromTheTopMargin)
{
    ReportLayout layout;
    layout.add(banda(10, QStringLiteral("a")));
    layout.add(banda(20, QStringLiteral("b")));
    const Document doc = layout.finish();
    ASSERT_EQ(doc.pages.size(), 1u);
    const auto& items = doc.pages[0].items;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_DOUBLE_EQ(std::get<TextRun>(items[0]).rectMm.top(), 6.35);
    // The first band starts at the 6.35 mm margin and is 10 mm high, so the second starts at
    // 16.35.
    EXPECT_DOUBLE_EQ(std::get<TextRun>(items[1]).rectMm.top(), 16.35);
    EXPECT_DOUBLE_EQ(std::get<TextRun>(items[1]).rectMm.left(), 6.35);
}

TEST(ReportLayoutTest, ABandThatDoesNotFitMovesToTheNextPage)
{
    ReportLayout layout;  // 297 - 2 x 6.35 = 284.3 mm of body
    layout.add(banda(200, QStringLiteral("a")));
    // 200 + 84 = 284 still fits in the 284.3 mm; the 0.3 mm left over is too little for the third
    // band.
    layout.add(banda(84, QStringLiteral("b")));
    layout.add(banda(1, QStringLiteral("c")));
    const Document doc = layout.finish();
    ASSERT_EQ(doc.pages.size(), 2u);
    EXPECT_EQ(textos(doc.pages[0]), (std::vector<QString>{"a", "b"}));
    EXPECT_EQ(textos(doc.pages[1]), (std::vector<QString>{"c"}));
}

TEST(ReportLayoutTest, LongGroupRepeatsItsHeaderOnEveryPageAndFitsInsideTheMargins)
{
    ReportLayout layout;
    // The footer is given as a function because its text needs the page count, which is not known
    // until the last page has been laid out.
    layout.setPageFooter(6, [](int page, int count) {
        Band b(100, 6);
        b.text(0, 1, 100, QStringLiteral("%1/%2").arg(page).arg(count), FontSpec{7});
        return b;
    });
    for (int group = 1; group <= 2; ++group) {
        Band header(layout.width(), 30);
        header.frame(QRectF(0, 0, layout.width(), 30));
        header.text(2, 2, 80, QStringLiteral("Grupo %1").arg(group), FontSpec{12, true});
        layout.beginGroup(header);
        // 60 lines split into 41 and 19. The 19 take 114 mm, and the 20 mm group footer still fits
        // after them, so a group fills two pages and the two groups four.
        for (int i = 0; i < 60; ++i)
            layout.add(banda(6, QStringLiteral("linha %1.%2").arg(group).arg(i)));
        layout.endGroup(banda(20, QStringLiteral("rodapé %1").arg(group)));
    }
    const Document doc = layout.finish();
    // 248.3 mm under each header: 41 lines of 6 mm on a page.
    ASSERT_EQ(doc.pages.size(), 4u);
    for (int p = 0; p < 4; ++p) {
        const QString grupo = QStringLiteral("Grupo %1").arg(p < 2 ? 1 : 2);
        EXPECT_EQ(conta(doc.pages[p], grupo), 1) << "page " << p + 1;
        // The header must come first on continuation pages too, not only where the group begins.
        EXPECT_EQ(textos(doc.pages[p]).front(), grupo) << "the header opens page " << p + 1;
        EXPECT_EQ(conta(doc.pages[p], QStringLiteral("%1/4").arg(p + 1)), 1);
    }
    EXPECT_EQ(conta(doc.pages[1], QStringLiteral("rodapé 1")), 1);
    EXPECT_EQ(conta(doc.pages[2], QStringLiteral("linha 2.0")), 1) << "the second group starts on a new page";
    dentroDasMargens(doc);
}

TEST(ReportLayoutTest, BandsKeptTogetherMoveAsOne)
{
    ReportLayout layout;
    // 270 mm leave 14.3 mm: enough for one of the 8 mm bands but not for both, so "item" would
    // stay behind on the first page if they were not kept together.
    layout.add(banda(270, QStringLiteral("a")));
    layout.addTogether({banda(8, QStringLiteral("item")), banda(8, QStringLiteral("sub"))});
    const Document doc = layout.finish();
    ASSERT_EQ(doc.pages.size(), 2u);
    EXPECT_EQ(textos(doc.pages[1]), (std::vector<QString>{"item", "sub"}));
}

// Regression: a band higher than a page was placed anyway and ran off the paper.
TEST(ReportLayoutTest, ABandHigherThanAPageThatCannotSplitIsAnError)
{
    ReportLayout layout;
    layout.add(banda(5, QStringLiteral("a")));
    // The 400 mm exceed the 284.3 mm of an empty page and banda allows no split, so add itself
    // refuses the band instead of leaving it to finish.
    EXPECT_THROW(layout.add(banda(400, QStringLiteral("b"))), Error);
}

// A band of numbered lines, splittable between them, with a block of lines kept together at
// its end (the signatures under a list of conditions).
Band lista(int linhas, int juntas)
{
    // No height is given: the band grows with its texts, and y adds up the heights that text
    // returns.
    Band b(100);
    double y = 0;
    for (int i = 0; i < linhas; ++i)
        y += b.text(0, y, 100, QStringLiteral("linha %1").arg(i), FontSpec{8});
    b.frame(QRectF(0, 0, 100, y));
    // The range ends where the numbered lines end. The lines added after it lie outside, which is
    // what keeps them in one piece. The frame covers the same range, so it has to be divided along
    // with the lines.
    b.allowSplit(0, y);
    for (int i = 0; i < juntas; ++i)
        y += b.text(0, y, 100, QStringLiteral("junta %1").arg(i), FontSpec{8});
    return b;
}

TEST(ReportLayoutTest, ATallBandContinuesOnTheNextPagesAndNeverOverprintsThePageFooter)
{
    ReportLayout layout;
    constexpr double kRodape = 8;
    layout.setPageFooter(kRodape, [](int page, int count) {
        Band b(100, kRodape);
        b.text(0, 1, 100, QStringLiteral("rodapé %1/%2").arg(page).arg(count), FontSpec{7});
        return b;
    });
    Band cabecalho(layout.width(), 40);
    cabecalho.text(0, 0, 80, QStringLiteral("Grupo"), FontSpec{12, true});
    layout.beginGroup(cabecalho);
    layout.add(banda(150, QStringLiteral("primeira")));
    // The tall band is the group's footer. At about 3.3 mm a line, its 200 lines need some 657 mm,
    // while a page has 284.3 - 8 - 40 = 236.3 mm between group header and page footer, so it must
    // be split more than once.
    layout.endGroup(lista(200, 5));
    const Document doc = layout.finish();
    ASSERT_GE(doc.pages.size(), 3u);
    // The boundary between body and page footer; below, footer texts must start at or under it and
    // everything else must end above it.
    const double topoRodape = doc.setup.contentMm().bottom() - kRodape;
    std::vector<QString> todas;
    for (std::size_t p = 0; p < doc.pages.size(); ++p) {
        EXPECT_EQ(conta(doc.pages[p], QStringLiteral("Grupo")), 1) << "page " << p + 1;
        for (const Item& item : doc.pages[p].items) {
            // A line's ends may come in either order, so its rectangle is normalized; otherwise
            // bottom() could give the upper end.
            const QRectF r = std::visit(
                [](const auto& i) {
                    if constexpr (std::is_same_v<std::decay_t<decltype(i)>, Line>)
                        return QRectF(i.fromMm, i.toMm).normalized();
                    else
                        return i.rectMm;
                },
                item);
            const auto* t = std::get_if<TextRun>(&item);
            if (t && t->text.startsWith(QStringLiteral("rodapé")))
                EXPECT_GE(r.top(), topoRodape);
            else
                EXPECT_LE(r.bottom(), topoRodape + 1e-6) << "page " << p + 1 << (t ? t->text.toStdString() : std::string());
        }
        for (const QString& t : textos(doc.pages[p]))
            if (t.startsWith(QStringLiteral("linha")))
                todas.push_back(t);
    }
    // The count and the order together show that no line was lost or printed twice where the band
    // was cut.
    ASSERT_EQ(todas.size(), 200u) << "every line once, in order";
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(todas[std::size_t(i)], QStringLiteral("linha %1").arg(i));
    // The kept lines share the last page with the end of the list.
    EXPECT_EQ(conta(doc.pages.back(), QStringLiteral("junta 0")), 1);
    EXPECT_EQ(conta(doc.pages.back(), QStringLiteral("junta 4")), 1);
    EXPECT_EQ(conta(doc.pages.back(), QStringLiteral("linha 199")), 1);
    dentroDasMargens(doc);
}

TEST(ReportLayoutTest, APageFooterHigherThanItsRoomIsAnError)
{
    ReportLayout layout;
    // This band has no fixed height and grows with its texts. The second text starts at 5 mm,
    // already beyond the 3 mm reserved.
    layout.setPageFooter(3, [](int, int) {
        Band b(100);
        b.text(0, 0, 100, QStringLiteral("um rodapé de duas linhas que não cabem em três milímetros"), FontSpec{9},
               HAlign::Left, Fit::Wrap);
        b.text(0, 5, 100, QStringLiteral("x"), FontSpec{9});
        return b;
    });
    layout.add(banda(5, QStringLiteral("a")));
    // The error comes only from finish, because the footer is not built until the page count is
    // known.
    EXPECT_THROW(layout.finish(), Error);
}

// How a text keeps in its width: every line the band made holds whole at its font, and what
// it says is the whole text (wrapped, shrunk) or its beginning with an ellipsis (elided).
struct Ajuste {
    const char* nome;
    Fit fit;
    double largura;
    const char* texto;
    // GoogleTest finds this friend by argument lookup and prints the case's name instead of the
    // struct's raw bytes.
    friend void PrintTo(const Ajuste& c, std::ostream* os) { *os << c.nome; }
};

class AjusteTest : public ::testing::TestWithParam<Ajuste> {};

TEST_P(AjusteTest, EveryLineHoldsWholeInItsRectangle)
{
    const Ajuste& c = GetParam();
    const QString texto = QString::fromUtf8(c.texto);
    // The band is 10 mm wider than the text and the text starts at 5, which leaves 5 mm free on
    // either side.
    Band b(c.largura + 10);
    const double altura = b.text(5, 0, c.largura, texto, FontSpec{8}, HAlign::Right, c.fit);
    QStringList linhas;
    for (const Item& item : b.items()) {
        const TextRun& t = std::get<TextRun>(item);
        // Measured in the item's own font rather than at 8 pt, since a shrunk text fits only in
        // its smaller type.
        EXPECT_LE(textWidthMm(t.text, t.font), t.rectMm.width() + 1e-9) << t.text.toStdString();
        EXPECT_GE(t.rectMm.height() + 1e-9, lineHeightMm(t.font));
        // The rectangle keeps the full column width even for a short text; right alignment needs
        // it as the reference.
        EXPECT_DOUBLE_EQ(t.rectMm.width(), c.largura);
        linhas << t.text;
    }
    EXPECT_GE(b.height() + 1e-9, altura);
    switch (c.fit) {
    // Joined again without blanks, the lines must equal the text, so a break inside a word may not
    // add a hyphen or drop a letter.
    case Fit::Wrap:
        // Only blanks and line feeds give way to line ends.
        EXPECT_EQ(linhas.join(QString()).remove(u' '), QString(texto).remove(u' ').remove(u'\n'));
        EXPECT_NEAR(altura, linhas.size() * lineHeightMm(FontSpec{8}), 1e-9);
        break;
    case Fit::Shrink:
        ASSERT_EQ(linhas.size(), 1);
        // The text must be whole and on one line; that it also fits was checked in the loop above.
        EXPECT_EQ(linhas[0], texto);
        break;
    case Fit::Elide:
        ASSERT_EQ(linhas.size(), 1);
        // An ellipsis is due only when the text is too wide at 8 pt. It is a single character, so
        // chopping one leaves what must be the beginning of the text; a text that fits stays
        // untouched.
        if (textWidthMm(texto, FontSpec{8}) > c.largura) {
            EXPECT_TRUE(linhas[0].endsWith(QChar(0x2026))) << linhas[0].toStdString();
            EXPECT_TRUE(texto.startsWith(linhas[0].chopped(1)));
        } else {
            EXPECT_EQ(linhas[0], texto);
        }
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, AjusteTest,
    ::testing::Values(Ajuste{"FigureThatFits", Fit::Shrink, 25, "123.456,78"},
                      Ajuste{"FigureWiderThanItsColumn", Fit::Shrink, 14, "12.386.113,81"},
                      Ajuste{"QuantityWithFourDecimals", Fit::Shrink, 10, "1.234,5678"},
                      Ajuste{"WordsWrapAtBlanks", Fit::Wrap, 40,
                             "FORNECEDOR DE PEÇAS E SERVIÇOS INDUSTRIAIS DO VALE DO RIO DOCE LTDA - EPP"},
                      Ajuste{"AddressesWithoutBlanksBreakInsideTheWord", Fit::Wrap, 30,
                             "vendas.industriais@fornecedor-do-vale.com.br;compras@fornecedor-do-vale.com.br"},
                      Ajuste{"LineFeedsStartNewLines", Fit::Wrap, 60, "primeira linha\nsegunda linha"},
                      Ajuste{"EmptyTextIsOneLine", Fit::Wrap, 20, ""},
                      Ajuste{"LabelThatFits", Fit::Elide, 40, "Conta Contábil:"},
                      Ajuste{"LongLabelEndsInAnEllipsis", Fit::Elide, 15, "Usuário ADMINISTRADOR DO SISTEMA"}),
    [](const auto& info) { return std::string(info.param.nome); });

// A word wider than its column breaks only where a line may end in it (after a hyphen or a
// slash); a word with no such place stays whole on its line, in smaller type.
struct Quebra {
    const char* nome;
    double largura;
    const char* texto;
    // The expected lines from top to bottom, compared exactly, so a lost hyphen or a blank left at
    // a line end fails.
    std::vector<const char*> linhas;
    friend void PrintTo(const Quebra& c, std::ostream* os) { *os << c.nome; }
};

class QuebraTest : public ::testing::TestWithParam<Quebra> {};

TEST_P(QuebraTest, AWordBreaksOnlyWhereItMay)
{
    const Quebra& c = GetParam();
    Band b(c.largura);
    const double altura = b.text(0, 0, c.largura, QString::fromUtf8(c.texto), FontSpec{8}, HAlign::Left, Fit::Wrap);
    QStringList linhas;
    for (const Item& item : b.items()) {
        const TextRun& t = std::get<TextRun>(item);
        EXPECT_LE(textWidthMm(t.text, t.font), t.rectMm.width() + 1e-9) << t.text.toStdString();
        linhas << t.text;
    }
    QStringList esperadas;
    for (const char* l : c.linhas)
        esperadas << QString::fromUtf8(l);
    EXPECT_EQ(linhas, esperadas);
    // The height counts lines at 8 pt even when a word was set smaller, so shrinking a word does
    // not pull the lines below it upwards.
    EXPECT_NEAR(altura, esperadas.size() * lineHeightMm(FontSpec{8}), 1e-9);
}

// The hyphen and the slash stay at the end of the line they close, whereas the blank at a break
// disappears. The first word offers no place to break and has to stay whole in its 12 mm.
INSTANTIATE_TEST_SUITE_P(
    Casos, QuebraTest,
    ::testing::Values(Quebra{"ABrandWiderThanItsColumnKeepsItsLetters", 12, "TRAMONTINA", {"TRAMONTINA"}},
                      Quebra{"AfterAHyphen", 14, "PORCA-SEXTAVADA", {"PORCA-", "SEXTAVADA"}},
                      Quebra{"AfterASlash", 16, "AÇO/ALUMÍNIO", {"AÇO/", "ALUMÍNIO"}},
                      Quebra{"BlanksFirst", 22, "MARCA TRAMONTINA", {"MARCA", "TRAMONTINA"}}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(ReportLayoutTest, WrappedTextGrowsTheBand)
{
    Band b(40);
    const double uma = b.text(0, 0, 40, QStringLiteral("curto"), FontSpec{8}, HAlign::Left, Fit::Wrap);
    // The second text starts where the first one ends, so the band's final height must be the sum
    // of the two returned heights.
    const double varias = b.text(0, uma, 40,
                                 QStringLiteral("um texto bem mais comprido que a largura da coluna de quarenta milímetros"),
                                 FontSpec{8}, HAlign::Left, Fit::Wrap);
    EXPECT_NEAR(uma, lineHeightMm(FontSpec{8}), 1e-9);
    EXPECT_GE(varias, 2 * uma);
    EXPECT_DOUBLE_EQ(b.height(), uma + varias);
}

TEST(ReportFontsTest, TheFamilyComesFromTheDejaVuFiles)
{
    // The widths and line heights the tests above rely on belong to this family; if another font
    // were substituted, texts would break at other places.
    EXPECT_EQ(reportFontFamily(), QStringLiteral("DejaVu Sans"));
    // 8 pt is 2.82 mm; DejaVu's line is about 1.16 em.
    EXPECT_NEAR(lineHeightMm(FontSpec{8}), 8 * 25.4 / 72 * 1.164, 0.1);
}

}  // namespace
}  // namespace erp::report
