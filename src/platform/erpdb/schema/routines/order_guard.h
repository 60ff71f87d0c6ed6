#pragma once
// TAURA_MAT.PKG_ORDEM_COMPRA: what the database's triggers ask on every write of an order,
// whoever writes it (routines_ordem_compra.cpp has them in C++, server_sql the server's):
//   VALOR_ORDEM(ano, numero): the order's total as the order editor's totals give it, from its
//     items, freight, discounts and additions (order_totals.h); null for no such order;
//   CONFERE_APROVACAO(ano, numero): 1, or ORA-20101 when the session's user may not approve
//     the order as it is after the change, at its VALOR_ORDEM (the limits of
//     approval_statements.h; the workflow service user, TAURA_GER.WORKFLOW.USUARIO_SERVICO,
//     approves an order the workflow holds); an order worth nothing (null) or less is refused;
//   CONFERE_EXCLUSAO(ano, numero): 1, or ORA-20102 when the order is approved or sent: it binds
//     the company to its supplier and stays, with its items, installments and distribution;
//   CONFERE_ALTERACAO(ano, numero): 1, or ORA-20103 when the order is approved or sent: the
//     triggers call it for a change other than the sending's marks, the delivery term, the
//     reopening and the receipt (order_triggers.cpp says which columns);
//   RECUSA_CHAVE(tabela, chave): always ORA-20104: the row's key or its order moved.
// TAURA.PKG_TAURA.SET_ESTACAO(usuario, estacao) keeps the operating system's user and the
// workstation the module runs on, which the history records.

namespace erp::erpdb::schema {

inline constexpr const char* kConfereAprovacao = "TAURA_MAT.PKG_ORDEM_COMPRA.CONFERE_APROVACAO";
inline constexpr const char* kConfereExclusao = "TAURA_MAT.PKG_ORDEM_COMPRA.CONFERE_EXCLUSAO";
inline constexpr const char* kConfereAlteracao = "TAURA_MAT.PKG_ORDEM_COMPRA.CONFERE_ALTERACAO";
inline constexpr const char* kRecusaChave = "TAURA_MAT.PKG_ORDEM_COMPRA.RECUSA_CHAVE";
inline constexpr const char* kValorOrdem = "TAURA_MAT.PKG_ORDEM_COMPRA.VALOR_ORDEM";
inline constexpr const char* kModuleUserState = "TAURA.PKG_TAURA.USUARIO_MODULO";
inline constexpr const char* kWorkstationState = "TAURA.PKG_TAURA.ESTACAO";

inline constexpr const char* kApprovalRefused = "ORA-20101";
inline constexpr const char* kDeletionRefused = "ORA-20102";
inline constexpr const char* kChangeRefused = "ORA-20103";
inline constexpr const char* kKeyChangeRefused = "ORA-20104";

}  // namespace erp::erpdb::schema
