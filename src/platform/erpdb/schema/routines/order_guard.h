#pragma once
// TAURA_MAT.PKG_ORDEM_COMPRA: what the database's triggers ask on every write of an order,
// whoever writes it (routines_ordem_compra.cpp has them in C++, server_sql the server's):
//   CONFERE_APROVACAO(ano, numero): 1, or ORA-20101 when the session's user may not approve
//     the order as stored (the limits of approval_statements.h; the workflow service user,
//     TAURA_GER.WORKFLOW.USUARIO_SERVICO, approves an order the workflow holds);
//   CONFERE_EXCLUSAO(ano, numero): 1, or ORA-20102 when the order is approved or sent: it binds
//     the company to its supplier and stays, with its items, installments and distribution.
// The history records the operating system's user and the workstation a client names of itself
// at the logon (Session::logon's client information; the server's application_name) as
// "estacao@usuario": nothing the ERP's database would lack is called for it. The workstation
// comes first, as a host name holds no "@" and a user name may.

#include <QString>

namespace erp::erpdb::schema {

inline constexpr char kClientSeparator = '@';

// The client information of a module's connection: who runs it and where.
inline QString clientInformation(const QString& usuario, const QString& estacao)
{
    return estacao + QLatin1Char(kClientSeparator) + usuario;
}

inline constexpr const char* kConfereAprovacao = "TAURA_MAT.PKG_ORDEM_COMPRA.CONFERE_APROVACAO";
inline constexpr const char* kConfereExclusao = "TAURA_MAT.PKG_ORDEM_COMPRA.CONFERE_EXCLUSAO";

inline constexpr const char* kApprovalRefused = "ORA-20101";
inline constexpr const char* kDeletionRefused = "ORA-20102";

}  // namespace erp::erpdb::schema
