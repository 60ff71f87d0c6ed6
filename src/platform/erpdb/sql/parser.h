#pragma once
// Parser of the ERP's Oracle dialect: one statement text (an optional trailing ';' is allowed,
// except in blocks where it belongs to END) into a syntax tree. Raises EngineError with the
// line and column of the token where the text stops making sense.

#include "ast.h"

namespace erp::erpdb::sql {

Statement parseStatement(const QString& text);

// The kind of statement without parsing it all (first keyword): for Session::isQuery.
bool looksLikeQuery(const QString& text);
// The statement's first word in upper case ("SELECT", "INSERT", "BEGIN", ...), comments and
// opening parentheses skipped.
QString leadingKeyword(const QString& text);

}  // namespace erp::erpdb::sql
