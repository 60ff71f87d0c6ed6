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
inline constexpr const char* kConfereAlteracao = "TAURA_MAT.PKG_ORDEM_COMPRA.CONFERE_ALTERACAO";
inline constexpr const char* kRecusaChave = "TAURA_MAT.PKG_ORDEM_COMPRA.RECUSA_CHAVE";
inline constexpr const char* kValorOrdem = "TAURA_MAT.PKG_ORDEM_COMPRA.VALOR_ORDEM";

inline constexpr const char* kApprovalRefused = "ORA-20101";
inline constexpr const char* kDeletionRefused = "ORA-20102";
inline constexpr const char* kChangeRefused = "ORA-20103";
inline constexpr const char* kKeyChangeRefused = "ORA-20104";

}  // namespace erp::erpdb::schema
