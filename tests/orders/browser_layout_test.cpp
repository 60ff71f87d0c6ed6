// The order browser's remembered layout: the list's order by a column comes back with the
// window, the list read once and already in that order, and "Restaurar layout padrão" gives
// the newest orders first again.
#include "orders_fixture.h"

#include "support/context_menu_pick.h"
#include "support/scoped_layouts.h"

#include <QAction>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <ostream>

namespace erp::test {
namespace {

using erpdb::testing::OrderKey;

struct SortCase {
    const char* name;
    const char* campo;
    int cliques;          // on the column's title before closing
    const char* orderBy;  // the list statement's line
    const char* ordem;    // the orders listed, by their letters (see SetUp)
};

std::ostream& operator<<(std::ostream& out, const SortCase& c)
{
    return out << c.name;
}

class BrowserLayoutTest : public OrdersFixture {
protected:
    // a, b and c in the order they were numbered: newest first lists c, b, a.
    void SetUp() override
    {
        OrdersFixture::SetUp();
        ordens['a'] = fx.order({.emissao = hoje().addDays(-2), .valorTotal = 200.0});
        ordens['b'] = fx.order({.emissao = hoje().addDays(-20), .valorTotal = 300.0});
        ordens['c'] = fx.order({.emissao = hoje().addDays(-10), .valorTotal = 100.0});
    }

    std::vector<std::int64_t> numeros(const char* letras)
    {
        std::vector<std::int64_t> n;
        for (const char* l = letras; *l; ++l)
            n.push_back(ordens.at(*l).numero);
        return n;
    }

    // The list's own statements sent since the recorder was cleared.
    QStringList leiturasDaLista() const
    {
        QStringList textos;
        for (const MonitoredStatement& s : recorder.statements()) {
            if (s.sql.startsWith(QStringLiteral("SELECT 0 SELECIONADO")))
                textos << s.sql;
        }
        return textos;
    }

    // Closes the browser as the user does and opens a new one.
    void reabre()
    {
        browser->close();
        browser.reset();
        recorder.clear();
        abre();
    }

    std::map<char, OrderKey> ordens;
    ScopedLayouts layouts;
};

class BrowserSortTest : public BrowserLayoutTest, public ::testing::WithParamInterface<SortCase> {};

TEST_P(BrowserSortTest, TheNextOpeningListsTheOrdersAsTheUserLastOrderedThem)
{
    const SortCase& c = GetParam();
    const QString campo = QString::fromLatin1(c.campo);
    abre();
    for (int i = 0; i < c.cliques; ++i)
        clicaTitulo(campo);
    reabre();

    // One reading, already in the user's order.
    const QStringList leituras = leiturasDaLista();
    ASSERT_EQ(leituras.size(), 1);
    EXPECT_TRUE(leituras[0].split(QLatin1Char('\n')).contains(QString::fromLatin1(c.orderBy))) << leituras[0].toStdString();
    EXPECT_EQ(listados(), numeros(c.ordem));
    const QHeaderView& titulos = *grade().horizontalHeader();
    EXPECT_EQ(titulos.isSortIndicatorShown(), c.cliques > 0);
    if (c.cliques > 0) {
        EXPECT_EQ(titulos.sortIndicatorSection(), grade().columnIndex(campo));
    }

    // The title click goes on from the restored order.
    clicaTitulo(campo);
    std::vector<std::int64_t> invertida = numeros(c.ordem);
    std::reverse(invertida.begin(), invertida.end());
    EXPECT_EQ(listados(), invertida);
}

INSTANTIATE_TEST_SUITE_P(
    Columns, BrowserSortTest,
    ::testing::Values(SortCase{"ValorTotalAscending", "VALOR_TOTAL", 1, "ORDER BY V.VALOR_TOTAL ASC,", "cab"},
                      SortCase{"ValorTotalDescending", "VALOR_TOTAL", 2, "ORDER BY V.VALOR_TOTAL DESC,", "bac"},
                      SortCase{"EmissaoAscending", "DATA_EMISSAO", 1, "ORDER BY V.DATA_EMISSAO ASC,", "bca"},
                      SortCase{"NoClickNewestFirst", "NUMERO_ORDEM_COMPRA", 0, "ORDER BY V.ANO_ORDEM_COMPRA DESC,", "cba"}),
    [](const ::testing::TestParamInfo<SortCase>& info) { return std::string(info.param.name); });

TEST_F(BrowserLayoutTest, RestaurarLayoutPadraoListsTheNewestOrdersFirstAgain)
{
    abre();
    clicaTitulo(QStringLiteral("VALOR_TOTAL"));
    reabre();
    ASSERT_EQ(listados(), numeros("cab"));

    QAction* restaurar = contextMenuEntry(grade(), QStringLiteral("Restaurar layout padrão"));
    ASSERT_NE(restaurar, nullptr);
    restaurar->trigger();
    EXPECT_EQ(listados(), numeros("cba"));
    EXPECT_TRUE(lista().sql().contains(QStringLiteral("ORDER BY V.ANO_ORDEM_COMPRA DESC,")));
    EXPECT_FALSE(grade().horizontalHeader()->isSortIndicatorShown());

    reabre();
    EXPECT_EQ(listados(), numeros("cba"));
    EXPECT_FALSE(grade().horizontalHeader()->isSortIndicatorShown());
}

}  // namespace
}  // namespace erp::test
