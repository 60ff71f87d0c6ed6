// Sending ticked orders from the browser: the sending dialog's e-mail pass (the queued
// notification with the PDF) and print pass (the preview), and which orders end as sent.
#include "envio_fixture.h"

#include "platform/erpdb/database.h"
#include "platform/erpdb/schema/fixture/test_engine.h"
#include "platform/erpdb/session.h"
#include "support/pdf_text.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace erp::test {
namespace {

// One sending runs both passes: the "F" order goes to the preview and the "E" order to the e-mail
// queue, and both end as sent. The answers and the preview handler are scripted before envia,
// because the windows open inside that call.
TEST_F(EnvioTest, OnePrintedAndOneEmailedSupplier)
{
    const OrderKey impressa = ordemDe(QStringLiteral("F"));
    const OrderKey emailada = ordemDe(QStringLiteral("E"));
    abre();
    boxes.expect(MsgResult::Yes, QStringLiteral("Deseja enviar o E-Mail para todos os fornecedores selecionados ?"));
    vePreview();
    envia({impressa, emailada});

    // The "E" order is the second one created, hence vendas2. Tests that create their e-mailed
    // order first expect vendas1.
    EXPECT_EQ(notificacoes(QStringLiteral("DESTINATARIO")), QStringList{QStringLiteral("vendas2@fornecedor.com.br")});
    // The key is the year followed directly by the number, with no separator: 2026/32 is stored as
    // 202632.
    EXPECT_EQ(notificacoes(QStringLiteral("CHAVE")),
              QStringList{QStringLiteral("%1%2").arg(emailada.ano).arg(emailada.numero)});
    EXPECT_EQ(notificacoes(QStringLiteral("TABELA")), QStringList{QStringLiteral("TAURA_MAT.ORDEM_COMPRA")});
    EXPECT_EQ(notificacoes(QStringLiteral("REMETENTE")), QStringList{QStringLiteral("compras@empresa.com.br")});
    EXPECT_EQ(anexos(QStringLiteral("NOME_ARQUIVO")), QStringList{QStringLiteral("ORDEM_COMPRA.PDF")});
    // Looks at the stored bytes, not just the file name. Without an attachment row, value(0) gives
    // an empty string and the check fails instead of reading past the list.
    EXPECT_TRUE(anexos(QStringLiteral("SUBSTR(ANEXO, 1, 4)")).value(0).startsWith(QStringLiteral("%PDF")));

    EXPECT_EQ(paginasVistas, 1);
    EXPECT_TRUE(textosVistos.contains(titulo(impressa)));
    EXPECT_FALSE(textosVistos.contains(titulo(emailada)));
    EXPECT_EQ(enviada(impressa), QStringLiteral("1"));
    EXPECT_EQ(enviada(emailada), QStringLiteral("1"));
    EXPECT_EQ(lista().fieldByName(QStringLiteral("SITUACAO_COMPRA")).asString(), QStringLiteral("Aguardando Recebimento"));
}

// Answering No skips only the e-mail pass. The "W" order belongs to that pass and stays unsent,
// while the "F" order is still previewed and marked.
TEST_F(EnvioTest, WebIsEmailedAndNoKeepsThePrint)
{
    const OrderKey impressa = ordemDe(QStringLiteral("F"));
    const OrderKey web = ordemDe(QStringLiteral("W"));
    abre();
    // A part of the question is enough for the script to match. The first test gives the whole
    // text.
    boxes.expect(MsgResult::No, QStringLiteral("Deseja enviar o E-Mail"));
    vePreview();
    envia({impressa, web});
    EXPECT_TRUE(notificacoes(QStringLiteral("ID_NOTIFICACAO")).isEmpty());
    EXPECT_EQ(paginasVistas, 1);
    EXPECT_EQ(enviada(impressa), QStringLiteral("1"));
    EXPECT_EQ(enviada(web), QStringLiteral("0"));
}

TEST_F(EnvioTest, NoPreviewWithoutPrintedOrders)
{
    const OrderKey emailada = ordemDe(QStringLiteral("E"));
    abre();
    boxes.expect(MsgResult::Yes, QStringLiteral("Deseja enviar o E-Mail"));
    envia({emailada});  // a preview would find no script and fail the test
    EXPECT_EQ(notificacoes(QStringLiteral("ID_NOTIFICACAO")).size(), 1);
    EXPECT_EQ(enviada(emailada), QStringLiteral("1"));
}

// Regression: printed orders of several years used to print (and mark) only the year of the
// last supplier row.
TEST_F(EnvioTest, PrintedOrdersOfTwoYearsAllPrintAndAreMarked)
{
    // The year in the key and the emission date differ on purpose: 2024/31 is dated March 2025, so
    // the two orders cannot be told apart by the year of their dates.
    const OrderKey de2024 = ordemDe(QStringLiteral("F"), {.ano = 2024, .numero = 31, .emissao = TDateTime::fromParts(2025, 3, 1)});
    const OrderKey de2025 = ordemDe(QStringLiteral("F"), {.ano = 2025, .numero = 32});
    abre();
    // No answer to the e-mail question is scripted, since neither order is sent by e-mail.
    vePreview();
    envia({de2024, de2025});
    // One page for each order. Printing only the year of one supplier row would give a single page
    // here.
    EXPECT_EQ(paginasVistas, 2);
    EXPECT_TRUE(textosVistos.contains(titulo(de2024)));
    EXPECT_TRUE(textosVistos.contains(titulo(de2025)));
    EXPECT_EQ(enviada(de2024), QStringLiteral("1"));
    EXPECT_EQ(enviada(de2025), QStringLiteral("1"));
}

// Regression: the ticked years and numbers were matched apart, so ticking 2025/31 and 2026/32
// also sent (and marked) 2025/32 and 2026/31.
TEST_F(EnvioTest, OnlyTheTickedYearAndNumberPairsAreListedSentAndMarked)
{
    const OrderKey a = ordemDe(QStringLiteral("F"), {.ano = 2025, .numero = 31});
    const OrderKey b = ordemDe(QStringLiteral("E"), {.ano = 2026, .numero = 32});
    // With these two, all four combinations of 2025 and 2026 with 31 and 32 exist. One is printed
    // and the other e-mailed, so a wrong match would show in either pass.
    const OrderKey outraA = ordemDe(QStringLiteral("F"), {.ano = 2025, .numero = 32});
    const OrderKey outraB = ordemDe(QStringLiteral("E"), {.ano = 2026, .numero = 31});
    abre();
    clicaMarca(a);
    clicaMarca(b);
    foca(a.numero);
    QStringList listadas;
    // Runs while the click on btnEnviarOrdemCompra below has the dialog open, so capturing
    // listadas by reference is fine. The rows are read before anything is sent. "Select all" then
    // ticks whatever is listed, so an order listed by mistake would also be sent and marked.
    modals.on(QStringLiteral("TF_OrdemCompraDiretaEnviar"), [&listadas](QDialog& d) {
        auto& enviar = static_cast<TF_OrdemCompraDiretaEnviar&>(d);
        erp::Query& q = *enviar.Q_Fornecedor;
        for (q.first(); !q.eof(); q.next())
            listadas << q.fieldByName(QStringLiteral("ORDEM_COMPRA_FORNECEDOR")).asString();
        enviar.b_SelecionarTodos->click();
        enviar.b_Enviar->click();
        enviar.close();
    });
    boxes.expect(MsgResult::Yes, QStringLiteral("Deseja enviar o E-Mail"));
    vePreview();
    browser->btnEnviarOrdemCompra->click();

    // The order of the rows is not part of what is tested, so both sides are compared sorted.
    listadas.sort();
    // The extra parentheses are needed: the preprocessor would otherwise take the comma inside the
    // braces as separating macro arguments.
    EXPECT_EQ(listadas, (QStringList{QStringLiteral("2025/31"), QStringLiteral("2026/32")}));
    EXPECT_EQ(notificacoes(QStringLiteral("CHAVE")), QStringList{QStringLiteral("202632")});
    EXPECT_EQ(paginasVistas, 1);
    EXPECT_TRUE(textosVistos.contains(titulo(a)));
    // Only the printed stranger needs this check. The e-mailed one, outraB, would appear as a
    // second key in the CHAVE list above.
    EXPECT_FALSE(textosVistos.contains(titulo(outraA)));
    EXPECT_EQ(enviada(a), QStringLiteral("1"));
    EXPECT_EQ(enviada(b), QStringLiteral("1"));
    EXPECT_EQ(enviada(outraA), QStringLiteral("0"));
    EXPECT_EQ(enviada(outraB), QStringLiteral("0"));
}

// Regression: the e-mailed PDF printed the default installment headings until a print pass had
// run in the same dialog, so "Data Vencimento" stood over "30 DIAS".
TEST_F(EnvioTest, TheEmailedDocumentReadsItsOwnInstallmentHeadings)
{
    // Both settings are changed before the browser opens. With them the installment table is
    // headed "Forma Pagamento" and shows a term such as "30 DIAS" instead of a due date. No
    // preview is scripted, so the e-mail pass has to read them by itself.
    admin(QStringLiteral("UPDATE TAURA_MAT.PARAMETRO_MATERIAIS SET IMPRIME_PRAZO_PGTO_OC = 'D', FORMATO_CONDICAO_PAGAMENTO = 1"));
    const OrderKey emailada = ordemDe(QStringLiteral("E"), {.installments = {{.valor = 10}}});
    abre();
    boxes.expect(MsgResult::Yes, QStringLiteral("Deseja enviar o E-Mail"));
    envia({emailada});
    const QByteArray anexo = fx.admin().query(QStringLiteral("SELECT ANEXO FROM TAURA.NOTIFICACAO_ANEXO")).rows.at(0).at(0).toBytes();
    QTemporaryDir dir;
    QFile arquivo(dir.filePath(QStringLiteral("anexo.pdf")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(anexo);
    // Closed before reading, so that the buffered bytes are on disk when pdfPages opens the file
    // by its name.
    arquivo.close();
    // The headings and values are compared as words separated by single spaces, whatever the
    // layout put between them. If the PDF has no page the text is empty, and the first two checks
    // fail.
    const QString p = simplified(pdfPages(arquivo.fileName()).value(0));
    EXPECT_TRUE(p.contains(QStringLiteral("Forma Pagamento Valor"))) << p.toStdString();
    EXPECT_TRUE(p.contains(QStringLiteral("30 DIAS 10,00"))) << p.toStdString();
    EXPECT_FALSE(p.contains(QStringLiteral("Data Vencimento"))) << p.toStdString();
}

// Regression: an order was marked as sent even when its e-mail went without the document; then
// the e-mail still went, without it, and stayed queued for an unmarked order.
TEST_F(EnvioTest, ASizeLimitOfZeroQueuesNothingAndLeavesTheOrderUnsent)
{
    // The dialog takes an empty limit as 0 rather than as unlimited: both messages say 0 Mb, and a
    // document of any size exceeds it.
    admin(QStringLiteral("UPDATE TAURA_MAT.PARAMETRO_MATERIAIS SET TAMANHO_MAXIMO_ANEXO = NULL"));
    const OrderKey emailada = ordemDe(QStringLiteral("E"));
    abre();
    boxes.expect(MsgResult::Yes, QStringLiteral("Deseja enviar o E-Mail"));
    boxes.expect(MsgResult::Ok, QStringLiteral("ATENÇÃO: Cada arquivo anexado deverá ter no máximo 0 Mb."));
    // The closing message has one line for each unsent order, as year/number, a colon and the
    // reason. Here the reason names the file and the limit.
    boxes.expect(MsgResult::Ok, QStringLiteral("ATENÇÃO: As ordens de compra abaixo não foram enviadas:\n%1/%2: o arquivo "
                                               "ORDEM_COMPRA.PDF passa de 0 Mb; o e-mail não foi gerado")
                                    .arg(emailada.ano)
                                    .arg(emailada.numero));
    envia({emailada});
    EXPECT_TRUE(notificacoes(QStringLiteral("ID_NOTIFICACAO")).isEmpty());
    // No attachment row may stay behind without its notification either.
    EXPECT_TRUE(anexos(QStringLiteral("ID_NOTIFICACAO_ANEXO")).isEmpty());
    EXPECT_EQ(enviada(emailada), QStringLiteral("0"));
}

// Regression: an order without an approved item was skipped without a word, by e-mail and in
// print alike.
TEST_F(EnvioTest, OrdersLeftUnsentAreNamedInOneMessageAtTheEnd)
{
    // An item with an approved quantity of 0 counts as not approved. Each pass gets one such order
    // and one that can be sent, which shows that a skipped order does not stop the others.
    const OrderKey semItemEmail = ordemDe(QStringLiteral("E"), {.items = {{.quantidade = 1, .aprovado = 0}}});
    const OrderKey emailada = ordemDe(QStringLiteral("E"));
    const OrderKey semItemImpressa = ordemDe(QStringLiteral("F"), {.items = {{.quantidade = 2, .aprovado = 0}}});
    const OrderKey impressa = ordemDe(QStringLiteral("F"));
    abre();
    boxes.expect(MsgResult::Yes, QStringLiteral("Deseja enviar o E-Mail"));
    vePreview();
    boxes.expect(MsgResult::Ok, QStringLiteral("ATENÇÃO: As ordens de compra abaixo não foram enviadas:"));
    envia({emailada, semItemEmail, semItemImpressa, impressa});
    // Two boxes in all: the question and one closing message shared by both passes. This is an
    // ASSERT because back() on an empty list would be undefined behaviour.
    ASSERT_EQ(boxes.shown().size(), 2u);
    const QStringList linhas = boxes.shown().back().text.split(u'\n');
    // mid(1) drops the heading line. The rest follows the passes, with the order skipped by e-mail
    // before the one skipped in print.
    EXPECT_EQ(linhas.mid(1), (QStringList{QStringLiteral("%1/%2: nenhum item aprovado").arg(semItemEmail.ano).arg(semItemEmail.numero),
                                          QStringLiteral("%1/%2: nenhum item aprovado").arg(semItemImpressa.ano).arg(semItemImpressa.numero)}));
    EXPECT_EQ(enviada(emailada), QStringLiteral("1"));
    EXPECT_EQ(enviada(impressa), QStringLiteral("1"));
    EXPECT_EQ(enviada(semItemEmail), QStringLiteral("0"));
    EXPECT_EQ(enviada(semItemImpressa), QStringLiteral("0"));
}

// Regression: a supplier's name went into the subject with its line breaks and into an HTML
// body unescaped.
TEST_F(EnvioTest, TheSuppliersNameArrivesAsWrittenAndStartsNoHeader)
{
    admin(QStringLiteral("UPDATE TAURA.AUTO_TEXTO SET ASSUNTO = 'OC de <RAZAO_SOCIAL_FORNECEDOR>', "
                         "MENSAGEM = '<p>Prezado <RAZAO_SOCIAL_FORNECEDOR></p>'"));
    const OrderKey emailada = ordemDe(QStringLiteral("E"));
    // The update has no WHERE and comes after ordemDe, so that it reaches this order's supplier.
    // Despite the placeholder's name, the text it receives is NOME_FANTASIA.
    admin(QStringLiteral("UPDATE TAURA_MAT.FORNECEDOR SET NOME_FANTASIA = 'A & B <Ltda>' || CHR(13) || CHR(10) || 'Bcc: x@y.z'"));
    abre();
    boxes.expect(MsgResult::Yes, QStringLiteral("Deseja enviar o E-Mail"));
    envia({emailada});
    // In the subject the CR LF pair becomes one space, so "Bcc:" cannot begin a header line of its
    // own. The & and < stay as they are, because a subject is plain text.
    EXPECT_EQ(notificacoes(QStringLiteral("ASSUNTO")), QStringList{QStringLiteral("OC de A & B <Ltda> Bcc: x@y.z")});
    // In the body only the inserted name is escaped. The template's own <p> tags stay markup, and
    // the line break is kept.
    EXPECT_EQ(notificacoes(QStringLiteral("MENSAGEM")),
              QStringList{QStringLiteral("<p>Prezado A &amp; B &lt;Ltda&gt;\r\nBcc: x@y.z</p>")});
}

TEST_F(EnvioTest, WithoutEmployeeTheMailStillGoesWithEmptyTexts)
{
    // The brackets make each placeholder visible even when its text is empty: a missing buyer name
    // shows as [].
    admin(QStringLiteral("UPDATE TAURA.AUTO_TEXTO SET MENSAGEM = '[<NOME_COMPRADOR>][<FONE_EMPRESA>][<RAZAO_SOCIAL_FORNECEDOR>]'"));
    const OrderKey emailada = ordemDe(QStringLiteral("E"));
    abre();
    boxes.expect(MsgResult::Yes, QStringLiteral("Deseja enviar o E-Mail"));
    envia({emailada});
    // The user has no employee record: the company and buyer texts are empty.
    EXPECT_EQ(notificacoes(QStringLiteral("MENSAGEM")), QStringList{QStringLiteral("[][][FORNECEDOR TESTE %1]").arg(fornecedores)});
    EXPECT_EQ(enviada(emailada), QStringLiteral("1"));
}

// A supplier sent by e-mail whose entity has no purchase address to send to.
struct SemEmailCase {
    // Also becomes the test's name through the generator below, so it must be unique and hold only
    // letters, digits and underscores.
    const char* name;
    const char* forma;
    std::vector<QString> enderecos;  // the entity's "CP" addresses
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SemEmailCase. Without it a failure would print the parameter as raw bytes.
void PrintTo(const SemEmailCase& c, std::ostream* os)
{
    *os << c.name;
}

class SemEmail : public EnvioTest, public ::testing::WithParamInterface<SemEmailCase> {};

// Regression: the e-mail was queued with an empty recipient and the order marked as sent.
TEST_P(SemEmail, TheOrderIsNotQueuedNorMarkedAndTheEndWarningSaysWhy)
{
    const SemEmailCase& c = GetParam();
    const OrderKey comEmail = ordemDe(QStringLiteral("E"));
    const OrderKey semEmail = ordemDe(QString::fromLatin1(c.forma), c.enderecos);
    abre();
    boxes.expect(MsgResult::Yes, QStringLiteral("Deseja enviar o E-Mail"));
    boxes.expect(MsgResult::Ok, QStringLiteral("ATENÇÃO: As ordens de compra abaixo não foram enviadas:\n%1/%2: fornecedor sem "
                                               "e-mail cadastrado")
                                    .arg(semEmail.ano)
                                    .arg(semEmail.numero));
    // The order without an address is passed first, and the other one must still be sent. It was
    // created first, so its address is vendas1.
    envia({semEmail, comEmail});
    EXPECT_EQ(boxes.shown().size(), 2u) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(notificacoes(QStringLiteral("DESTINATARIO")), QStringList{QStringLiteral("vendas1@fornecedor.com.br")});
    EXPECT_EQ(anexos(QStringLiteral("NOME_ARQUIVO")), QStringList{QStringLiteral("ORDEM_COMPRA.PDF")});
    EXPECT_EQ(enviada(comEmail), QStringLiteral("1"));
    EXPECT_EQ(enviada(semEmail), QStringLiteral("0"));
    // The browser's list has to agree with the database: the unsent order stays "Aprovado" while
    // its neighbour moves on.
    EXPECT_EQ(grade().cellValue(linhaDe(semEmail.numero), QStringLiteral("SITUACAO_COMPRA")).toString(), QStringLiteral("Aprovado"));
    EXPECT_EQ(grade().cellValue(linhaDe(comEmail.numero), QStringLiteral("SITUACAO_COMPRA")).toString(),
              QStringLiteral("Aguardando Recebimento"));
}

// "W" suppliers need an address just as "E" suppliers do, and an address made only of spaces
// counts as none.
INSTANTIATE_TEST_SUITE_P(Suppliers, SemEmail,
                         ::testing::Values(SemEmailCase{"email_without_any_address", "E", {}},
                                           SemEmailCase{"web_without_any_address", "W", {}},
                                           SemEmailCase{"email_with_a_blank_address", "E", {QStringLiteral("   ")}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnvioTest, SelectAllTicksAlreadySentOrders)
{
    const OrderKey jaEnviada = fx.order({.situation = Situation::AguardandoRecebimento, .items = {{.quantidade = 1}}});
    abre();
    marcaNaLista(jaEnviada);
    // The dialog is created directly, without the browser's button, so the test opens the grid's
    // query itself. The order must be ticked in the browser beforehand for the dialog to list it.
    TF_OrdemCompraDiretaEnviar enviar;
    enviar.Q_FornecedorGrid->open();
    enviar.b_SelecionarTodos->click();
    EXPECT_EQ(enviar.Q_FornecedorGrid->fieldByName(QStringLiteral("ENVIAR_ORDEM")).asInteger(), 1);
    // The grid's query and Q_Fornecedor each carry their own ENVIAR_ORDEM, and the button has to
    // set both.
    EXPECT_EQ(enviar.Q_Fornecedor->fieldByName(QStringLiteral("ENVIAR_ORDEM")).asInteger(), 1);
}

TEST_F(EnvioTest, NothingTickedIsRefused)
{
    const OrderKey jaEnviada = fx.order({.situation = Situation::AguardandoRecebimento, .items = {{.quantidade = 1}}});
    abre();
    marcaNaLista(jaEnviada);
    TF_OrdemCompraDiretaEnviar enviar;
    enviar.Q_FornecedorGrid->open();
    EXPECT_EQ(enviar.Q_FornecedorGrid->fieldByName(QStringLiteral("ENVIAR_ORDEM")).asInteger(), 0)
        << "an already sent order starts unticked";
    // Only the refusal is scripted: it must come before the e-mail question.
    boxes.expect(MsgResult::Ok, QStringLiteral("É necessário informar o(s) fornecedor(es) que deseja enviar a ordem de compra !"));
    enviar.b_Enviar->click();
}

// The queued e-mail as a user sees it: "erpdb outbox" lists it, and its --eml output is a MIME
// message that Python's e-mail package (an independent parser) reads back with the same PDF.
TEST_F(EnvioTest, OutboxListsTheMailAndWritesAMessageAMailClientReads)
{
    const OrderKey emailada = ordemDe(QStringLiteral("E"));
    abre();
    boxes.expect(MsgResult::Yes, QStringLiteral("Deseja enviar o E-Mail"));
    envia({emailada});
    // Kept as the reference for the byte comparison at the end, after the document has passed
    // through the tool and the Python parser.
    const QByteArray pdf = fx.admin().query(QStringLiteral("SELECT ANEXO FROM TAURA.NOTIFICACAO_ANEXO")).rows.at(0).at(0).toBytes();
    ASSERT_TRUE(pdf.startsWith("%PDF"));

    // The tool is a separate process that logs in by itself, so it needs a database user with a
    // password.
    erpdb::testing::withClusterRoles(
        [&] { fx.database().createUser(QStringLiteral("CAIXA"), QStringLiteral("senha-da-caixa-1"), true); });
    QTemporaryDir dir;
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ERPDB_PASSWORD"), QStringLiteral("senha-da-caixa-1"));
    // Turns off leak detection in the child process, because a leak report would change the exit
    // code checked below.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral(ERPDB_TOOL), {QStringLiteral("outbox"), fx.path(), QStringLiteral("--user"), QStringLiteral("CAIXA"),
                                            QStringLiteral("--eml"), dir.path()});
    ASSERT_TRUE(tool.waitForFinished(60000));
    const QString out = QString::fromUtf8(tool.readAllStandardOutput());
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("vendas1@fornecedor.com.br"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("ORDEM_COMPRA.PDF (%1 bytes)").arg(pdf.size()))) << out.toStdString();

    const QStringList emls = QDir(dir.path()).entryList({QStringLiteral("*.eml")});
    ASSERT_EQ(emls.size(), 1);
    // With -c, sys.argv[1] is the message and sys.argv[2] the file to extract to. The output is
    // To, From and Subject, one per line, then each attachment's name. The default policy decodes
    // encoded headers, so the "º" in the subject comes back as text, and get_content undoes the
    // transfer encoding.
    const QString script = QStringLiteral(
        "import email, email.policy, sys\n"
        "m = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=email.policy.default)\n"
        "print(m['To']); print(m['From']); print(m['Subject'])\n"
        "for p in m.iter_attachments():\n"
        "    open(sys.argv[2], 'wb').write(p.get_content()); print(p.get_filename())\n");
    QProcess python;
    const QString extraido = dir.filePath(QStringLiteral("extraido.pdf"));
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, dir.filePath(emls.front()), extraido});
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QStringList linhas = QString::fromUtf8(python.readAllStandardOutput()).split(u'\n');
    // value() gives an empty string for a line that was not printed, so a shorter output fails the
    // comparison instead of crashing.
    EXPECT_EQ(linhas.value(0), QStringLiteral("vendas1@fornecedor.com.br"));
    EXPECT_EQ(linhas.value(1), QStringLiteral("compras@empresa.com.br"));
    EXPECT_EQ(linhas.value(2), QStringLiteral("Ordem de compra nº %1/%2").arg(emailada.ano).arg(emailada.numero));
    EXPECT_EQ(linhas.value(3), QStringLiteral("ORDEM_COMPRA.PDF"));
    QFile f(extraido);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), pdf) << "the attachment reads back byte for byte";
}

}  // namespace
}  // namespace erp::test
