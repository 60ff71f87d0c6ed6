/*
 * Builds the dialog in which the buyer picks which suppliers get their purchase orders and by
 * which channel, and keeps the two lists behind it in step. Opening Q_FornecedorGrid, the list the
 * grid shows, reads the notification mark and then opens Q_Fornecedor, the list of orders the
 * sending walks. A choice made in the grid is copied from the supplier's row to that supplier's
 * orders, so the sending reads Q_Fornecedor alone. The sender box is refilled whenever the window
 * is shown.
 */
#include "ordem_compra_direta_enviar.h"

#include "ordem_compra_direta_enviar_sql.h"

#include "module/helper_query.h"
#include "module/helpers.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/event_guard.h"
#include "platform/widgets/speed_buttons.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace {

// Makes a query on the main connection with its text set but not yet opened. The dialog passed as
// dono is its parent, so Qt deletes the query with the dialog.
erp::Query* consulta(QObject* dono, const char* nome, const QStringList& sql)
{
    auto* q = new erp::Query(&erp::mainConnection(), dono);
    q->setObjectName(QLatin1String(nome));
    q->setSql(sql);
    return q;
}

}  // namespace

TF_OrdemCompraDiretaEnviar::TF_OrdemCompraDiretaEnviar(QWidget* AOwner) : TCF_Single_FormXE(AOwner)
{
    setObjectName(QStringLiteral("F_OrdemCompraDiretaEnviar"));
    setWindowTitle(QStringLiteral("Enviar Orden(s) de Compra"));

    Q_FornecedorGrid = consulta(this, "Q_FornecedorGrid", orders::envio::sqlFornecedorGrid());
    Q_Fornecedor = consulta(this, "Q_Fornecedor", orders::envio::sqlFornecedor());
    qryRemetente = consulta(this, "qryRemetente", orders::envio::sqlRemetente());
    qryDadosEmail = consulta(this, "qryDadosEmail", orders::envio::sqlDadosEmail());
    Q_Dados_Empresa = consulta(this, "Q_Dados_Empresa", orders::envio::sqlDadosEmpresa());
    qryEntidade = consulta(this, "qryEntidade", orders::envio::sqlEntidade());
    // The choices stay in the dialog: nothing is ever written back.
    Q_FornecedorGrid->setCachedUpdates(true);
    Q_Fornecedor->setCachedUpdates(true);
    // Hooked before anything opens the query, so each opening of the supplier list also reloads
    // the order list and the two never drift apart.
    Q_FornecedorGrid->afterOpen = [this](erp::Query&) { Q_FornecedorGridAfterOpen(); };
    DS_FornecedorGrid = new erp::DataSource(Q_FornecedorGrid, this);

    ppReport1 = new orders::OrdemCompraDocumento(this);
    // Lets the document mark an order through the same method the e-mail pass calls. Number comes
    // first and year second, the reverse of OrdemDocumento.
    ppReport1->AtualizarOrdemCompra = [this](double numero, double ano) { AtualizarOrdemCompra(numero, ano); };

    // Last, because the grid it builds is bound to DS_FornecedorGrid, which has to exist by then.
    montaJanela();
}

TF_OrdemCompraDiretaEnviar::~TF_OrdemCompraDiretaEnviar() = default;

void TF_OrdemCompraDiretaEnviar::montaJanela()
{
    QBoxLayout& strip = toolBarLayout();
    b_Enviar = erp::addSpeedButton(strip, {QStringLiteral("b_Enviar"), QStringLiteral("&Enviar"),
                                           QStringLiteral("Enviar a(s) orden(s) de compra"), QStringLiteral("mail-forward")});
    b_SelecionarTodos = erp::addSpeedButton(strip, {QStringLiteral("b_SelecionarTodos"), QStringLiteral("Se&lecionar Todos"),
                                                    QStringLiteral("Selecionar todos os fornecedores"),
                                                    QStringLiteral("edit-select-all"), QSize(110, 40)});
    // The close button stays last.
    strip.removeWidget(B_Sair);
    strip.addWidget(B_Sair);
    connect(b_Enviar, &QToolButton::clicked, this, erp::guard([this] { b_EnviarClick(); }));
    connect(b_SelecionarTodos, &QToolButton::clicked, this, erp::guard([this] { b_SelecionarTodosClick(); }));

    Enviar1 = erp::addMenuItem(*Main_PopupMenu, QStringLiteral("Enviar1"), QStringLiteral("&Enviar"),
                               QKeySequence(Qt::CTRL | Qt::Key_E));
    SelecionarTodos1 = erp::addMenuItem(*Main_PopupMenu, QStringLiteral("SelecionarTodos1"),
                                        QStringLiteral("Se&lecionar Todos"), QKeySequence(Qt::CTRL | Qt::Key_L));
    connect(Enviar1, &QAction::triggered, this, erp::guard([this] { b_EnviarClick(); }));
    connect(SelecionarTodos1, &QAction::triggered, this, erp::guard([this] { b_SelecionarTodosClick(); }));

    auto* area = new QVBoxLayout(ClientArea);
    auto* linha = new QHBoxLayout;
    lblRemetente = new QLabel(QStringLiteral("Remetente"), ClientArea);
    cmbRemetente = new QComboBox(ClientArea);
    cmbRemetente->setObjectName(QStringLiteral("cmbRemetente"));
    cmbRemetente->setMinimumWidth(280);
    lblRemetente->setBuddy(cmbRemetente);
    linha->addWidget(lblRemetente);
    linha->addWidget(cmbRemetente);
    linha->addStretch(1);
    area->addLayout(linha);

    cxGrid1 = new erp::DataGrid(ClientArea);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setColumnsFill(true);
    cxGrid1->setFooterVisible(true);
    // Base for the four columns: read-only and named after its field. The two columns the buyer
    // may change lift readOnly after the call.
    auto coluna = [this](const char* campo, const QString& titulo, int largura) {
        erp::GridColumn c;
        c.fieldName = QLatin1String(campo);
        c.name = QStringLiteral("DBTVFornecedor") + c.fieldName;
        c.caption = titulo;
        c.width = largura;
        c.readOnly = true;
        return c;
    };
    cxGrid1->addColumn(coluna("CODIGO_FORNECEDOR", QStringLiteral("Código"), 60));
    cxGrid1->addColumn(coluna("RAZAO_SOCIAL_FORNECEDOR", QStringLiteral("Fornecedor"), 300));
    erp::GridColumn forma = coluna("FORMA_ENVIO", QStringLiteral("Formato Envio"), 100);
    forma.name = QStringLiteral("DBTVFornecedorFORMATO_ENVIO");
    forma.readOnly = false;
    forma.kind = erp::GridColumn::Kind::PickList;
    // The sending compares with the exact text Impresso and puts the other two in the e-mail pass.
    // Rewording Impresso here alone would turn printed orders into e-mails.
    forma.pickList = {QStringLiteral("Impresso"), QStringLiteral("E-Mail"), QStringLiteral("Web")};
    forma.immediatePost = true;
    forma.onValidate = [this](erp::GridColumn&, erp::GridValidation& v) {
        DBTVFornecedorFORMATO_ENVIOPropertiesValidate(v);
    };
    cxGrid1->addColumn(std::move(forma));
    erp::GridColumn enviar = coluna("ENVIAR_ORDEM", QStringLiteral("Enviar"), 50);
    enviar.readOnly = false;
    enviar.kind = erp::GridColumn::Kind::CheckBox;
    enviar.immediatePost = true;
    enviar.onValidate = [this](erp::GridColumn&, erp::GridValidation& v) { DBTVFornecedorENVIAR_ORDEMPropertiesValidate(v); };
    cxGrid1->addColumn(std::move(enviar));
    cxGrid1->setDataSource(DS_FornecedorGrid);
    area->addWidget(cxGrid1, 1);
    setClientSize(640, 360);
}

void TF_OrdemCompraDiretaEnviar::showEvent(QShowEvent* event)
{
    TCF_Single_FormXE::showEvent(event);
    erp::guarded([this] { FormShow(); });
}

// Refills the sender box for the current database user on each showing. Qt makes the first item
// added to an empty box the current one, so the first row is the sender until the buyer picks
// another, and a repeated showing returns to it. With no rows the box stays empty and
// NotificarFornecedor refuses to send.
void TF_OrdemCompraDiretaEnviar::FormShow()
{
    B_Sair->setToolTip(QStringLiteral("Fechar a tela"));
    Sair1->setText(QStringLiteral("&Sair"));
    qryRemetente->close();
    qryRemetente->paramByName(QStringLiteral("ID_PROCESSO")).setAsInteger(2);
    qryRemetente->paramByName(QStringLiteral("USUARIO")).setAsString(UsuarioBanco().trimmed());
    qryRemetente->open();
    cmbRemetente->clear();
    for (qryRemetente->first(); !qryRemetente->eof(); qryRemetente->next())
        cmbRemetente->addItem(qryRemetente->fieldByName(QStringLiteral("REMETENTE_DEFAULT")).asString());
    qryRemetente->first();
}

void TF_OrdemCompraDiretaEnviar::Q_FornecedorGridAfterOpen()
{
    // Read before the list Enviar acts on: an e-mail queued while it is read counts as later.
    erp::Query ultima(Q_Fornecedor->connection());
    ultima.setSql(orders::envio::sqlUltimaNotificacao());
    ultima.open();
    // enviadaPorOutraEstacao measures later e-mails against this mark. It moves only when the list
    // is read again, so mark and list stay paired.
    ultimaNotificacao_ = ultima.field(0).asFloat();
    Q_Fornecedor->close();
    Q_Fornecedor->open();
}

// Walks the whole order list, since a supplier with three orders has one grid row but three rows
// here, and all three must take the choice. The walk moves the current row, so its record number
// is noted first and restored at the end.
void TF_OrdemCompraDiretaEnviar::propagaFornecedor(const QString& campo, const erp::Variant& valor)
{
    const erp::Variant fornecedor = Q_FornecedorGrid->fieldByName(QStringLiteral("CODIGO_FORNECEDOR")).value();
    erp::Query& q = *Q_Fornecedor;
    const int volta = q.recNo();
    for (q.first(); !q.eof(); q.next()) {
        if (q.fieldByName(QStringLiteral("CODIGO_FORNECEDOR")).asFloat() != fornecedor.toDouble())
            continue;
        q.edit();
        q.fieldByName(campo).setValue(valor);
        q.post();
    }
    if (volta > 0)
        q.setRecNo(volta);
}

void TF_OrdemCompraDiretaEnviar::DBTVFornecedorFORMATO_ENVIOPropertiesValidate(erp::GridValidation& v)
{
    // A value already refused is not copied, so the orders keep their earlier channel.
    if (!v.error)
        propagaFornecedor(QStringLiteral("FORMA_ENVIO"), v.displayValue.toString());
}

void TF_OrdemCompraDiretaEnviar::DBTVFornecedorENVIAR_ORDEMPropertiesValidate(erp::GridValidation& v)
{
    // The tick arrives as text: "1" is stored as 1.0 and other text as 0.0; b_EnviarClick takes
    // only the rows holding 1.
    if (!v.error)
        propagaFornecedor(QStringLiteral("ENVIAR_ORDEM"), erp::Variant(double(v.displayValue.toString() == QLatin1String("1") ? 1 : 0)));
}

// Ticks both lists directly, because the grid's list alone is not what the sending reads. Each
// supplier's channel is left as it was, and a list not yet open is skipped. Controls are off
// during the walk so the grid does not follow it row by row, and the current row ends at the
// first.
void TF_OrdemCompraDiretaEnviar::b_SelecionarTodosClick()
{
    for (erp::Query* q : {Q_Fornecedor, Q_FornecedorGrid}) {
        if (!q->active())
            continue;
        q->disableControls();
        for (q->first(); !q->eof(); q->next()) {
            q->edit();
            q->fieldByName(QStringLiteral("ENVIAR_ORDEM")).setValue(erp::Variant(1.0));
            q->post();
        }
        q->first();
        q->enableControls();
    }
}
