// The lookup dialog on the embedded ERP database, with the supplier lookup exactly as the order
// editor sends it: schema-qualified table, accented aliases, upper-case search.
#include "framework/lookup/pesquisa_global_xe.h"
#include "platform/data/statement_monitor.h"
#include "platform/erpdb/ora_driver.h"
#include "platform/erpdb/schema/fixture/erp_fixture.h"
#include "support/scripted_dialogs.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace erp::lookup {
namespace {

const QString kSupplierLookup = QStringLiteral(
    "SELECT F.CODIGO_FORNECEDOR \"Código\", F.RAZAO_SOCIAL \"Razão Social\", F.CGC \"CNPJ\", "
    "F.CIDADE \"Cidade\" FROM TAURA_MAT.FORNECEDOR F ORDER BY F.RAZAO_SOCIAL ASC");

class PesquisaGlobalErpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"Ação Comercial Ltda", "Açúcar União S/A", "Acme Tintas", "50% Atacado", "5000 Parafusos"}) {
            erpdb::testing::SupplierRow row;
            row.razaoSocial = QString::fromUtf8(name);
            codes.push_back(fx.supplier(row));
        }
        erpdb::registerOraDriver();
        connection.setParams({{QStringLiteral("DriverID"), QStringLiteral("Ora")},
                              {QStringLiteral("Database"), fx.path()},
                              {QStringLiteral("User_Name"), QString::fromLatin1(erpdb::testing::ErpFixture::kUser)},
                              {QStringLiteral("Password"), fx.password(QString::fromLatin1(erpdb::testing::ErpFixture::kUser))}});
        connection.addSecret(fx.rolePassword());
        connection.afterConnect = [this](Connection& c) {
            c.executeDirect(QStringLiteral("SET ROLE TAURA_USER IDENTIFIED BY ") + fx.rolePassword());
        };
        connection.open();
        dialog.query.setConnection(&connection);
    }

    Variant searchFor(const QString& text)
    {
        modals.on(QStringLiteral("TF_PesquisaGlobalXE"), [this, text](QDialog&) {
            dialog.Word_Search->selectAll();
            for (const QChar c : text)
                QTest::sendKeyEvent(QTest::Click, dialog.Word_Search, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
            if (dialog.isVisible())
                dialog.B_Cancela->click();
        });
        return dialog.Open(kSupplierLookup, 1, 2, 1, TF_PesquisaGlobalXE::pgWordSearch, QString());
    }

    erpdb::testing::ErpFixture fx;
    std::vector<int> codes;
    Connection connection;
    test::ScriptedModals modals;
    TF_PesquisaGlobalXE dialog;
};

TEST_F(PesquisaGlobalErpTest, AccentedTextIsUpperCasedAndASingleMatchReturns)
{
    EXPECT_EQ(searchFor(QStringLiteral("açã")).toInt(), codes[0]);  // "AÇÃ" begins only "Ação ..."
    EXPECT_EQ(searchFor(QStringLiteral("AÇÚ")).toInt(), codes[1]);
}

TEST_F(PesquisaGlobalErpTest, WildcardsAndQuotesAreData)
{
    StatementRecorder recorder(connection.monitor());
    // An unescaped "%" would also match "5000 Parafusos", and two matches do not return at once.
    EXPECT_EQ(searchFor(QStringLiteral("50%")).toInt(), codes[3]);
    EXPECT_TRUE(searchFor(QStringLiteral("%' OR 'A'='A")).isNull());  // nothing holds that text
    ASSERT_FALSE(recorder.statements().empty());
    EXPECT_FALSE(recorder.statements().back().sql.contains(QStringLiteral("OR 'A'")));
}

}  // namespace
}  // namespace erp::lookup
