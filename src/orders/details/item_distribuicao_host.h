#pragma once
// What the distribution section needs from the item editor that embeds it: the item row it
// distributes, the application type chosen, whether the order may change, the two companies,
// and a way to store the item before its shares.

#include <functional>

namespace erp {
class Query;
}

class TItemDistribuicaoHost {
public:
    virtual ~TItemDistribuicaoHost() = default;

    // The item row the editor edits in place (the order editor's Q_ItemCompra), with
    // ID_ITEM_COMPRA, VALOR_TOTAL, TIPO_APLICACAO and CODIGO_MATERIAL.
    virtual erp::Query& itemCompra() = 0;
    // The second item of rgAplicacao ("Aplicação Direta") is the selected one.
    virtual bool aplicacaoDireta() const = 0;
    // The order editor's permiteAlteracao.
    virtual bool permiteAlteracao() const = 0;
    // The company of the order being edited (codigo_empresa of the browser's current order).
    virtual int empresaOrdem() const = 0;
    // The company selected in the order browser (its qryEmpresa).
    virtual int empresaSelecionada() const = 0;
    // Stores the item row (post, apply and commit: the editor base's Grava) and puts it back
    // into edit (Altera); junto, when given, runs in the same transaction after the row, so that
    // both are stored or neither. Called only while the row is being edited or inserted.
    virtual void gravaItem(const std::function<void()>& junto = {}) = 0;
};
