#pragma once
// The lookup dialog on the ERP database of the run's engine, logged on as the buyer with the role
// enabled, and the supplier lookup exactly as the order editor sends it: schema-qualified table,
// accented aliases, upper-case search. Five suppliers whose names hold accents and wildcards.
#include "framework/lookup/pesquisa_global_xe.h"
#include "platform/erpdb/ora_driver.h"
#include "platform/erpdb/schema/fixture/erp_fixture.h"
#include "support/scripted_dialogs.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace erp::lookup::testing {

inline const QString kSupplierLookup = QStringLiteral(
    "SELECT F.CODIGO_FORNECEDOR \"Código\", F.RAZAO_SOCIAL \"Razão Social\", F.CGC \"CNPJ\", "
    "F.CIDADE \"Cidade\" FROM TAURA_MAT.FORNECEDOR F ORDER BY F.RAZAO_SOCIAL ASC");

class PesquisaGlobalErpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"Ação Comercial Ltda", "Açúcar União S/A", "Acme Tintas", "50% Atacado", "5000 Parafusos"})
            codes.push_back(supplier(QString::fromUtf8(name)));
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

    int supplier(const QString& razaoSocial)
    {
        erpdb::testing::SupplierRow row;
        row.razaoSocial = razaoSocial;
        return fx.supplier(row);
    }

    // Opens the supplier lookup and types text in the search field, key by key, then Enter;
    // cancels when a search leaves the dialog open.
    Variant searchFor(const QString& text)
    {
        modals.on(QStringLiteral("TF_PesquisaGlobalXE"), [this, text](QDialog&) {
            typeSearch(text);
            if (dialog.isVisible())
                dialog.B_Cancela->click();
        });
        return dialog.Open(kSupplierLookup, 1, 2, 1, TF_PesquisaGlobalXE::pgWordSearch, QString());
    }

    void typeSearch(const QString& text)
    {
        dialog.Word_Search->selectAll();
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, dialog.Word_Search, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
    }

    erpdb::testing::ErpFixture fx;
    std::vector<int> codes;
    Connection connection;
    test::ScriptedModals modals;
    TF_PesquisaGlobalXE dialog;
};

}  // namespace erp::lookup::testing
