#pragma once
// The order editor on a fresh ERP database, opened from the browser as the buyer opens it, with
// the module's lookup dialogs; helpers to type, leave a field and read the order row.

#include "orders_fixture.h"

#include "framework/lookup/lookup_dialogs.h"
#include "orders/editor/ordem_compra_direta_detalhe.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <functional>

namespace erp::test {

using Editor = TF_OrdemCompraDiretaDetalhe;
inline const QString kEditor = QStringLiteral("TF_OrdemCompraDiretaDetalhe");
inline const QString kEditorItem = QStringLiteral("TF_OrdemCompraDiretaDetalheItem");
inline const QString kPesquisa = QStringLiteral("TF_PesquisaGlobalXE");

class EditorFixture : public OrdersFixture {
protected:
    void SetUp() override
    {
        OrdersFixture::SetUp();
        lookup::createLookupDialogs(&connection());
    }
    void TearDown() override
    {
        OrdersFixture::TearDown();
        lookup::destroyLookupDialogs();
    }

    // The materials parameters of company 1: the divergence console, traceability and the
    // approval-limit rules in use or not.
    void parametros(int console, int rastreabilidade = 0, int alcadas = 0)
    {
        fx.insert(QStringLiteral("TAURA_MAT.PARAMETRO_MATERIAIS"),
                  {{QStringLiteral("ID_PARAMETRO_MATERIAIS"), Variant(std::int64_t(1))},
                   {QStringLiteral("CODIGO_EMPRESA"), Variant(std::int64_t(1))},
                   {QStringLiteral("UTILIZA_NORMATIVA_BRC"), Variant(std::int64_t(rastreabilidade))},
                   {QStringLiteral("ATIVAR_ALCADAS_COMPRAS"), Variant(std::int64_t(alcadas))}});
        fx.insert(QStringLiteral("TAURA_MAT.NOTA_ENTRADA_PARAMETROS"),
                  {{QStringLiteral("CODIGO_EMPRESA"), Variant(std::int64_t(1))},
                   {QStringLiteral("UTILIZA_CONSOLE_DIVERGENCIA"), Variant(std::int64_t(console))}});
    }

    // Opens an order in the editor, as "Altera" does, and runs script while it is shown; the
    // window is closed afterwards when the script left it open.
    void altera(std::int64_t numero, const std::function<void(Editor&)>& script)
    {
        if (!browser)
            abre();
        foca(numero);
        modals.on(kEditor, [&](QDialog& w) {
            QApplication::setActiveWindow(&w);
            script(static_cast<Editor&>(w));
            if (w.isVisible())
                w.close();
        });
        browser->btnAltera->click();
    }

    // Types into a control as the user does: focus on it, its text replaced.
    static void digita(QWidget& control, const QString& text)
    {
        control.setFocus(Qt::TabFocusReason);
        if (auto* linha = qobject_cast<QLineEdit*>(&control))
            linha->selectAll();
        QTest::keyClicks(&control, text);
    }
    // Leaves a control for the next one, as Tab does.
    static void sai(QWidget& control) { QTest::keyClick(&control, Qt::Key_Tab); }

    Field& campo(const char* nome) { return lista().fieldByName(QString::fromLatin1(nome)); }

    // From now until aceitaAlteracao, the database refuses every update of the TAURA_MAT table
    // that changes the column: one statement failing in the middle of a save.
    void recusaAlteracao(const QString& tabela, const QString& coluna)
    {
        erpdb::Session& s = fx.admin();
        if (s.isServer()) {
            s.runEngineScript(QStringLiteral(
                "CREATE OR REPLACE FUNCTION \"TAURA_MAT\".\"TESTE_RECUSA\"() RETURNS trigger LANGUAGE plpgsql AS $$\n"
                "BEGIN RAISE EXCEPTION USING ERRCODE = 'P0001', MESSAGE = 'ORA-20999: recusa de teste'; END\n$$;\n"
                "CREATE TRIGGER \"TESTE_RECUSA\" BEFORE UPDATE ON \"TAURA_MAT\".\"%1\" FOR EACH ROW "
                "WHEN (NEW.\"%2\" IS DISTINCT FROM OLD.\"%2\") EXECUTE FUNCTION \"TAURA_MAT\".\"TESTE_RECUSA\"();\n")
                                  .arg(tabela, coluna));
        } else {
            s.runEngineScript(QStringLiteral("CREATE TRIGGER \"TESTE_RECUSA\" BEFORE UPDATE ON \"TAURA_MAT.%1\" "
                                             "WHEN NEW.\"%2\" IS NOT OLD.\"%2\" "
                                             "BEGIN SELECT RAISE(ABORT, 'ORA-20999: recusa de teste'); END;\n")
                                  .arg(tabela, coluna));
        }
        recusada_ = tabela;
    }
    void aceitaAlteracao()
    {
        erpdb::Session& s = fx.admin();
        s.runEngineScript(s.isServer() ? QStringLiteral("DROP TRIGGER \"TESTE_RECUSA\" ON \"TAURA_MAT\".\"%1\";\n").arg(recusada_)
                                       : QStringLiteral("DROP TRIGGER \"TESTE_RECUSA\";\n"));
    }

private:
    QString recusada_;  // the table whose updates are refused
};

}  // namespace erp::test
