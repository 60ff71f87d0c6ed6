#pragma once
// The statements of the sending dialog. The orders are the approved ones whose year is in key
// list 21 and whose number is in key list 20 (the browser's selection).

#include <QStringList>

namespace orders::envio {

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

}  // namespace orders::envio
