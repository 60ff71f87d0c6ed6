#pragma once
// The order browser on a fresh ERP database: the module's session connected as the host
// connects it (company 1, server clock 15/03/2025 10:00), the scripted dialog and modal
// services, and helpers to read what the database holds.

#include "framework/framework_fixture.h"
#include "orders/browser/ordem_compra_direta.h"
#include "platform/data/query.h"
#include "platform/widgets/data_grid.h"

#include <QHeaderView>
#include <QTest>
#include <memory>

namespace erp::test {

class OrdersFixture : public FrameworkFixture {
protected:
    using Situation = erpdb::testing::Situation;

    // 15/03/2025, the fixture's server date.
    static TDateTime hoje() { return TDateTime::fromParts(2025, 3, 15); }

    void TearDown() override
    {
        browser.reset();
        if (tempoLimitePosto_)
            qunsetenv("ERP_STATEMENT_TIMEOUT");
    }

    // Connects the module's session again with the deployment's statement timeout (seconds), as
    // on a workstation whose settings say so; the setting lasts until the test ends.
    void tempoLimiteDeComandos(const char* segundos)
    {
        qputenv("ERP_STATEMENT_TIMEOUT", segundos);
        tempoLimitePosto_ = true;
        connect();
    }

    // The browser shown: period and company set, the search run.
    TF_OrdemCompraDireta& abre()
    {
        browser = std::make_unique<TF_OrdemCompraDireta>();
        browser->show();
        return *browser;
    }

    Query& lista() { return *browser->MainTable; }
    DataGrid& grade() { return *browser->cxGridPrincipal; }

    // The grid row of an order; -1 when it is not listed.
    int linhaDe(std::int64_t numero)
    {
        for (int row = 0; row < grade().dataRowCount(); ++row) {
            if (grade().cellValue(row, QStringLiteral("NUMERO_ORDEM_COMPRA")).toInt() == numero)
                return row;
        }
        return -1;
    }
    // The orders listed, by number, in grid order.
    std::vector<std::int64_t> listados()
    {
        std::vector<std::int64_t> numeros;
        for (int row = 0; row < grade().dataRowCount(); ++row)
            numeros.push_back(grade().cellValue(row, QStringLiteral("NUMERO_ORDEM_COMPRA")).toInt());
        return numeros;
    }
    // Clicks the tick of an order's row, as the user does.
    void clicaMarca(std::int64_t numero, bool marcar)
    {
        const int row = linhaDe(numero);
        ASSERT_GE(row, 0) << "order " << numero << " not listed";
        GridModel& model = grade().gridModel();
        model.setData(model.index(model.viewRow(row), 0), marcar ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }
    bool marcada(std::int64_t numero)
    {
        return grade().cellValue(linhaDe(numero), QStringLiteral("SELECIONADO")).toString() == QLatin1String("1");
    }
    // Clicks a column's title, as the user does.
    void clicaTitulo(const QString& campo)
    {
        QHeaderView& titulos = *grade().horizontalHeader();
        const int secao = grade().columnIndex(campo);
        ASSERT_GE(secao, 0) << campo.toStdString();
        const QPoint centro(titulos.sectionViewportPosition(secao) + titulos.sectionSize(secao) / 2,
                            titulos.height() / 2);
        QTest::mouseClick(titulos.viewport(), Qt::LeftButton, {}, centro);
    }
    // Makes an order the current row, as a click on it does.
    void foca(std::int64_t numero)
    {
        ASSERT_TRUE(lista().locate(QStringLiteral("NUMERO_ORDEM_COMPRA"), {Variant(double(numero))}));
    }

    // A column of one order as the database holds it (committed), as text.
    QString gravado(std::int64_t numero, const QString& coluna)
    {
        const QStringList values = committed(QStringLiteral("SELECT %1 FROM TAURA_MAT.ORDEM_COMPRA WHERE NUMERO_ORDEM_COMPRA = %2")
                                                 .arg(coluna)
                                                 .arg(numero));
        return values.value(0);
    }

    // An approved order with an expected delivery and one item: it may be ticked.
    erpdb::testing::OrderKey elegivel(erpdb::testing::OrderRow row = {})
    {
        row.situation = Situation::Aprovado;
        if (row.items.empty())
            row.items = {{.quantidade = 1}};
        return fx.order(row);
    }

    ScriptedDialogs boxes;
    ScriptedModals modals;
    std::unique_ptr<TF_OrdemCompraDireta> browser;

private:
    bool tempoLimitePosto_ = false;
};

}  // namespace erp::test
