// TF_OrdemCompraDiretaDetalhe: the checks an item passes before it is saved: the material's
// traceability against the order's other items and the supplier's homologation, and the
// approval-limit rules of the material's group.
#include "ordem_compra_direta_detalhe.h"

#include "consulta.h"

#include "module/helper_query.h"
#include "orders/browser/ordem_compra_direta.h"
#include "orders/details/item_distribuicao.h"
#include "orders/details/ordem_compra_direta_detalhe_item.h"
#include "orders/model/item_statements.h"
#include "platform/core/errors.h"
#include "platform/data/query.h"
#include "platform/widgets/dialog_service.h"

#include <initializer_list>
#include <utility>

namespace {

// Vets an item just before it is posted and stops the post when a rule is broken.
// Q_ItemCompraBeforePost runs the checks in sequence: repeated material, traceability when the
// parameters switch it on, then the approval-limit rules. A refusal goes through recusa, which
// shows the message and aborts, so the later checks are not reached. What the order already holds
// is read from the database, not from the item list on screen. The approval check also sets
// vNaoValidarDistribuicao, which inserting a new item clears.
[[noreturn]] void recusa(const QString& mensagem, erp::MsgKind tipo)
{
    erp::messageDlg(mensagem, tipo, erp::MsgButtons::Ok);
    // Callers put no return after recusa and rely on this call to leave the whole post; if it came
    // back, the refused item would go on through the remaining checks.
    erp::abortAction();
}

erp::Variant campo(const erp::Query& q, const char* nome)
{
    return q.fieldByName(QString::fromLatin1(nome)).value();
}

// An empty result reads as 0, so callers can compare a switch, a count or a code without testing
// for a missing row first.
int inteiro(const erp::Query& q, const char* nome)
{
    return q.isEmpty() ? 0 : static_cast<int>(q.fieldByName(QString::fromLatin1(nome)).asInteger());
}

}  // namespace

void TF_OrdemCompraDiretaDetalhe::Q_ItemCompraBeforePost(erp::Query& DataSet)
{
    erp::Query& item = DataSet;
    // The generated quantity follows the entered one at each post, replacing the 0 given at
    // insert.
    item.fieldByName(QStringLiteral("QUANTIDADE_GERADA")).setValue(campo(item, "QUANTIDADE"));
    verificaMaterialRepetido(item);
    const erp::Query& parametros = *browser_->Q_Parametros;
    // With the parameters closed the switch counts as off, and the item skips the traceability
    // check.
    if (parametros.active() && inteiro(parametros, "UTILIZA_NORMATIVA_BRC") == 1)
        verificaRastreabilidade(item);
    verificaRegrasAlcada(item);
}

// Looks the material up under the order's key, passing the item's own ID along, and names the
// material's code and description in the refusal, so the user gets a readable message ahead of the
// database's.
void TF_OrdemCompraDiretaDetalhe::verificaMaterialRepetido(erp::Query& item)
{
    // The database keys an item by order and material: a second item of the same material ended
    // in its raw unique-key refusal.
    orders::Consulta repetido(erp::mainConnection(), "Q_MaterialNaOrdem", orders::sqlMaterialNaOrdem());
    if (repetido.numero("ANO_ORDEM_COMPRA", campo(ordem(), "ANO_ORDEM_COMPRA"))
            .numero("NUMERO_ORDEM_COMPRA", campo(ordem(), "NUMERO_ORDEM_COMPRA"))
            .numero("CODIGO_MATERIAL", campo(item, "CODIGO_MATERIAL"))
            .numero("ID_ITEM_COMPRA", campo(item, "ID_ITEM_COMPRA"))
            .existe())
        recusa(orders::msgMaterialJaNaOrdem(item.fieldByName(QStringLiteral("CODIGO_MATERIAL")).asFloat(),
                                            item.fieldByName(QStringLiteral("DESCRICAO_MATERIAL")).asString()),
               erp::MsgKind::Error);
}

void TF_OrdemCompraDiretaDetalhe::verificaRastreabilidade(erp::Query& item)
{
    // A type above 0 marks the item as traceable; 0 or less means untraceable.
    const int tipo = static_cast<int>(item.fieldByName(QStringLiteral("ID_TIPO_MATERIAL_BRC")).asInteger());
    orders::Consulta homologacoes(erp::mainConnection(), "Q_FornecedorHomologBRC", orders::sqlFornecedorHomologBRC());
    // The homologation is fetched here but judged further down, after the mix of items has been
    // accepted and only for a traceable item.
    erp::Query& homologacao = homologacoes.numero("codigo_fornecedor", campo(ordem(), "CODIGO_FORNECEDOR")).abre();
    // An order keeps to traceable items or to untraceable ones. The items stored so far are
    // asked of the database: the item editor's "Novo" stores items without re-reading the list.
    orders::Consulta gravados(erp::mainConnection(), "Q_ItensRastreados", orders::sqlItensRastreadosGravados());
    const erp::Query& outros = gravados.numero("ANO_ORDEM_COMPRA", campo(ordem(), "ANO_ORDEM_COMPRA"))
                                   .numero("NUMERO_ORDEM_COMPRA", campo(ordem(), "NUMERO_ORDEM_COMPRA"))
                                   .numero("ID_ITEM_COMPRA", campo(item, "ID_ITEM_COMPRA"))
                                   .abre();
    const int itens = inteiro(outros, "ITENS");
    const int rastreados = inteiro(outros, "RASTREADOS");
    // With 3 stored items, 2 of them traceable, an item of type 0 is refused here.
    if (rastreados > 0 && tipo <= 0)
        recusa(orders::kMsgItemNaoRastreado, erp::MsgKind::Error);
    // With 3 stored items and none traceable, an item of type 5 is refused. With no stored items
    // both tests let it through, so the first item settles which kind the order takes.
    if (itens > 0 && rastreados == 0 && tipo > 0)
        recusa(orders::kMsgItemRastreado, erp::MsgKind::Error);
    // An untraceable item needs nothing from the supplier, so the homologation is not looked at.
    if (tipo <= 0)
        return;
    // A supplier without a homologation row is refused like one whose status is not VIGENTE,
    // whatever the letter case. This test has to precede the next query, which takes its key from
    // that row.
    if (homologacao.isEmpty()
        || homologacao.fieldByName(QStringLiteral("DESCRICAO_SITUACAO")).asString().toUpper() != QLatin1String("VIGENTE"))
        recusa(orders::kMsgFornecedorSemHomologacao, erp::MsgKind::Error);
    orders::Consulta tipos(erp::mainConnection(), "Q_TipoMaterialHomologBRC", orders::sqlTipoMaterialHomologBRC());
    const erp::Query& coberto = tipos.numero("id_homolog_fornecedor", campo(homologacao, "ID_HOMOLOG_FORNECEDOR"))
                                    .numero("id_tipo_material_brc", erp::Variant(std::int64_t(tipo)))
                                    .abre();
    // A current homologation is not enough: it must also cover this item's material type.
    if (coberto.isEmpty())
        recusa(orders::msgTipoMaterialNaoHomologado(
                   tipo, item.fieldByName(QStringLiteral("DESCRICAO_TIPO_MATERIAL_BRC")).asString()),
               erp::MsgKind::Error);
}

void TF_OrdemCompraDiretaDetalhe::verificaRegrasAlcada(erp::Query& item)
{
    const erp::Variant empresa = browser_->qryEmpresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value();
    orders::Consulta ativa(erp::mainConnection(), "qryAtivaAlcadasCompras", orders::sqlAtivaAlcadasCompras());
    const QString aplicacao = item.fieldByName(QStringLiteral("TIPO_APLICACAO")).asString();
    // The rules apply only when the company has them switched on and the item's application is
    // "E"; other items leave here without a further query.
    if (inteiro(ativa.numero("codigo_empresa", empresa).abre(), "ATIVAR_ALCADAS_COMPRA") != 1
        || aplicacao != QLatin1String("E"))
        return;

    orders::Consulta primeiro(erp::mainConnection(), "Q_DadosPrimeiroItemIncluido", orders::sqlDadosPrimeiroItemIncluido());
    const erp::Query& primeiroItem = primeiro.numero("ANO_ORDEM_COMPRA", campo(ordem(), "ANO_ORDEM_COMPRA"))
                                         .numero("NUMERO_ORDEM_COMPRA", campo(ordem(), "NUMERO_ORDEM_COMPRA"))
                                         .texto("TIPO", aplicacao)
                                         .abre();
    // When the order has no earlier item of this application, family and group both stay 0 and are
    // passed to the comparison below as such.
    const int familia2 = inteiro(primeiroItem, "CODIGO_FAMILIA");
    const int grupo2 = inteiro(primeiroItem, "CODIGO_GRUPO");

    orders::Consulta material(erp::mainConnection(), "qryFamiliaGrupoMaterial", orders::sqlFamiliaGrupoMaterial());
    const erp::Query& m = material.numero("codigo_material", campo(item, "CODIGO_MATERIAL")).abre();
    const int familia1 = inteiro(m, "CODIGO_FAMILIA");
    const int grupo1 = inteiro(m, "CODIGO_GRUPO");
    // The names serve the messages alone and stay blank when the material is not found.
    const QString nomeFamilia = m.isEmpty() ? QString() : m.fieldByName(QStringLiteral("DESCRICAO_FAMILIA")).asString();
    const QString nomeGrupo = m.isEmpty() ? QString() : m.fieldByName(QStringLiteral("DESCRICAO_GRUPO")).asString();
    auto numero = [](int n) { return erp::Variant(std::int64_t(n)); };

    orders::Consulta regra(erp::mainConnection(), "qryRegraAlcadaGrupo", orders::sqlRegraAlcadaGrupo());
    if (regra.numero("codigo_empresa", empresa)
            .numero("codigo_familia", numero(familia1))
            .numero("codigo_grupo", numero(grupo1))
            .abre()
            .isEmpty()) {
        // Must be set before recusa, since nothing after that call runs.
        detalheItem_->secaoDistribuicao->vNaoValidarDistribuicao = true;
        recusa(orders::msgSemRegraAlcada(familia1, nomeFamilia, grupo1, nomeGrupo), erp::MsgKind::Warning);
    }
    orders::Consulta regras(erp::mainConnection(), "qryRegrasAlcadaDiferentes", orders::sqlRegrasAlcadaDiferentes());
    // Compares the rules of this material's group with those of the first item's group. One row or
    // none passes; two rows or more mean the item cannot join the order.
    if (regras.numero("codigo_empresa", empresa)
            .numero("codigo_familia_1", numero(familia1))
            .numero("codigo_grupo_1", numero(grupo1))
            .numero("codigo_familia_2", numero(familia2))
            .numero("codigo_grupo_2", numero(grupo2))
            .abre()
            .recordCount()
        > 1) {
        detalheItem_->secaoDistribuicao->vNaoValidarDistribuicao = true;
        recusa(orders::msgRegraAlcadaDivergente(familia1, nomeFamilia, grupo1, nomeGrupo), erp::MsgKind::Warning);
    }
}
