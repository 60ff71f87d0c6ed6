#pragma once
// The ERP's own database routines that the module calls, written in C++ and registered in the
// embedded database's routine registry (process-wide). Call registerErpRoutines() once before
// sessions run statements that use them; further calls do nothing.
//
// The routines run their SQL in the calling session, so they see what its user and role see.
// Package state lives in the session under the names below.

namespace erp::erpdb::schema {

inline constexpr const char* kCurrentCompanyState = "TAURA.PKG_TAURA.EMPRESA";
inline constexpr const char* kNlsNumericCharactersState = "TAURA.NLS_NUMERIC_CHARACTERS";
inline constexpr const char* kNlsDateFormatState = "TAURA.NLS_DATE_FORMAT";

void registerErpRoutines();

}  // namespace erp::erpdb::schema
