#pragma once
// The statements of an order's items: the material lookup and check of the item editor, and
// the checks an item passes before it is saved (supplier traceability homologation, the
// approval-limit rules of the material's group). The editors only bind values to them.

#include <QString>
#include <QStringList>

namespace orders {

// The lookup of materials in situation "D"; a direct-application item (aplicacaoDireta) also
// asks for direct purchase and a group the database user may buy directly.
QString sqlPesquisaMaterial(bool aplicacaoDireta);
// BuscaValores' table list, columns and condition for checking a typed material code.
inline const QString kTabelasMaterial = QStringLiteral(
    "TAURA_MAT.MATERIAL M, TAURA_MAT.FAMILIA F, TAURA_MAT.GRUPO G, TAURA_MAT.BRC_TIPO_MATERIAL BRC");
inline const QString kCamposMaterial = QStringLiteral(
    "M.NOME, M.CODIGO_UNIDADE_MEDIDA, NVL(BRC.ID_TIPO_MATERIAL_BRC, 0), NVL(BRC.DESCRICAO, '-')");
QString condicaoMaterial(bool aplicacaoDireta);

// Q_TipoIpi of the item editor: "P" "%" and "V" "$".
QStringList sqlTipoIpi();

// Q_FornecedorHomologBRC: the homologations of codigo_fornecedor, the latest first.
QStringList sqlFornecedorHomologBRC();
// Q_TipoMaterialHomologBRC: a row when homologation id_homolog_fornecedor covers the
// material type id_tipo_material_brc.
QStringList sqlTipoMaterialHomologBRC();
// Q_DadosPrimeiroItemIncluido: the first saved item of the order with application TIPO.
QStringList sqlDadosPrimeiroItemIncluido();
// The stored items of the order ANO_ORDEM_COMPRA / NUMERO_ORDEM_COMPRA other than ID_ITEM_COMPRA:
// ITENS, and RASTREADOS of them whose material is traceable.
QStringList sqlItensRastreadosGravados();
// A row when another item (not ID_ITEM_COMPRA) of the order already holds CODIGO_MATERIAL.
QStringList sqlMaterialNaOrdem();
// Whether the company codigo_empresa uses approval-limit rules for purchases.
QStringList sqlAtivaAlcadasCompras();
// The family and group of codigo_material, with their names.
QStringList sqlFamiliaGrupoMaterial();
// The approval rules of the company for family and group codigo_familia, codigo_grupo.
QStringList sqlRegraAlcadaGrupo();
// The distinct rule tuples of two family and group pairs: more than one row when they differ.
QStringList sqlRegrasAlcadaDiferentes();

// The item checks' messages.
inline const QString kMsgItemNaoRastreado = QStringLiteral(
    "ATENÇÃO! Já existe(m) item(s) rastreado(s) e não é permitido inserir um item não rastreado. Por favor verifique.");
inline const QString kMsgItemRastreado = QStringLiteral(
    "ATENÇÃO! Já existe(m) item(s) não rastreado(s) e não é permitido inserir um item rastreado. Por favor verifique.");
inline const QString kMsgFornecedorSemHomologacao = QStringLiteral(
    "ATENÇÃO! O Fornecedor informado não está com homologação vigente. Por favor verifique.");
QString msgTipoMaterialNaoHomologado(int tipo, const QString& descricao);
QString msgSemRegraAlcada(int familia, const QString& nomeFamilia, int grupo, const QString& nomeGrupo);
QString msgRegraAlcadaDivergente(int familia, const QString& nomeFamilia, int grupo, const QString& nomeGrupo);
// The material is already an item of the order (the database would refuse it as a duplicate key).
QString msgMaterialJaNaOrdem(double material, const QString& descricao);
// Leaving an item that cannot be completed.
inline const QString kMsgDescartaItem = QStringLiteral(
    "Este item não pode ser gravado como está. Deseja descartar as alterações do item e a distribuição "
    "feita para ele?");
inline const QString kMsgMaterialNaoLocalizado =
    QStringLiteral("ATENÇÃO! Material não localizada. Por favor verifique.");

}  // namespace orders
