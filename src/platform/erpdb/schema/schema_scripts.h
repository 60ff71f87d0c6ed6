#pragma once
// The ERP's schema as DDL in the ERP's own Oracle dialect: one script per schema (or part of
// one), in the order they must run (a script only refers to objects of the scripts before it).
// The .sql files live in sql/ beside this header and are compiled into the library.

#include <QString>
#include <QStringList>
#include <vector>

namespace erp::erpdb::schema {

struct SqlScript {
    QString name;  // file name, e.g. "09_taura_mat_ordens.sql"
    QString text;
};

const std::vector<SqlScript>& schemaScripts();

// The ERP's routines as the server's own functions (server_sql), run before the views that
// call them.
const std::vector<SqlScript>& serverRoutineScripts();

// Splits a script into its statements at the semicolons outside quotes and comments.
// Comments are dropped, statements come back trimmed and without their semicolon; blank
// statements are skipped.
QStringList splitStatements(const QString& script);

}  // namespace erp::erpdb::schema
