#include "item_guardado.h"

#include "platform/data/field.h"
#include "platform/data/param.h"
#include "platform/data/query.h"
#include "platform/data/transaction.h"

#include <QStringList>

namespace orders {

namespace {

const QString kItem = QStringLiteral("TAURA_MAT.ITEM_COMPRA");
const QString kDistribuicao = QStringLiteral("TAURA_MAT.ITEM_COMPRA_CUSTO");

std::vector<ItemGuardado::Linha> linhas(erp::Connection& conexao, const QString& tabela, std::int64_t idItem)
{
    erp::Query q(&conexao);
    q.setSql(QStringLiteral("SELECT * FROM %1 WHERE ID_ITEM_COMPRA = :ID_ITEM_COMPRA").arg(tabela));
    erp::Param& id = q.paramByName(QStringLiteral("ID_ITEM_COMPRA"));
    id.setDataType(erp::ParamType::Float);
    id.setValue(erp::Variant(double(idItem)));
    q.open();
    std::vector<ItemGuardado::Linha> resultado;
    for (q.first(); !q.eof(); q.next()) {
        ItemGuardado::Linha linha;
        for (int i = 0; i < q.fieldCount(); ++i)
            linha.emplace_back(q.field(i).name(), q.field(i).value());
        resultado.push_back(std::move(linha));
    }
    return resultado;
}

// A statement with its values, bound as :P0, :P1, ... in order. Column names come from the
// table itself; values are never written into the text.
struct Comando {
    QString sql;
    std::vector<erp::Variant> valores;

    QString valor(const erp::Variant& v)
    {
        valores.push_back(v);
        return QStringLiteral(":P%1").arg(valores.size() - 1);
    }
    void executa(erp::Connection& conexao) const
    {
        erp::Query q(&conexao);
        q.setSql(sql);
        for (std::size_t i = 0; i < valores.size(); ++i)
            q.paramByName(QStringLiteral("P%1").arg(i)).setValue(valores[i]);
        q.execute();
    }
};

Comando remocao(const QString& tabela, std::int64_t idItem)
{
    Comando c;
    c.sql = QStringLiteral("DELETE FROM %1 WHERE ID_ITEM_COMPRA = ").arg(tabela) + c.valor(erp::Variant(double(idItem)));
    return c;
}

Comando insercao(const QString& tabela, const ItemGuardado::Linha& linha)
{
    Comando c;
    QStringList colunas;
    QStringList valores;
    for (const auto& [coluna, valor] : linha) {
        colunas << coluna;
        valores << c.valor(valor);
    }
    c.sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(tabela, colunas.join(QStringLiteral(", ")), valores.join(QStringLiteral(", ")));
    return c;
}

Comando atualizacao(const QString& tabela, const ItemGuardado::Linha& linha, std::int64_t idItem)
{
    Comando c;
    QStringList atribuicoes;
    for (const auto& [coluna, valor] : linha) {
        if (coluna.compare(QLatin1String("ID_ITEM_COMPRA"), Qt::CaseInsensitive) != 0)
            atribuicoes << coluna + QStringLiteral(" = ") + c.valor(valor);
    }
    c.sql = QStringLiteral("UPDATE %1 SET %2 WHERE ID_ITEM_COMPRA = ").arg(tabela, atribuicoes.join(QStringLiteral(", ")))
            + c.valor(erp::Variant(double(idItem)));
    return c;
}

}  // namespace

ItemGuardado leItemGuardado(erp::Connection& conexao, std::int64_t idItem)
{
    ItemGuardado guardado;
    guardado.idItem = idItem;
    std::vector<ItemGuardado::Linha> item = linhas(conexao, kItem, idItem);
    guardado.gravado = !item.empty();
    if (guardado.gravado)
        guardado.item = std::move(item.front());
    guardado.distribuicao = linhas(conexao, kDistribuicao, idItem);
    return guardado;
}

void restauraItemGuardado(erp::Connection& conexao, const ItemGuardado& guardado)
{
    erp::Transaction unidade(conexao);
    remocao(kDistribuicao, guardado.idItem).executa(conexao);
    if (guardado.gravado)
        atualizacao(kItem, guardado.item, guardado.idItem).executa(conexao);
    else
        remocao(kItem, guardado.idItem).executa(conexao);
    for (const ItemGuardado::Linha& linha : guardado.distribuicao)
        insercao(kDistribuicao, linha).executa(conexao);
    unidade.commit();
}

}  // namespace orders
