#pragma once
// The statements of the sending dialog. The orders are the approved ones the browser ticked:
// their year in key list 21, their number in key list 20, and the two together in key list 22.
// The first two hold the years and the numbers apart, so that ticking 2025/31 and 2026/32 would
// let 2025/32 and 2026/31 in as well; the pair list keeps exactly the ticked orders.

#include <QString>
#include <QStringList>
#include <cstdint>

namespace orders::envio {

inline constexpr std::int32_t kListaOrdensMarcadas = 22;
// An order as key list 22 holds it: "YEAR/NUMBER", as the database writes the two joined.
QString chaveOrdemMarcada(double ano, double numero);

QStringList sqlFornecedorGrid();
QStringList sqlFornecedor();
// Parameters ID_PROCESSO, USUARIO.
QStringList sqlRemetente();
// Parameters ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, ID_ENTIDADE, CODIGO_EMPRESA.
QStringList sqlDadosEmail();
// Parameter CODIGO_EMPRESA.
QStringList sqlDadosEmpresa();
// Parameter id_entidade.
QStringList sqlEntidade();

// Two workstations sending the same order, or one sending it again: the newest queued
// notification when the dialog reads its orders, and, under a lock on the order's row
// (ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA) held until its e-mail is queued and the order marked,
// the newest e-mail of the order (CHAVE) still waiting in the queue for delivery (0: none).
QStringList sqlUltimaNotificacao();
QStringList sqlReservaOrdem();
QStringList sqlEmailNaFila();

}  // namespace orders::envio
