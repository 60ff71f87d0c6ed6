// TAURA_FIN: the due-date postponement of the financial calendar.

#include "platform/erpdb/routines.h"
#include "platform/erpdb/schema/routines/business_day.h"
#include "platform/erpdb/schema/routines/sql_helpers.h"

#include <QSet>

namespace erp::erpdb::schema {

void registerFinanceiroRoutines(RoutineRegistry& r)
{
    // The date itself when payments may fall on it, else the next business day of the
    // company's calendar (holidays of the company and of every company, fixed ones every year).
    r.addFunction("TAURA_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO", 2, DbType::Date,
                  [](Session& s, const Args& a) -> Variant {
                      if (a[1].isNullOrEmpty())
                          return Variant();
                      const TDateTime date = a[1].toDateTime();
                      const ResultSet rows = s.query(
                          QStringLiteral("SELECT DATA, FIXO FROM TAURA_FIN.FERIADO"
                                         " WHERE (CODIGO_EMPRESA IS NULL OR CODIGO_EMPRESA = :e)"
                                         "   AND (FIXO = 1 OR DATA BETWEEN :d1 AND :d2)"),
                          {{QStringLiteral("e"), a[0]},
                           {QStringLiteral("d1"), date.datePart()},
                           {QStringLiteral("d2"), date.datePart().addDays(366)}});
                      QSet<QDate> dated;
                      QSet<int> everyYear;  // month * 100 + day
                      for (const auto& row : rows.rows) {
                          const QDate day = row[0].toDateTime().toDate();
                          if (row[1].toInt() == 1)
                              everyYear.insert(day.month() * 100 + day.day());
                          else
                              dated.insert(day);
                      }
                      return nextBusinessDay(date, [&](const QDate& day) {
                          return dated.contains(day)
                              || everyYear.contains(day.month() * 100 + day.day());
                      });
                  });
}

}  // namespace erp::erpdb::schema
