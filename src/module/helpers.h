#pragma once
// The database helper routines every window shares. Each one that touches the database runs one
// statement on a temporary query on the session's main connection (Global_Library's
// DBXConnection) and releases it before returning, also on error; none keeps state.
// Table, column and condition texts are always the callers' own constants; only key values
// come from user input, and those are always bound.

#include "platform/core/datetime.h"
#include "platform/core/variant.h"
#include "platform/data/field_type.h"

#include <QImage>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace erp {
class Query;
}

// One selected column of BuscaValores: its name as the database reports it, its type, and its
// value as text (empty when null).
struct NamedValue {
    QString name;
    erp::FieldType type = erp::FieldType::Unknown;
    QString value;
};
using NamedValueList = std::vector<NamedValue>;

// The server's date and time (SYSDATE).
erp::TDateTime DataHoraServidor();
// The database user of the session.
QString UsuarioBanco();
// The session's current company, as a 32-bit integer variant.
erp::Variant EmpresaAtual();

// The first column of the first row of "SELECT column FROM table WHERE keyColumn = :1", with
// "AND (condition)" on a second line when condition is not empty, as text; null when no row
// matches.
erp::Variant BuscaValor(const QString& tabela, const QString& campo, const QString& campoChave,
                        const erp::Variant& valorChave, const QString& condicao = QString());
// The same statement; every column of the first row in select-list order, or none.
std::optional<NamedValueList> BuscaValores(const QString& tabela, const QString& campos,
                                           const QString& campoChave,
                                           const erp::Variant& valorChave,
                                           const QString& condicao = QString());

// A column of the ERP's configuration table, typed as the column; null when the table is empty.
erp::Variant ValorConfiguracao(const QString& campo);

// The next value of a sequence (the name may carry its schema; blanks around it are dropped).
// Any failure raises "Sequence <name> não existe!".
double ProximoSequencial(const QString& sequencia);

// Empties the key list chave of TAURA.CLAUSULA_IN.
void LimpaClausulaIn(std::int32_t chave);
// Adds a value to the key list chave, in NUMERO, DATA or CARACTER by the value's type; other
// types raise "Tipo de dado inválido!" before any statement runs.
void InsereClausulaIn(std::int32_t chave, const erp::Variant& valor);

// The current company's logo (bitmap data), or none: no row, a null logo, data that is no
// bitmap or any database error.
std::optional<QImage> LogotipoEmpresa();

// True when the current record of q holds unsaved changes; false for none, a closed or an
// empty query. Never touches the database.
bool RegistroAlterado(const erp::Query* q);
