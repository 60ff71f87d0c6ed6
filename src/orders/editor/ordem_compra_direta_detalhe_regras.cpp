// TF_OrdemCompraDiretaDetalhe: the rules of the header's code fields.
#include "ordem_compra_direta_detalhe.h"

#include "module/helpers.h"
#include "platform/core/errors.h"
#include "platform/data/query.h"
#include "platform/widgets/dialog_service.h"

#include <initializer_list>

namespace {

void limpa(erp::Query& q, std::initializer_list<const char*> campos)
{
    for (const char* campo : campos)
        q.fieldByName(QString::fromLatin1(campo)).clear();
}

// The code of the field, null as 0; 0 clears the derived columns and ends the rule.
bool semCodigo(erp::Query& q, const char* campo, std::initializer_list<const char*> derivados)
{
    if (q.fieldByName(QString::fromLatin1(campo)).asFloat() != 0)
        return false;
    limpa(q, derivados);
    return true;
}

[[noreturn]] void recusa(erp::Query& q, const QString& mensagem, std::initializer_list<const char*> derivados)
{
    erp::messageDlg(mensagem, erp::MsgKind::Error, erp::MsgButtons::Ok);
    limpa(q, derivados);
    erp::abortAction();
}

erp::Variant chave(erp::Query& q, const char* campo)
{
    return q.fieldByName(QString::fromLatin1(campo)).value();
}

}  // namespace

void TF_OrdemCompraDiretaDetalhe::edtFornecedorExit(QObject*)
{
    erp::Query& q = ordem();
    if (semCodigo(q, "CODIGO_FORNECEDOR", {"RAZAO_SOCIAL_FORNECEDOR"}))
        return;
    const erp::Variant razao = BuscaValor(QStringLiteral("TAURA_MAT.FORNECEDOR"), QStringLiteral("RAZAO_SOCIAL"),
                                          QStringLiteral("CODIGO_FORNECEDOR"), chave(q, "CODIGO_FORNECEDOR"));
    if (razao.isNull())
        recusa(q, QStringLiteral("ATENÇÃO! Fornecedor não localizado. Por favor verifique."), {"RAZAO_SOCIAL_FORNECEDOR"});
    q.fieldByName(QStringLiteral("RAZAO_SOCIAL_FORNECEDOR")).setValue(razao);
}

void TF_OrdemCompraDiretaDetalhe::edtCategoriaExit(QObject*)
{
    erp::Query& q = ordem();
    const std::initializer_list<const char*> derivados = {"ID_CATEGORIA_COMPRA_DIRETA", "DESCRICAO_CATEGORIA",
                                                         "SOLICITA_JUSTIFICATIVA", "APLICACAO"};
    if (semCodigo(q, "CODIGO_CATEGORIA", derivados))
        return;
    const auto categoria = BuscaValores(QStringLiteral("TAURA_MAT.CATEGORIA_COMPRA_DIRETA"),
                                        QStringLiteral("ID_CATEGORIA_COMPRA_DIRETA, DESCRICAO, SOLICITA_JUSTIFICATIVA, APLICACAO"),
                                        QStringLiteral("CODIGO"), chave(q, "CODIGO_CATEGORIA"));
    if (!categoria)
        recusa(q, QStringLiteral("ATENÇÃO! Categoria não localizada. Por favor verifique."), derivados);
    // The category with id 1 is never chosen for an order, also when typed by hand.
    if (categoria->at(0).value == QLatin1String("1"))
        recusa(q,
               QStringLiteral("ATENÇÃO! Categoria (") + q.fieldByName(QStringLiteral("CODIGO_CATEGORIA")).asString()
                   + QStringLiteral(" - ") + categoria->at(1).value + QStringLiteral(") não permitida. Por favor verifique."),
               derivados);
    auto valor = [&](std::size_t i) {
        return categoria->at(i).value.isEmpty() ? erp::Variant() : erp::Variant(categoria->at(i).value);
    };
    q.fieldByName(QStringLiteral("ID_CATEGORIA_COMPRA_DIRETA")).setValue(valor(0));
    q.fieldByName(QStringLiteral("DESCRICAO_CATEGORIA")).setValue(valor(1));
    q.fieldByName(QStringLiteral("SOLICITA_JUSTIFICATIVA")).setValue(valor(2));
    q.fieldByName(QStringLiteral("APLICACAO")).setValue(valor(3));
}

void TF_OrdemCompraDiretaDetalhe::edtMoedaExit(QObject*)
{
    erp::Query& q = ordem();
    if (semCodigo(q, "CODIGO_INDICE", {"DESCRICAO_MOEDA_CIFRA"}))
        return;
    const auto moeda = BuscaValores(QStringLiteral("TAURA_FIN.INDICE"), QStringLiteral("CIFRA, DESCRICAO"),
                                    QStringLiteral("CODIGO_INDICE"), chave(q, "CODIGO_INDICE"));
    if (!moeda)
        recusa(q, QStringLiteral("ATENÇÃO! Moeda não localizada. Por favor verifique."), {"DESCRICAO_MOEDA_CIFRA"});
    q.fieldByName(QStringLiteral("DESCRICAO_MOEDA_CIFRA"))
        .setAsString(QLatin1Char('(') + moeda->at(0).value + QStringLiteral(") ") + moeda->at(1).value);
}

void TF_OrdemCompraDiretaDetalhe::edtLocalEntregaExit(QObject*)
{
    erp::Query& q = ordem();
    if (semCodigo(q, "SEQUENCIAL_LOCAL_ENTREGA", {"LOCAL_ENTREGA"}))
        return;
    const auto local = BuscaValores(QStringLiteral("TAURA_MAT.LOCAL_ENTREGA"), QStringLiteral("DESCRICAO_LOCAL"),
                                    QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA"), chave(q, "SEQUENCIAL_LOCAL_ENTREGA"));
    if (!local)
        recusa(q, QStringLiteral("ATENÇÃO! Local de Entrega não localizado. Por favor verifique."), {"LOCAL_ENTREGA"});
    q.fieldByName(QStringLiteral("LOCAL_ENTREGA")).setAsString(local->at(0).value);
}

void TF_OrdemCompraDiretaDetalhe::edtTransportadoraExit(QObject*)
{
    erp::Query& q = ordem();
    if (semCodigo(q, "SEQUENCIAL_TRANSPORTADORA", {"RAZAO_SOCIAL_TRANSPORTADORA"}))
        return;
    const auto transportadora = BuscaValores(QStringLiteral("TAURA_VEN.TRANSPORTADORA"), QStringLiteral("RAZAO_SOCIAL"),
                                             QStringLiteral("SEQUENCIAL_TRANSPORTADORA"),
                                             chave(q, "SEQUENCIAL_TRANSPORTADORA"));
    if (!transportadora)
        recusa(q, QStringLiteral("ATENÇÃO! Transportadora não localizada. Por favor verifique."),
               {"RAZAO_SOCIAL_TRANSPORTADORA"});
    q.fieldByName(QStringLiteral("RAZAO_SOCIAL_TRANSPORTADORA")).setAsString(transportadora->at(0).value);
}
