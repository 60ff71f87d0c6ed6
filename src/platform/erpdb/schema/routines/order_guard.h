#pragma once
// TAURA_MAT.PKG_ORDEM_COMPRA: what the database's triggers ask on every write of an order,
// whoever writes it (routines_ordem_compra.cpp has them in C++, server_sql the server's):
//   CONFERE_APROVACAO(ano, numero): 1, or ORA-20101 when the session's user may not approve
//     the order as stored (the limits of approval_statements.h; the workflow service user,
//     TAURA_GER.WORKFLOW.USUARIO_SERVICO, approves an order the workflow holds);
//   CONFERE_EXCLUSAO(ano, numero): 1, or ORA-20102 when the order is approved or sent: it binds
//     the company to its supplier and stays, with its items, installments and distribution.
// TAURA.PKG_TAURA.SET_ESTACAO(usuario, estacao) keeps the operating system's user and the
// workstation the module runs on, which the history records.

namespace erp::erpdb::schema {

inline constexpr const char* kConfereAprovacao = "TAURA_MAT.PKG_ORDEM_COMPRA.CONFERE_APROVACAO";
inline constexpr const char* kConfereExclusao = "TAURA_MAT.PKG_ORDEM_COMPRA.CONFERE_EXCLUSAO";
inline constexpr const char* kModuleUserState = "TAURA.PKG_TAURA.USUARIO_MODULO";
inline constexpr const char* kWorkstationState = "TAURA.PKG_TAURA.ESTACAO";

inline constexpr const char* kApprovalRefused = "ORA-20101";
inline constexpr const char* kDeletionRefused = "ORA-20102";

}  // namespace erp::erpdb::schema
