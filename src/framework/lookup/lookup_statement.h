#pragma once
// The lookup dialog's statement, kept apart from any window. The caller's query is wrapped as a
// sub-query and followed by two marker lines; the search condition goes on the line after
// "/* Clausula WHERE */" and the ordering on the line after "/* Clausula ORDER BY */", so each
// can be replaced without touching the other or the caller's text:
//
//   SELECT * FROM (
//   <the caller's query>
//   )
//   /* Clausula WHERE */
//   WHERE UPPER("Razão Social") LIKE :PESQUISA ESCAPE '\'
//   /* Clausula ORDER BY */
//   ORDER BY "Código"
//
// Column names are written as quoted identifiers, and the searched value never enters the text:
// it travels as the bound parameter :PESQUISA, with the LIKE wildcards escaped.

#include <QString>
#include <QStringList>

namespace erp::lookup {

inline constexpr char16_t kWhereMarker[] = u"/* Clausula WHERE */";
inline constexpr char16_t kOrderByMarker[] = u"/* Clausula ORDER BY */";
// Name of the bound search value, as written after the ':'.
inline constexpr char16_t kSearchParam[] = u"PESQUISA";
// Escape character of the LIKE patterns.
inline constexpr char16_t kLikeEscape = u'\\';

// The operators offered for a search, in the order the dialog lists them ("Iniciado" is 1).
const QStringList& searchOperators();

// How the column and the value are compared with regard to letter case.
enum class CaseOption { Upper, Lower, Exact };

// A name as a double-quoted identifier, an embedded double quote doubled.
QString quoteIdentifier(const QString& name);

// The value with '%', '_' and the escape character itself escaped, so that it matches literally.
QString escapeLike(const QString& value);

// A search condition: the text after the column expression, and the value to bind to :PESQUISA.
struct Predicate {
    QString condition;  // e.g. "LIKE :PESQUISA ESCAPE '\'" or "<= :PESQUISA"
    QString value;      // e.g. "ABC%"
};

// The condition for an operator of searchOperators() and the value as it is to be compared.
// Raises Error for an operator that is not in the list.
Predicate Predicado(const QString& operatorText, const QString& value);

// The search line for a column: the column expression for the case option, the predicate for the
// operator, and the value in the case option's letter case, blanks around it trimmed.
struct SearchLine {
    QString line;   // "WHERE <column expression> <condition>"
    QString value;  // to bind to :PESQUISA
};
SearchLine searchLine(const QString& column, CaseOption caseOption, const QString& operatorText,
                      const QString& searchText);

// The statement of a new call: the wrapped query (its second line), both markers, and the
// ordering by orderField when one is given (blanks around it ignored).
QStringList openStatement(const QString& callerSql, const QString& orderField);

// Puts the search line in place of the previous search (if any), keeping the ordering.
void replaceSearch(QStringList& lines, const QString& whereLine);

// Puts "ORDER BY <column>" in place of the previous ordering (if any), keeping the search.
void replaceOrder(QStringList& lines, const QString& column);


// The statement that counts the rows of lines (a statement of openStatement, searched or ordered
// since): the same lines up to the ordering, as a derived table with an alias (the server engine
// wants one), and the caller's query without its outer ordering. Neither ordering changes the
// count, and an ordered sub-query makes the embedded engine visit every row in that order to
// count them. It binds the same :PESQUISA.
QStringList countStatement(const QStringList& lines);

}  // namespace erp::lookup
