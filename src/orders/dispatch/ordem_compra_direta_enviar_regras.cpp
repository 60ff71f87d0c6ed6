// The sending itself: the two passes of "Enviar", the queueing of one supplier's e-mail and the
// marking of a sent order.
#include "ordem_compra_direta_enviar.h"
#include "ordem_compra_direta_enviar_sql.h"

#include "framework/preview_xe.h"
#include "module/helper_query.h"
#include "module/helpers.h"
#include "notify/notify_form.h"
#include "platform/core/errors.h"
#include "platform/data/query.h"
#include "platform/data/transaction.h"
#include "platform/report/report_output.h"
#include "platform/widgets/dialog_service.h"
#include "platform/widgets/progress_service.h"

#include <QComboBox>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <optional>

namespace {

// Two separate number lists: b_EnviarClick clears and fills them, and the same constant is passed
// again when the document is produced, so both places must agree on the channel.
constexpr int kListaImpressao = 1;
constexpr int kListaEmail = 2;
const QString kArquivo = QStringLiteral("ORDEM_COMPRA.PDF");

QString campo(const erp::Query& q, const char* nome)
{
    return q.fieldByName(QLatin1String(nome)).asString();
}

double numero(const erp::Query& q, const char* nome)
{
    return q.fieldByName(QLatin1String(nome)).asFloat();
}

void reabre(erp::Query& q, const std::vector<std::pair<const char*, erp::Variant>>& params)
{
    q.close();
    for (const auto& [nome, valor] : params)
        q.paramByName(QLatin1String(nome)).setValue(valor);
    q.open();
}

const QString kSemItemAprovado = QStringLiteral("nenhum item aprovado");
const QString kSemEmail = QStringLiteral("fornecedor sem e-mail cadastrado");
const QString kEnviadaEmOutraEstacao = QStringLiteral("enviada por e-mail em outra estação depois que esta janela abriu");
const QString kCancelada = QStringLiteral("envio cancelado pelo usuário");
const QString kJaNaFila = QStringLiteral("e-mail já na fila de envio");
const QString kErroNotificacao = QStringLiteral("erro ao gerar a notificação de e-mail");

// The numbers are doubles; the casts keep decimals out of the text, so 2024.0 and 15.0 read
// 2024/15.
QString nome(const orders::OrdemDocumento& o)
{
    return QStringLiteral("%1/%2").arg(qint64(o.ano)).arg(qint64(o.numero));
}

// One line of the closing message: the order and why it stayed unsent.
QString naoEnviada(const orders::OrdemDocumento& o, const QString& motivo)
{
    return nome(o) + QStringLiteral(": ") + motivo;
}

// Where a pass stands, as the progress window shows it: the order and its place among n.
QString etapa(const QString& acao, const orders::OrdemDocumento& o, qint64 posicao, qint64 n)
{
    // For order 2024/15, first of three, the e-mail pass shows "Enviando a ordem 2024/15 (1 de
    // 3)…".
    return QStringLiteral("%1 %2 (%3 de %4)…").arg(acao, nome(o)).arg(posicao).arg(n);
}

// Shows a refusal and stops the whole sending.
[[noreturn]] void interrompe(const QString& texto, erp::MsgKind tipo)
{
    erp::messageDlg(texto, tipo, erp::MsgButtons::Ok);
    // Does not return: the remaining orders and the closing message of b_EnviarClick are skipped,
    // while orders queued and marked earlier in the pass stay so.
    erp::abortAction();
}

}  // namespace

void TF_OrdemCompraDiretaEnviar::b_EnviarClick()
{
    LimpaClausulaIn(kListaImpressao);
    LimpaClausulaIn(kListaEmail);
    erp::Query& q = *Q_Fornecedor;
    int contados = 0;
    qint64 emails = 0;
    std::vector<orders::OrdemDocumento> impressas;
    for (q.first(); !q.eof(); q.next()) {
        if (q.fieldByName(QStringLiteral("ENVIAR_ORDEM")).asInteger() != 1)
            continue;
        ++contados;
        const erp::Variant numeroOrdem(numero(q, "NUMERO_ORDEM_COMPRA"));
        if (campo(q, "FORMA_ENVIO") == QLatin1String("Impresso")) {
            InsereClausulaIn(kListaImpressao, numeroOrdem);
            impressas.push_back({numero(q, "ANO_ORDEM_COMPRA"), numero(q, "NUMERO_ORDEM_COMPRA")});
        } else {
            InsereClausulaIn(kListaEmail, numeroOrdem);
            ++emails;
        }
    }
    if (contados == 0) {
        erp::messageDlg(QStringLiteral("É necessário informar o(s) fornecedor(es) que deseja enviar a ordem de compra !"),
                        erp::MsgKind::Error, erp::MsgButtons::Ok);
        return;
    }
    Envio envio;
    if (emails > 0
        && erp::messageDlg(QStringLiteral("Deseja enviar o E-Mail para todos os fornecedores selecionados ?"),
                           erp::MsgKind::Confirmation, erp::MsgButtons::YesNo)
               == erp::MsgResult::Yes)
        enviaEmails(emails, envio);
    // A cancel stops the whole sending: nothing is printed after it.
    if (envio.cancelado) {
        for (const orders::OrdemDocumento& o : impressas)
            envio.naoEnviadas << naoEnviada(o, kCancelada);
    } else {
        imprime(impressas, envio);
    }
    // What another workstation did meanwhile is told apart from what this sending left undone.
    if (!envio.outraEstacao.isEmpty())
        erp::messageDlg(QStringLiteral("OPERAÇÃO NÃO PERMITIDA! As ordens de compra abaixo não foram enviadas de novo:\n")
                            + envio.outraEstacao.join(u'\n'),
                        erp::MsgKind::Error, erp::MsgButtons::Ok);
    // Orders whose e-mail was waiting in the queue already: marked, not mailed twice.
    if (!envio.jaNaFila.isEmpty())
        erp::messageDlg(QStringLiteral("As ordens de compra abaixo já tinham e-mail na fila de envio; nenhum outro foi gerado:\n")
                            + envio.jaNaFila.join(u'\n'),
                        erp::MsgKind::Information, erp::MsgButtons::Ok);
    // The buyer learns in one message which orders the supplier did not get, and why; after a
    // cancel, also which ones he did get.
    if (envio.naoEnviadas.isEmpty())
        return;
    QString texto = QStringLiteral("ATENÇÃO: As ordens de compra abaixo não foram enviadas:\n") + envio.naoEnviadas.join(u'\n');
    if (envio.cancelado)
        texto += envio.enviadas.isEmpty()
                     ? QStringLiteral("\n\nO envio foi cancelado pelo usuário; nenhuma ordem de compra foi enviada.")
                     : QStringLiteral("\n\nO envio foi cancelado pelo usuário. Foram enviadas:\n") + envio.enviadas.join(u'\n');
    erp::messageDlg(texto, erp::MsgKind::Warning, erp::MsgButtons::Ok);
}

void TF_OrdemCompraDiretaEnviar::enviaEmails(qint64 emails, Envio& envio)
{
    // A folder of this sending alone: two sendings never overwrite each other's file, and the
    // file goes with the folder.
    QTemporaryDir pasta;
    if (!pasta.isValid())
        throw erp::Error(QStringLiteral("Não foi possível criar a pasta temporária do envio: %1").arg(pasta.errorString()));
    const QString caminho = pasta.filePath(kArquivo);
    const std::unique_ptr<erp::Progress> progresso = erp::progressService().start(QStringLiteral("Envio das ordens de compra"));
    progresso->setTotal(emails);
    qint64 feitas = 0;
    erp::Query& q = *Q_Fornecedor;
    for (q.first(); !q.eof(); q.next()) {
        if (q.fieldByName(QStringLiteral("ENVIAR_ORDEM")).asInteger() != 1 || campo(q, "FORMA_ENVIO") == QLatin1String("Impresso"))
            continue;
        const double ano = numero(q, "ANO_ORDEM_COMPRA");
        const double num = numero(q, "NUMERO_ORDEM_COMPRA");
        // Asked only between two orders: the one before is queued and marked, or neither, and
        // this one and the rest stay as they are.
        envio.cancelado = envio.cancelado
                          || !progresso->report(feitas, etapa(QStringLiteral("Enviando a ordem"), {ano, num}, feitas + 1, emails));
        ++feitas;
        if (envio.cancelado) {
            envio.naoEnviadas << naoEnviada({ano, num}, kCancelada);
            continue;
        }
        reabre(*Q_Dados_Empresa, {{"CODIGO_EMPRESA", q.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value()}});
        ppReport1->Abre(kListaEmail, num, ano);
        const orders::ProducaoDocumento producao = ppReport1->Gera();
        if (producao.ordens.empty()) {
            envio.naoEnviadas << naoEnviada({ano, num}, kSemItemAprovado);
            continue;
        }
        erp::report::writePdf(producao.documento, caminho, QStringLiteral("Ordem de Compra"));

        const erp::Query& e = *Q_Dados_Empresa;
        auto empresa = [&e](const char* nome) { return e.isEmpty() ? QString() : campo(e, nome); };
        TEntidade entidade;
        entidade.idEntidade = q.fieldByName(QStringLiteral("ID_ENTIDADE")).value();
        entidade.adicionarTag(QStringLiteral("<LISTA_ANEXO>"), kArquivo);
        entidade.adicionarTag(QStringLiteral("<NUMERO_ORDEM_COMPRA>"), campo(q, "ORDEM_COMPRA_FORNECEDOR"));
        entidade.adicionarTag(QStringLiteral("<LINK_COTACAO>"), empresa("LINK_COTACAO_WEB"));
        entidade.adicionarTag(QStringLiteral("<NOME_COMPRADOR>"), empresa("NOME_COMPRADOR"));
        entidade.adicionarTag(QStringLiteral("<E_MAIL_COMPRADOR>"), empresa("E_MAIL_COMPRADOR"));
        entidade.adicionarTag(QStringLiteral("<RAZAO_SOCIAL_EMPRESA>"), empresa("RAZAO_SOCIAL_EMPRESA"));
        entidade.adicionarTag(QStringLiteral("<ENDERECO_EMPRESA>"), empresa("ENDERECO_EMPRESA"));
        entidade.adicionarTag(QStringLiteral("<FONE_EMPRESA>"), empresa("FONE_EMPRESA"));
        entidade.adicionarTag(QStringLiteral("<RAZAO_SOCIAL_FORNECEDOR>"), campo(q, "RAZAO_SOCIAL_FORNECEDOR"));
        entidade.adicionarTag(QStringLiteral("<NOME_VENDEDOR>"), campo(q, "NOME_VENDEDOR"));
        // Sent only when the supplier's e-mail is in the queue with the document; the browser's
        // row shows the mark once it is committed.
        const QString motivo = NotificarFornecedor(entidade, caminho);
        const bool marcada = motivo.isEmpty() || motivo == kJaNaFila || motivo == kEnviadaEmOutraEstacao;
        if (marcada && AtualizaNavegador)
            AtualizaNavegador(num, ano);
        if (motivo.isEmpty())
            envio.enviadas << nome({ano, num}) + QStringLiteral(" (e-mail)");
        else if (motivo == kEnviadaEmOutraEstacao)
            envio.outraEstacao << naoEnviada({ano, num}, motivo);
        else if (motivo == kJaNaFila)
            envio.jaNaFila << nome({ano, num});
        else
            envio.naoEnviadas << naoEnviada({ano, num}, motivo);
    }
}

QString TF_OrdemCompraDiretaEnviar::NotificarFornecedor(TEntidade& entidade, const QString& caminho)
{
    const erp::Query& f = *Q_Fornecedor;
    erp::Query& d = *qryDadosEmail;
    reabre(d, {{"ANO_ORDEM_COMPRA", f.fieldByName(QStringLiteral("ANO_ORDEM_COMPRA")).value()},
               {"NUMERO_ORDEM_COMPRA", f.fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).value()},
               {"ID_ENTIDADE", entidade.idEntidade},
               {"CODIGO_EMPRESA", f.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value()}});
    if (d.isEmpty()) {
        const std::optional<NamedValueList> parametros =
            BuscaValores(QStringLiteral("TAURA_MAT.PARAMETRO_MATERIAIS"), QStringLiteral("ID_AUTO_TEXTO_ORDEM_COMPRA"),
                         QStringLiteral("CODIGO_EMPRESA"), f.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value());
        if (parametros && parametros->at(0).value.isEmpty())
            interrompe(QStringLiteral("ATENÇÃO! Não foi informado o Auto Texto do grupo Ordem Compra, aba Compras nos "
                                      "Parâmetros Materiais. Por favor verifique."),
                       erp::MsgKind::Error);
        interrompe(QStringLiteral("ATENÇÃO: Não existe dados para o Envio do email. Por favor verifique os parâmetros no "
                                  "Cadastro de Empresa."),
                   erp::MsgKind::Warning);
    }
    const QString remetente = cmbRemetente->currentText().trimmed();
    if (remetente.isEmpty())
        interrompe(QStringLiteral("ATENÇÃO! O Remetente não foi informado no cadastro de Processo notificação. Por favor verifique."),
                   erp::MsgKind::Error);
    if (numero(d, "ID_AUTO_TEXTO_ORDEM_COMPRA") <= 0)
        interrompe(QStringLiteral("ATENÇÃO! Não foi informado o Auto Texto do grupo Ordem Compra nos Parâmetros Materiais. Por "
                                  "favor verifique."),
                   erp::MsgKind::Error);
    const qint64 limite = d.fieldByName(QStringLiteral("TAMANHO_MAXIMO_ANEXO")).asInteger();

    TF_NotifyXE escritor;
    escritor.mostraFalhas = false;  // shown once the order's transaction is over
    TNotificacoes notificacao;
    notificacao.chave = d.fieldByName(QStringLiteral("ID_ORDEM_COMPRA")).value();
    notificacao.tabela = QStringLiteral("TAURA_MAT.ORDEM_COMPRA");
    notificacao.remetente = remetente;
    notificacao.destinatario = EmailsEntidade(entidade.idEntidade);
    // Queued without a recipient, the e-mail would go nowhere and the order would count as sent.
    if (notificacao.destinatario.toString().isEmpty())
        return kSemEmail;
    notificacao.assunto = d.fieldByName(QStringLiteral("ASSUNTO")).value();
    notificacao.mensagem = d.fieldByName(QStringLiteral("MENSAGEM")).value();
    notificacao.nome = d.fieldByName(QStringLiteral("RAZAO_SOCIAL")).value();
    notificacao.codigoEmpresa = d.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value();
    notificacao.idProcesso = d.fieldByName(QStringLiteral("ID_PROCESSO_NOTIFICACAO")).value();
    notificacao.setEntidade(entidade);

    // An e-mail without its document tells the supplier nothing: it is not queued.
    if (caminho.isEmpty())
        return QStringLiteral("nenhum arquivo a anexar");
    TAnexo anexo;
    anexo.caminhoArquivo = caminho;
    anexo.nomeArquivo = QFileInfo(caminho).fileName();
    anexo.tamanhoArquivo = escritor.getTamanhoArquivoFormatado(caminho);
    if (escritor.TamanhoArquivoBytes(caminho) > limite * 1048576) {
        erp::messageDlg(QStringLiteral("ATENÇÃO: Cada arquivo anexado deverá ter no máximo %1 Mb.\n"
                                       "Os Arquivos abaixo não serão anexados.\n"
                                       "Arquivo: %2 Ordem Compra: %3")
                            .arg(limite)
                            .arg(anexo.nomeArquivo.toString(), campo(f, "NUMERO_ORDEM_COMPRA")),
                        erp::MsgKind::Warning, erp::MsgButtons::Ok);
        return QStringLiteral("o arquivo %1 passa de %2 Mb; o e-mail não foi gerado").arg(anexo.nomeArquivo.toString()).arg(limite);
    }
    notificacao.ListaAnexos.add(anexo.nomeArquivo.toString(), &anexo);

    const QString chave = notificacao.chave.toString();
    const double numeroOrdem = numero(f, "NUMERO_ORDEM_COMPRA");
    const double anoOrdem = numero(f, "ANO_ORDEM_COMPRA");
    QString motivo;
    {
        // The e-mail, its document and the order's mark commit together, or none does; the
        // order's row stays locked until then (no message box meanwhile), so of two workstations
        // sending the order one mails it, and a sending repeated after a failure finds what the
        // queue already holds.
        erp::Transaction envio(*f.connection());
        const NaFila naFila = emailNaFila(chave);
        bool enfileirada = false;
        if (naFila == NaFila::Nenhum) {
            TNotificacoesList lista;
            lista.add(chave, &notificacao);
            enfileirada = escritor.notificar(lista);
            if (!enfileirada)
                motivo = kErroNotificacao;
        } else {
            motivo = naFila == NaFila::OutraEstacao ? kEnviadaEmOutraEstacao : kJaNaFila;
        }
        if (motivo.isEmpty() || naFila != NaFila::Nenhum) {
            orders::marcaOrdemEnviada(numeroOrdem, anoOrdem);
            envio.commit();
        }
        // Known only once committed: every e-mail of the order the queue holds up to this one is
        // this dialog's own or was seen before it.
        if (enfileirada)
            for (const std::int64_t id : escritor.notificacoesGravadas)
                notificacoesProprias_[chave] = double(id);
    }
    for (const QString& falha : escritor.falhas)
        erp::messageDlg(falha, erp::MsgKind::Error, erp::MsgButtons::Ok);
    if (motivo == kErroNotificacao)
        erp::messageDlg(QStringLiteral("ATENÇÃO: Erro ao gerar a notificação de email. Por favor tente novamente."),
                        erp::MsgKind::Error, erp::MsgButtons::Ok);
    return motivo;
}

TF_OrdemCompraDiretaEnviar::NaFila TF_OrdemCompraDiretaEnviar::emailNaFila(const QString& chave)
{
    const erp::Query& f = *Q_Fornecedor;
    erp::Query reserva(f.connection());
    reserva.setSql(orders::envio::sqlReservaOrdem());
    reabre(reserva, {{"ANO_ORDEM_COMPRA", f.fieldByName(QStringLiteral("ANO_ORDEM_COMPRA")).value()},
                     {"NUMERO_ORDEM_COMPRA", f.fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).value()}});
    erp::Query fila(f.connection());
    fila.setSql(orders::envio::sqlEmailNaFila());
    reabre(fila, {{"CHAVE", erp::Variant(chave)}});
    const double naFila = fila.field(0).asFloat();
    if (naFila <= 0)
        return NaFila::Nenhum;
    // Newer than what this window saw and than its own e-mail of the order: another
    // workstation's doing. Anything older was waiting already, whoever queued it.
    const auto propria = notificacoesProprias_.find(chave);
    const double visto = propria == notificacoesProprias_.end() ? ultimaNotificacao_ : std::max(ultimaNotificacao_, propria->second);
    return naFila > visto ? NaFila::OutraEstacao : NaFila::JaNaFila;
}

QString TF_OrdemCompraDiretaEnviar::EmailsEntidade(const erp::Variant& idEntidade)
{
    reabre(*qryEntidade, {{"id_entidade", idEntidade}});
    QStringList emails;
    for (qryEntidade->first(); !qryEntidade->eof(); qryEntidade->next()) {
        // A blank address is no address.
        const QString email = qryEntidade->field(0).asString();
        if (!email.trimmed().isEmpty())
            emails << email;
    }
    return emails.join(u';');
}

void TF_OrdemCompraDiretaEnviar::AtualizarOrdemCompra(double Numero, double Ano)
{
    orders::marcaOrdemEnviada(Numero, Ano);
    if (AtualizaNavegador)
        AtualizaNavegador(Numero, Ano);
}

void TF_OrdemCompraDiretaEnviar::imprime(const std::vector<orders::OrdemDocumento>& ordens, Envio& envio)
{
    if (ordens.empty())
        return;
    // Every ticked order, whatever its year, in one document, by year and number. A cancel
    // stops the preparing: the orders prepared before it are shown, the rest are left as they
    // were.
    std::vector<orders::OrdemDocumento> fila = ordens;
    // The sorted copy gives each order its place in the progress window; GeraOrdens receives
    // ordens itself.
    std::sort(fila.begin(), fila.end());
    std::optional<orders::OrdemDocumento> parada;
    orders::ProducaoDocumento producao;
    {
        const std::unique_ptr<erp::Progress> progresso =
            erp::progressService().start(QStringLiteral("Impressão das ordens de compra"));
        const auto total = static_cast<qint64>(fila.size());
        progresso->setTotal(total);
        producao = ppReport1->GeraOrdens(ordens, kListaImpressao, [&](const orders::OrdemDocumento& o) {
            // The place comes from the sorted queue, not from a counter: among 2023/15, 2024/3 and
            // 2024/8, the order 2024/3 is found at index 1 and shown as 2 de 3 with 1 done.
            const auto feitas = static_cast<qint64>(std::lower_bound(fila.begin(), fila.end(), o) - fila.begin());
            if (progresso->report(feitas, etapa(QStringLiteral("Preparando a impressão da ordem"), o, feitas + 1, total)))
                return true;
            parada = o;
            return false;
        });
    }  // closed before the preview opens
    envio.cancelado = parada.has_value();
    // An order missing from the produced ones was either cut off by the cancel or had no approved
    // item. If the cancel fell on 2024/5, a missing 2024/3 gets kSemItemAprovado and 2024/8 gets
    // kCancelada. This relies on the orders being prepared by year and number.
    for (const orders::OrdemDocumento& o : ordens)
        if (std::find(producao.ordens.begin(), producao.ordens.end(), o) == producao.ordens.end())
            envio.naoEnviadas << naoEnviada(o, parada && o >= *parada ? kCancelada : kSemItemAprovado);
    if (producao.ordens.empty())
        return;
    bool marcadas = false;
    // Runs when the document is shown and again on printing. It only raises a flag for the closing
    // list, which is filled once after the preview, so an order is not listed twice however often
    // it is printed.
    auto marca = [this, &producao, &marcadas] {
        ppReport1->MarcaEnviadas(producao);
        marcadas = true;
    };
    TCF_PreviewXE preview(this);
    preview.OnPrint = marca;
    preview.Execute([&producao, &marca] {
        // Showing the orders is producing them: they are sent.
        marca();
        return producao.documento;
    });
    if (marcadas)
        for (const orders::OrdemDocumento& o : producao.ordens)
            envio.enviadas << nome(o) + QStringLiteral(" (impressa)");
}
