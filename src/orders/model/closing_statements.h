#pragma once
// The statements of closing and reopening an order: the approval and reopening blocks, the
// user's approval authority (special limit of a material group, company limit, workflow
// approver) and the supplier's pending payment data. The texts are the ones the ERP's database
// expects; the editor only binds values.

#include "platform/erpdb/schema/routines/approval_statements.h"

#include <QString>
#include <QStringList>

namespace orders {

// Approves the items (APROVADO 1, or 0 for quantity 0) and the order with the given
// SEQUENCIAL_ORDEM_COMPRA, as the database user USUARIO. The block does not commit: the caller
// commits it with the save of the order row, so that both are stored or neither.
QStringList sqlAprovacaoOrdem();
// Clears the approval of the items and the approval and sending of the order
// SEQUENCIAL_ORDEM_COMPRA; like the approval, committed by the caller with the row.
QStringList sqlReaberturaOrdem();

// The closing state of the order SEQUENCIAL_ORDEM_COMPRA as stored (APROVADO, ENVIADA,
// WORKFLOW), its row locked until the transaction ends: closing and reopening start from it, so
// that of two workstations closing the same order one closes and the other is refused.
QStringList sqlSituacaoGravada();

// The user's approval authority: the statements the database asks too (approval_statements.h).
using erp::erpdb::schema::sqlAlcadaEspecial;
using erp::erpdb::schema::sqlAprovadorWorkflow;
using erp::erpdb::schema::sqlUsuarioAlcada;
using erp::erpdb::schema::sqlUsuarioAlcadaEspecial;

// PENDENCIA 1 when the supplier CODIGO_FORNECEDOR lacks payment preference or bank data.
QStringList sqlPendenciaFormaPagamento();

// The closing's and reopening's messages.
inline const QString kMsgConfirmaFechamento = QStringLiteral("Confirma o Fechamento da Ordem de Compra Direta?");
inline const QString kMsgConfirmaReabertura = QStringLiteral("Confirma a Reabertura da Ordem de Compra Direta?");
// Another workstation closed, reopened or submitted the order after this window read it.
QString msgSituacaoAlterada(double ano, double numero);
// The expected delivery and items refusals are the browser's (order_rules.h).
// The warning before the bank data window; the supplier code as a plain number.
QString msgDadosPagamentoIncompletos(double codigoFornecedor);

// The situations closing and reopening put into the row shown.
inline const QString kSituacaoPendente = QStringLiteral("Pendente");
inline const QString kSituacaoLiberadoAprovacao = QStringLiteral("Liberado Aprovação");
inline const QString kSituacaoAguardandoRecebimento = QStringLiteral("Aguardando Recebimento");

}  // namespace orders
