// The layout of banded reports into pages: bands stack inside the margins, a band that does
// not fit moves to the next page, groups start on new pages and repeat their header, and page
// footers know the page count. No window: the pages are read as data.
#include "platform/report/report_fonts.h"
#include "platform/report/report_layout.h"

#include <gtest/gtest.h>

namespace erp::report {
namespace {

Band banda(double altura, const QString& texto)
{
    Band b(100, altura);
    b.text(0, 0, 100, texto, FontSpec{8});
    return b;
}

std::vector<QString> textos(const Page& page)
{
    std::vector<QString> out;
    for (const Item& item : page.items)
        if (const auto* t = std::get_if<TextRun>(&item))
            out.push_back(t->text);
    return out;
}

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
    const QRectF content = doc.setup.contentMm().adjusted(-1e-6, -1e-6, 1e-6, 1e-6);
    for (std::size_t p = 0; p < doc.pages.size(); ++p) {
        for (const Item& item : doc.pages[p].items) {
            std::visit(
                [&](const auto& i) {
                    using T = std::decay_t<decltype(i)>;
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
    EXPECT_DOUBLE_EQ(std::get<TextRun>(items[1]).rectMm.top(), 16.35);
    EXPECT_DOUBLE_EQ(std::get<TextRun>(items[1]).rectMm.left(), 6.35);
}

TEST(ReportLayoutTest, ABandThatDoesNotFitMovesToTheNextPage)
{
    ReportLayout layout;  // 297 - 2 x 6.35 = 284.3 mm of body
    layout.add(banda(200, QStringLiteral("a")));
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
    layout.add(banda(270, QStringLiteral("a")));
    layout.addTogether({banda(8, QStringLiteral("item")), banda(8, QStringLiteral("sub"))});
    const Document doc = layout.finish();
    ASSERT_EQ(doc.pages.size(), 2u);
    EXPECT_EQ(textos(doc.pages[1]), (std::vector<QString>{"item", "sub"}));
}

TEST(ReportLayoutTest, ABandHigherThanAPageStillPrintsOnce)
{
    ReportLayout layout;
    layout.add(banda(400, QStringLiteral("a")));
    layout.add(banda(5, QStringLiteral("b")));
    const Document doc = layout.finish();
    ASSERT_EQ(doc.pages.size(), 2u);
    EXPECT_EQ(textos(doc.pages[0]), (std::vector<QString>{"a"}));
}

TEST(ReportLayoutTest, WrappedTextGrowsTheBand)
{
    Band b(40);
    const double uma = b.text(0, 0, 40, QStringLiteral("curto"), FontSpec{8}, HAlign::Left, true);
    const double varias = b.text(0, uma, 40,
                                 QStringLiteral("um texto bem mais comprido que a largura da coluna de quarenta milímetros"),
                                 FontSpec{8}, HAlign::Left, true);
    EXPECT_NEAR(uma, lineHeightMm(FontSpec{8}), 1e-9);
    EXPECT_GE(varias, 2 * uma);
    EXPECT_DOUBLE_EQ(b.height(), uma + varias);
}

TEST(ReportFontsTest, TheFamilyComesFromTheDejaVuFiles)
{
    EXPECT_EQ(reportFontFamily(), QStringLiteral("DejaVu Sans"));
    // 8 pt is 2.82 mm; DejaVu's line is about 1.16 em.
    EXPECT_NEAR(lineHeightMm(FontSpec{8}), 8 * 25.4 / 72 * 1.164, 0.1);
}

}  // namespace
}  // namespace erp::report
