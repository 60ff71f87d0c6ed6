#pragma once
// Reading a statement's text around its quoted strings, quoted identifiers and comments, whose
// contents are never SQL.

#include <QString>

namespace erp {

// When a quoted string ('...'), a quoted identifier ("...") or a comment (-- to the end of the
// line, /* ... */) begins at i, the position just after it (the end of the text when it is not
// closed); otherwise i. A doubled quote ends a quoted text and opens the next, which leaves the
// same position after both.
qsizetype skipQuotedOrComment(const QString& sql, qsizetype i);
// A character of a name or keyword in the dialect (letters, digits, _, $ and #).
bool isNameChar(QChar c);

// A query without the ordering of its outer level: its last ORDER BY outside
// parentheses, quotes and comments, to the end. Unchanged when it has none, or when a row limit
// (FETCH, OFFSET, LIMIT) follows it, for which the ordering decides the rows.
QString withoutOuterOrdering(const QString& sql);

}  // namespace erp
