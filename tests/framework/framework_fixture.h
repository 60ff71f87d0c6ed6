#pragma once
// Shared fixture of the framework's tests: a fresh ERP database (the embedded database's test
// fixture), a session (Global_Library) connected to it as the host connects the module, and
// helpers to run statements as the module's user or as the database's administrator.

#include "module/module_session_fixture.h"
#include "platform/data/query.h"
#include "platform/erpdb/session.h"
#include "support/scripted_dialogs.h"

#include <optional>

namespace erp::test {

class FrameworkFixture : public ModuleSessionTest {
protected:
    void SetUp() override { connect(); }

    Connection& connection() { return library.DBXConnection; }

    // Statements as the module's user, through the session's main connection.
    void exec(const QString& sql) { connection().executeDirect(sql); }
    QStringList column(const QString& sql)
    {
        QStringList values;
        auto cursor = connection().execute(sql, {});
        while (cursor->next())
            values << cursor->value(0).toString();
        return values;
    }

    // Statements as the administrator, on a connection of its own: what is committed.
    void admin(const QString& sql) { fx.admin().execute(sql); }
    QStringList committed(const QString& sql)
    {
        QStringList values;
        const erpdb::ResultSet rows = fx.admin().query(sql);
        for (const auto& row : rows.rows)
            values << row.at(0).toString();
        return values;
    }

    // The rights of the module's user in the ERP's user table: null, 0 or 1 each.
    void rights(std::optional<int> noInsert, std::optional<int> noUpdate, std::optional<int> noDelete)
    {
        auto sqlValue = [](std::optional<int> v) { return v ? QString::number(*v) : QStringLiteral("NULL"); };
        admin(QStringLiteral("UPDATE TAURA.USUARIO SET NO_INSERT = %1, NO_UPDATE = %2, NO_DELETE = %3 "
                             "WHERE USERNAME = 'COMPRADOR'")
                  .arg(sqlValue(noInsert), sqlValue(noUpdate), sqlValue(noDelete)));
    }

    // A few cities: the framework's tests edit TAURA_FIN.CIDADE, a small table of the ERP.
    void addCities(int first, int last)
    {
        for (int code = first; code <= last; ++code)
            admin(QStringLiteral("INSERT INTO TAURA_FIN.CIDADE (CODIGO_CIDADE, NOME, UF) VALUES (%1, 'Cidade %1', 'SP')")
                      .arg(code));
    }
};

}  // namespace erp::test
