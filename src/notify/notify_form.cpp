#include "notify_form.h"

#include "module/helper_query.h"
#include "module/helpers.h"
#include "notify/anexos_entidade.h"
#include "notify/notify_statements.h"
#include "notify/substitui_variavel.h"
#include "notify/tamanho_arquivo.h"
#include "platform/core/errors.h"
#include "platform/data/connection_lost.h"
#include "platform/data/transaction.h"
#include "platform/widgets/dialog_service.h"

#include <cmath>
#include <functional>
#include <optional>

namespace {

const QString kSequenciaNotificacao = QStringLiteral("TAURA.SQ_NOTIFICACAO");
const QString kListaAnexo = QStringLiteral("<LISTA_ANEXO>");
const QString kErroNotificacao = QStringLiteral("Erro ao gerar Notificação. Erro: ");
const QString kErroAnexo = QStringLiteral("Erro ao gerar Anexo Notificação. Erro: ");

// Empty text goes in as null, as the ERP's database stores it.
void bindTexto(erp::Param& param, const QString& texto)
{
    if (texto.isEmpty()) {
        param.setDataType(erp::ParamType::String);
        param.clear();
    } else {
        param.setAsString(texto);
    }
}

// A number given as any variant; null stays null so that the database judges a missing value.
void bindNumero(erp::Param& param, const erp::Variant& valor)
{
    if (valor.isNullOrEmpty()) {
        param.setDataType(erp::ParamType::Float);
        param.clear();
    } else {
        param.setAsFloat(valor.toDouble());
    }
}

// Runs one insert. A failure gives its text after prefixo; a silent abort goes on to the caller,
// and so does a lost session: the caller's transaction and what it had set up in the session
// (its key lists) went with it, so the caller's action cannot go on as if one e-mail had failed.
std::optional<QString> executaInsert(const QString& prefixo, const std::function<void()>& insert)
{
    try {
        insert();
        return std::nullopt;
    } catch (const erp::Abort&) {
        throw;
    } catch (const erp::ConnectionLost&) {
        throw;
    } catch (const erp::Error& e) {
        return prefixo + e.message();
    } catch (const std::exception& e) {
        return prefixo + QString::fromUtf8(e.what());
    }
}

}  // namespace

TF_NotifyXE::TF_NotifyXE(QWidget* AOwner)
    : TCF_Single_FormXE(AOwner),
      qryInsereNotificacao(&erp::mainConnection()),
      qryInsereAnexo(&erp::mainConnection())
{
    setObjectName(QStringLiteral("F_NotifyXE"));
    qryInsereNotificacao.setObjectName(QStringLiteral("qryInsereNotificacao"));
    qryInsereNotificacao.setSql(notify::sqlInsereNotificacao());
    qryInsereAnexo.setObjectName(QStringLiteral("qryInsereAnexo"));
    qryInsereAnexo.setSql(notify::sqlInsereAnexo());
}

TF_NotifyXE::~TF_NotifyXE() = default;

bool TF_NotifyXE::notificar(const TNotificacoesList& pListaNotificacoes)
{
    bool algumGravado = false;
    bool algumaFalha = false;
    notificacoesGravadas.clear();
    falhas.clear();
    for (const auto& item : pListaNotificacoes) {
        const TNotificacoes& notificacao = *item.object;
        // Outside the guard: without its sequence no notification can be written at all.
        const auto idNotificacao =
            static_cast<std::int64_t>(std::llround(ProximoSequencial(kSequenciaNotificacao)));

        const std::vector<const TAnexo*> anexos = notify::anexosDaNotificacao(notificacao);
        if (TTagList* tags = notificacao.Entidade().ListaTags.get()) {
            const int i = tags->indexOf(kListaAnexo);
            if (i >= 0)
                tags->objects(i).valor = notify::listaNomesAnexos(anexos);
        }

        const std::optional<QString> falha = gravaNotificacao(notificacao, idNotificacao, anexos);
        if (falha) {
            algumaFalha = true;
            falhas << *falha;
            if (mostraFalhas)
                erp::messageDlg(*falha, erp::MsgKind::Error, erp::MsgButtons::Ok);
            continue;
        }
        algumGravado = true;
        notificacoesGravadas.push_back(idNotificacao);
    }
    // A later success must not hide an earlier failure: the caller asks the user to try again
    // only when this is false.
    return algumGravado && !algumaFalha;
}

std::optional<QString> TF_NotifyXE::gravaNotificacao(const TNotificacoes& notificacao, std::int64_t idNotificacao,
                                                     const std::vector<const TAnexo*>& anexos)
{
    // The row and its files commit together: the delivery service never finds the e-mail
    // without them. Inside the caller's transaction the caller commits, and what a failure
    // wrote of this notification is taken back here.
    erp::Connection& conexao = *qryInsereNotificacao.connection();
    std::optional<erp::Transaction> propria;
    if (!conexao.inTransaction())
        propria.emplace(conexao);
    std::optional<QString> falha = insereNotificacao(notificacao, idNotificacao);
    if (falha)
        return falha;  // no row, so none of its attachments; the transaction rolls back
    for (const TAnexo* anexo : anexos) {
        falha = insereAnexo(idNotificacao, *anexo);
        if (falha)
            break;
    }
    if (!falha) {
        if (propria)
            propria->commit();
        return std::nullopt;
    }
    if (propria)
        propria->rollback();
    else
        retiraNotificacao(idNotificacao);
    return falha;
}

void TF_NotifyXE::retiraNotificacao(std::int64_t idNotificacao)
{
    erp::Query q(qryInsereNotificacao.connection());
    for (const QStringList& sql : {notify::sqlRetiraAnexos(), notify::sqlRetiraNotificacao()}) {
        q.close();
        q.setSql(sql);
        q.paramByName(QStringLiteral("ID_NOTIFICACAO")).setAsInteger(idNotificacao);
        q.execute();
    }
}

std::optional<QString> TF_NotifyXE::insereNotificacao(const TNotificacoes& notificacao, std::int64_t idNotificacao)
{
    return executaInsert(kErroNotificacao, [&] {
        const TTagList* tags = notificacao.Entidade().ListaTags.get();
        erp::Query& q = qryInsereNotificacao;
        q.paramByName(QStringLiteral("id_notificacao")).setAsInteger(idNotificacao);
        bindNumero(q.paramByName(QStringLiteral("id_processo_notificacao")), notificacao.idProcesso);
        q.paramByName(QStringLiteral("tipo")).setAsString(QStringLiteral("E"));
        // Sender, recipients and subject become mail headers: no line break may reach them.
        bindTexto(q.paramByName(QStringLiteral("remetente")), notify::umaLinha(notificacao.remetente.toString()));
        bindTexto(q.paramByName(QStringLiteral("destinatario")), notify::umaLinha(notificacao.destinatario.toString()));
        bindTexto(q.paramByName(QStringLiteral("assunto")),
                  notify::substituiVariaveis(tags, notificacao.assunto.toString(), notify::Destino::Cabecalho));
        const QString corpo = notificacao.mensagem.toString();
        const QString mensagem =
            notify::substituiVariaveis(tags, corpo, notify::corpoHtml(corpo) ? notify::Destino::Html : notify::Destino::Texto);
        erp::Param& pMensagem = q.paramByName(QStringLiteral("mensagem"));
        if (mensagem.isEmpty()) {
            pMensagem.setDataType(erp::ParamType::Memo);
            pMensagem.clear();
        } else {
            pMensagem.setAsMemo(mensagem);
        }
        bindTexto(q.paramByName(QStringLiteral("tabela")), notificacao.tabela.toString());
        bindTexto(q.paramByName(QStringLiteral("chave")), notificacao.chave.toString());
        bindNumero(q.paramByName(QStringLiteral("codigo_empresa")), notificacao.codigoEmpresa);
        q.execute();
    });
}

std::optional<QString> TF_NotifyXE::insereAnexo(std::int64_t idNotificacao, const TAnexo& anexo)
{
    erp::Query& q = qryInsereAnexo;
    std::optional<QString> falha = executaInsert(kErroAnexo, [&] {
        q.paramByName(QStringLiteral("ID_NOTIFICACAO")).setAsInteger(idNotificacao);
        q.paramByName(QStringLiteral("ANEXO")).setAsBlob(notify::lerArquivo(anexo.caminhoArquivo.toString()));
        bindTexto(q.paramByName(QStringLiteral("NOME_ARQUIVO")), anexo.nomeArquivo.toString());
        q.execute();
    });
    // The file's bytes are not needed once written; a large file should not stay in memory.
    erp::Param& pAnexo = q.paramByName(QStringLiteral("ANEXO"));
    pAnexo.clear();
    return falha;
}

QString TF_NotifyXE::SubstituiVariavelMensagem(const TTagList* ListaTags,
                                               const QString& mensagemOriginal) const
{
    return notify::substituiVariaveis(ListaTags, mensagemOriginal);
}

std::int64_t TF_NotifyXE::TamanhoArquivoBytes(const QString& arquivo) const
{
    return notify::tamanhoArquivoBytes(arquivo);
}

QString TF_NotifyXE::getTamanhoArquivoFormatado(const QString& Caminho) const
{
    return FormataTamanhoBytes(TamanhoArquivoBytes(Caminho));
}
