#pragma once
// Finds the bind parameters (":NAME", ":1") in a statement's text. Quoted strings, quoted
// identifiers, comments and the ":=" of PL/SQL blocks are skipped.

#include <QString>
#include <vector>

namespace erp {

struct SqlParamRef {
    QString name;         // as written, without the ':'
    qsizetype position;   // of the ':' in the text
};

std::vector<SqlParamRef> scanSqlParams(const QString& sql);

}  // namespace erp
