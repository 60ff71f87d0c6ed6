#pragma once
// EngineError: every failure of the embedded ERP database. The message starts with the
// Oracle-style code when one fits ("ORA-00942: table or view does not exist"); a statement the
// translator refuses also carries the 1-based line and column of the offending token.
//
//   try { session.execute(sql); }
//   catch (const erp::erpdb::EngineError& e) { e.code(); /* "ORA-00942" */ e.message(); }

#include "platform/core/errors.h"

#include <QString>

namespace erp::erpdb {

class EngineError : public Error {
public:
    // code: "ORA-nnnnn" or empty; text: the message without the code.
    EngineError(QString code, const QString& text, int line = 0, int column = 0);

    const QString& code() const noexcept { return code_; }
    int line() const noexcept { return line_; }      // 0 when the error has no position
    int column() const noexcept { return column_; }  // 1-based, in characters

private:
    QString code_;
    int line_ = 0;
    int column_ = 0;
};

}  // namespace erp::erpdb
