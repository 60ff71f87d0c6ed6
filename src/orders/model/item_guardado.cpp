/*
 * Takes a copy of one order item and its cost distribution from the database and can later write
 * that copy back. Reading and restoring share the ID_ITEM_COMPRA key and a generic list of column
 * names and values, so neither names the other columns. The copy lives in the caller's
 * ItemGuardado between the two calls, and nothing here commits.
 */
#include "item_guardado.h"

#include "platform/data/connection.h"
#include "platform/data/field.h"
#include "platform/data/param.h"
#include "platform/data/query.h"
#include "platform/data/sql_generator.h"

namespace orders {

namespace {

const QString kItem = QStringLiteral("TAURA_MAT.ITEM_COMPRA");
const QString kDistribuicao = QStringLiteral("TAURA_MAT.ITEM_COMPRA_CUSTO");

// SELECT * takes whatever columns the table has, so a new column is carried along without a change
// here. The table name is inserted as text because an identifier cannot be bound. No match gives
// an empty vector.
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

// The key that every statement below is limited to.
std::vector<erp::SqlColumnValue> chave(std::int64_t idItem)
{
    return {{QStringLiteral("ID_ITEM_COMPRA"), erp::Variant(double(idItem))}};
}

// The update passes semChave true, as the key already stands in its condition; the insert passes
// false, because a new row needs its key.
std::vector<erp::SqlColumnValue> colunas(const ItemGuardado::Linha& linha, bool semChave)
{
    std::vector<erp::SqlColumnValue> resultado;
    for (const auto& [coluna, valor] : linha) {
        if (!semChave || coluna.compare(QLatin1String("ID_ITEM_COMPRA"), Qt::CaseInsensitive) != 0)
            resultado.push_back({coluna, valor});
    }
    return resultado;
}

void executa(erp::Connection& conexao, const erp::SqlStatement& comando)
{
    conexao.executeDirect(comando.sql, comando.binds);
}

}  // namespace

ItemGuardado leItemGuardado(erp::Connection& conexao, std::int64_t idItem)
{
    ItemGuardado guardado;
    guardado.idItem = idItem;
    std::vector<ItemGuardado::Linha> item = linhas(conexao, kItem, idItem);
    // Noted before the row is moved out; restoring chooses between update and delete by it.
    guardado.gravado = !item.empty();
    if (guardado.gravado)
        guardado.item = std::move(item.front());
    guardado.distribuicao = linhas(conexao, kDistribuicao, idItem);
    return guardado;
}

// The distribution rows go first, so that deleting a new item leaves none pointing to it, and
// return last, once the item row is back in place.
void restauraItemGuardado(erp::Connection& conexao, const ItemGuardado& guardado)
{
    using erp::StatementKind;
    executa(conexao, erp::sqlStatement(StatementKind::Delete, kDistribuicao, {}, chave(guardado.idItem)));
    if (guardado.gravado)
        executa(conexao, erp::sqlStatement(StatementKind::Update, kItem, colunas(guardado.item, true),
                                           chave(guardado.idItem)));
    else
        executa(conexao, erp::sqlStatement(StatementKind::Delete, kItem, {}, chave(guardado.idItem)));
    for (const ItemGuardado::Linha& linha : guardado.distribuicao)
        executa(conexao, erp::sqlStatement(StatementKind::Insert, kDistribuicao, colunas(linha, false), {}));
}

}  // namespace orders
