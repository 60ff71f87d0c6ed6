// TAURA: session set-up, the current company and the user's rights.

#include "platform/erpdb/routines.h"
#include "platform/erpdb/schema/routines/erp_routines.h"
#include "platform/erpdb/schema/routines/sql_helpers.h"
#include "platform/erpdb/schema/routines/tax_number.h"

namespace erp::erpdb::schema {

namespace {

// NO_INSERT, NO_UPDATE or NO_DELETE of the connected user; null (allowed) without a row.
Variant userRight(Session& s, const char* column)
{
    // The column name goes into the text through arg() because a bind can stand only for a value,
    // so callers pass fixed names such as "NO_INSERT". USER is resolved by the query itself, which
    // ties the answer to the connected user.
    return firstValue(s,
                      QStringLiteral("SELECT %1 FROM TAURA.USUARIO WHERE USERNAME = USER")
                          .arg(QLatin1String(column)));
}

}  // namespace

// The lambdas capture nothing: what must outlast a call is kept as package values of the session,
// so GET_EMPRESA reads what SET_EMPRESA stored through the same session.
void registerTauraRoutines(RoutineRegistry& r)
{
    // The ERP's Brazilian settings: decimal comma with a point between thousands, dates
    // day/month/year.
    r.addProcedure("TAURA.SET_NLS_PARAMETERS", 0, [](Session& s, const Args&) {
        s.setPackageValue(kNlsNumericCharactersState, QStringLiteral(",."));
        // RRRR is Oracle's year form that completes two-digit years, reading 97 as 1997.
        s.setPackageValue(kNlsDateFormatState, QStringLiteral("DD/MM/RRRR"));
    });

    // 0 (or null) means "no company"; any other code must name a company.
    r.addProcedure("TAURA.PKG_TAURA.SET_EMPRESA", 1, [](Session& s, const Args& a) {
        // A fractional code is rounded to the nearest whole number, so 2.6 looks up company 3.
        const std::int64_t company = a[0].isNullOrEmpty() ? 0 : std::int64_t(qRound64(a[0].toDouble()));
        if (company != 0
            && firstValue(s, QStringLiteral("SELECT 1 FROM TAURA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :c"),
                          {{QStringLiteral("c"), company}})
                   .isNull())
            raiseApplicationError(QStringLiteral("Empresa %1 não cadastrada.").arg(company));
        // Reached only when the check has passed: an unknown code raises above and leaves the
        // earlier company in place.
        s.setPackageValue(kCurrentCompanyState, company);
    });

    r.addFunction("TAURA.PKG_TAURA.GET_EMPRESA", 0, DbType::Number, [](Session& s, const Args&) {
        const Variant company = s.packageValue(kCurrentCompanyState);
        // Before the first SET_EMPRESA the value is null; callers then get 0, the same answer as
        // after choosing "no company".
        return company.isNull() ? Variant(std::int64_t(0)) : company;
    });

    r.addFunction("TAURA.PKG_TAURA.GET_NO_INSERT", 0, DbType::Number,
                  [](Session& s, const Args&) { return userRight(s, "NO_INSERT"); });
    r.addFunction("TAURA.PKG_TAURA.GET_NO_UPDATE", 0, DbType::Number,
                  [](Session& s, const Args&) { return userRight(s, "NO_UPDATE"); });
    r.addFunction("TAURA.PKG_TAURA.GET_NO_DELETE", 0, DbType::Number,
                  [](Session& s, const Args&) { return userRight(s, "NO_DELETE"); });

    // Tests the company passed in, not the session's current one; a null code gives 0 without a
    // query.
    r.addFunction("TAURA.PERMISSAO_EMPRESA", 1, DbType::Number, [](Session& s, const Args& a) {
        if (a[0].isNullOrEmpty())
            return Variant(std::int64_t(0));
        const Variant found = firstValue(
            s,
            QStringLiteral("SELECT 1 FROM TAURA.USUARIO_EMPRESA WHERE USERNAME = USER"
                           " AND CODIGO_EMPRESA = :c"),
            {{QStringLiteral("c"), a[0]}});
        return Variant(std::int64_t(found.isNull() ? 0 : 1));
    });

    r.addFunction("TAURA.FORMATA_CNPJ", 1, DbType::Text,
                  [](Session&, const Args& a) { return formatTaxNumber(a[0]); });
}

}  // namespace erp::erpdb::schema
