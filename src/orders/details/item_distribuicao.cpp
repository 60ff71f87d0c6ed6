// TItemDistribuicao: construction, the queries, the rows' life and the buttons of the grid.
#include "item_distribuicao.h"

#include "framework/global_form.h"
#include "item_distribuicao_host.h"
#include "item_distribuicao_sql.h"
#include "module/helper_query.h"
#include "module/helpers.h"
#include "ordem_compra_direta_detalhe_item_distribuicao.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/widgets/data_edit.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/event_guard.h"
#include "platform/widgets/hint.h"
#include "platform/widgets/speed_buttons.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace orders::distribuicao;

namespace {

// Makes a closed query on the main connection, owned by dono. The SQL must contain
// :ID_ITEM_COMPRA, because the parameter is looked up and typed here; its value is set separately,
// before each opening, so one query can serve whichever item is current.
erp::Query* consultaDoItem(const QString& sql, QObject* dono)
{
    auto* q = new erp::Query(&erp::mainConnection(), dono);
    q->setSql(sql);
    q->paramByName(QStringLiteral("ID_ITEM_COMPRA")).setDataType(erp::ParamType::Float);
    return q;
}

// Makes a flat icon button for the section. The hint is read as UTF-8 because hints carry accents
// ("distribuição"), while nome and glifo are read as Latin-1 and should stay plain ASCII.
QToolButton* botao(QWidget* pai, const char* nome, const char* dica, const char* glifo)
{
    auto* b = new QToolButton(pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setIcon(erp::glyphIcon(QString::fromLatin1(glifo)));
    b->setAutoRaise(true);
    erp::setHint(*b, QString::fromUtf8(dica));
    return b;
}

}  // namespace

// The queries come before the group box because montaGrupo hands DS_Distrib to the grid. The host
// is kept by reference, so it has to be alive whenever a method here reads the item.
TItemDistribuicao::TItemDistribuicao(TItemDistribuicaoHost& host, QWidget* parent)
    : QObject(parent), host_(host), janela_(parent)
{
    setObjectName(QStringLiteral("ItemDistribuicao"));
    montaConsultas();
    montaGrupo();
}

// Teardown runs from user to used: the entry dialog, then the group box, and last the queries and
// data sources, which QObject deletes as children after this body. When the window has already
// deleted the group box, grupo_ is null and the delete does nothing.
TItemDistribuicao::~TItemDistribuicao()
{
    dialogo_.reset();
    // The grid and its buttons follow the data sources this object owns: they go first.
    delete grupo_.data();
}

void TItemDistribuicao::montaConsultas()
{
    Q_Distrib = consultaDoItem(sqlDistrib(), this);
    Q_Distrib->setObjectName(QStringLiteral("Q_Distrib"));
    Q_Distrib->setUpdateTable(QString::fromLatin1(kTabelaDistribuicao));
    Q_Distrib->setCachedUpdates(true);
    Q_Distrib->afterOpen = [this](erp::Query& q) { Q_DistribAfterOpen(q); };
    Q_Distrib->beforeInsert = [this](erp::Query& q) { Q_DistribBeforeInsert(q); };
    Q_Distrib->afterInsert = [this](erp::Query& q) { Q_DistribAfterInsert(q); };
    Q_Distrib->beforeEdit = [this](erp::Query& q) { Q_DistribBeforeEdit(q); };
    Q_Distrib->beforePost = [this](erp::Query& q) { Q_DistribBeforePost(q); };
    DS_Distrib = new erp::DataSource(Q_Distrib, this);
    DS_Distrib->setObjectName(QStringLiteral("DS_Distrib"));

    // These totals are computed by the database from what is stored, so they go stale after a
    // change until AtualizaTotalDistribuicao reopens the query.
    Q_TotalDistrib = consultaDoItem(sqlTotalDistrib(), this);
    Q_TotalDistrib->setObjectName(QStringLiteral("Q_TotalDistrib"));
    Q_TotalDistrib->afterOpen = [this](erp::Query& q) { Q_TotalDistribAfterOpen(q); };
    DS_TotalDistrib = new erp::DataSource(Q_TotalDistrib, this);
    DS_TotalDistrib->setObjectName(QStringLiteral("DS_TotalDistrib"));

    Q_DadosPrimeiroItemIncluido = consultaDoItem(sqlPrimeiroItemIncluido(), this);
    Q_DadosPrimeiroItemIncluido->setObjectName(QStringLiteral("Q_DadosPrimeiroItemIncluido"));
}

void TItemDistribuicao::montaGrupo()
{
    gbDistribuicao = new QGroupBox(QStringLiteral("Distribuição Financeira"), janela_);
    gbDistribuicao->setObjectName(QStringLiteral("gbDistribuicao"));
    // gbDistribuicao is a raw pointer that would dangle if the window deleted the box first; this
    // QPointer to the same box turns null instead, which the destructor relies on.
    grupo_ = gbDistribuicao;
    auto* grade = new QGridLayout(gbDistribuicao);
    grade->setContentsMargins(8, 8, 8, 8);
    grade->setHorizontalSpacing(6);

    edtTabelaDistribuicao = new erp::DataEdit(gbDistribuicao);
    edtTabelaDistribuicao->setObjectName(QStringLiteral("edtTabelaDistribuicao"));
    edtTabelaDistribuicao->setFixedWidth(80);
    edtTabelaDistribuicao->onExit = [this] { edtTabelaDistribuicaoExit(edtTabelaDistribuicao); };
    // The key is passed by reference, so the handler can change what the edit goes on to process.
    edtTabelaDistribuicao->onKeyDown = [this](int& key, Qt::KeyboardModifiers) {
        edtTabelaDistribuicaoKeyDown(edtTabelaDistribuicao, key);
    };
    lblTabela = new QLabel(QStringLiteral("Tabela"), gbDistribuicao);
    lblTabela->setBuddy(edtTabelaDistribuicao);
    btnTabelaDistribuicao = botao(gbDistribuicao, "btnTabelaDistribuicao", "Pesquisar tabela de distribuição", "edit-find");
    btnGerarDistribuicao = botao(gbDistribuicao, "btnGerarDistribuicao", "Gerar distribuição pela tabela", "system-run");
    txtTabelaDistribuicao = new QLabel(gbDistribuicao);
    txtTabelaDistribuicao->setObjectName(QStringLiteral("txtTabelaDistribuicao"));
    txtTabelaDistribuicao->setFrameShape(QFrame::StyledPanel);
    grade->addWidget(lblTabela, 0, 0);
    grade->addWidget(edtTabelaDistribuicao, 0, 1);
    grade->addWidget(btnTabelaDistribuicao, 0, 2);
    grade->addWidget(txtTabelaDistribuicao, 0, 3);
    grade->addWidget(btnGerarDistribuicao, 0, 4);
    grade->setColumnStretch(3, 1);

    cxGridItemDBTV = new erp::DataGrid(gbDistribuicao);
    cxGridItemDBTV->setObjectName(QStringLiteral("cxGridItemDBTV"));
    // Adds one read-only column. campo must be a column that sqlDistrib returns; the caption is
    // decoded as UTF-8 for its accents.
    auto coluna = [&](const char* nome, const char* campo, const char* titulo, int largura) {
        erp::GridColumn c;
        c.name = QString::fromLatin1(nome);
        c.fieldName = QString::fromLatin1(campo);
        c.caption = QString::fromUtf8(titulo);
        c.width = largura;
        c.readOnly = true;
        cxGridItemDBTV->addColumn(std::move(c));
    };
    coluna("cxGridItemDBTVCODIGO_OBJETO_CUSTO", "CODIGO_OBJETO_CUSTO", "Objeto Custo", 80);
    coluna("cxGridItemDBTVDESCRICAO_OBJ", "DESCRICAO_OBJ", "Descrição", 160);
    coluna("cxGridItemDBTVCODIGO_EMPENHO", "CODIGO_EMPENHO", "Conta Contábil", 90);
    coluna("cxGridItemDBTVDESCRICAO_EMPENHO", "DESCRICAO_EMPENHO", "Descrição", 160);
    coluna("cxGridItemDBTVVALOR", "VALOR", "Valor", 90);
    // Rows are not typed in the grid: they come from the entry dialog or from the generation by
    // table, where the checks on a row apply.
    cxGridItemDBTV->setReadOnly(true);
    cxGridItemDBTV->setColumnsFill(true);
    cxGridItemDBTV->setDataSource(DS_Distrib);
    grade->addWidget(cxGridItemDBTV, 1, 0, 1, 5);

    auto* botoes = new QVBoxLayout;
    B_Adiciona = botao(gbDistribuicao, "B_Adiciona", "Inclui Itens Pedido", "list-add");
    B_Altera = botao(gbDistribuicao, "B_Altera", "Altera Itens Pedido", "accessories-text-editor");
    B_Exclui = botao(gbDistribuicao, "B_Exclui", "Exclui Itens Pedido", "list-remove");
    for (QToolButton* b : {B_Adiciona, B_Altera, B_Exclui})
        botoes->addWidget(b);
    botoes->addStretch(1);
    grade->addLayout(botoes, 1, 5);

    connect(btnTabelaDistribuicao, &QToolButton::clicked, this,
            erp::guard([this] { btnTabelaDistribuicaoClick(btnTabelaDistribuicao); }));
    connect(btnGerarDistribuicao, &QToolButton::clicked, this,
            erp::guard([this] { btnGerarDistribuicaoClick(btnGerarDistribuicao); }));
    connect(B_Adiciona, &QToolButton::clicked, this, erp::guard([this] { B_AdicionaClick(B_Adiciona); }));
    connect(B_Altera, &QToolButton::clicked, this, erp::guard([this] { B_AlteraClick(B_Altera); }));
    connect(B_Exclui, &QToolButton::clicked, this, erp::guard([this] { B_ExcluiClick(B_Exclui); }));
}

double TItemDistribuicao::idItem() const
{
    return host_.itemCompra().fieldByName(QStringLiteral("ID_ITEM_COMPRA")).asFloat();
}

// Reads the row the editor is working on, so a total changed but not yet saved already counts
// here, unlike the stored figures of Q_TotalDistrib.
double TItemDistribuicao::valorTotalItem() const
{
    return host_.itemCompra().fieldByName(QStringLiteral("VALOR_TOTAL")).asFloat();
}

void TItemDistribuicao::criaDialogo()
{
    dialogo_ = std::make_unique<TF_OrdemCompraDiretaDetalheItemDistribuicao>(*this, janela_);
}

void TItemDistribuicao::descartaDialogo()
{
    dialogo_.reset();
}

// The reference is good only until descartaDialogo or the next AjustaTipoAplicacao, which destroy
// the dialog; ask for it again instead of keeping it.
TF_OrdemCompraDiretaDetalheItemDistribuicao& TItemDistribuicao::dialogo()
{
    if (!dialogo_)
        criaDialogo();
    return *dialogo_;
}

// Switching to stock only hides the section and drops the dialog. The stored rows stay until
// excluiDistribuicao runs with the item's save, so switching back before that finds them again.
void TItemDistribuicao::AjustaTipoAplicacao(bool aplicacaoDireta)
{
    if (aplicacaoDireta) {
        AbreDistribuicao();
        // Discarding first matters: assigning a new dialog over the old one would build the second
        // while the first still exists.
        descartaDialogo();
        criaDialogo();
        gbDistribuicao->show();
    } else {
        descartaDialogo();
        gbDistribuicao->hide();
    }
}

void TItemDistribuicao::ConfiguraEdicao(bool permiteAlteracao)
{
    edtTabelaDistribuicao->setReadOnly(!permiteAlteracao);
    // Read-only shows the button face, as the editor's other read-only edits.
    QPalette cores = edtTabelaDistribuicao->palette();
    // The colour is taken from the application's palette, not from the edit's own, so that making
    // the edit writable again restores the normal background after an earlier call has greyed it.
    cores.setColor(QPalette::Base, QApplication::palette().color(permiteAlteracao ? QPalette::Base : QPalette::Button));
    edtTabelaDistribuicao->setPalette(cores);
    for (QToolButton* b : {btnTabelaDistribuicao, btnGerarDistribuicao, B_Adiciona, B_Altera, B_Exclui})
        b->setEnabled(permiteAlteracao);
}

// Loads the rows of the item that is current now. The query is closed first so that the new
// parameter value takes effect, and each opening runs Q_DistribAfterOpen again.
void TItemDistribuicao::AbreDistribuicao()
{
    Q_Distrib->close();
    Q_Distrib->paramByName(QStringLiteral("ID_ITEM_COMPRA")).setAsFloat(idItem());
    Q_Distrib->open();
}

void TItemDistribuicao::AtualizaTotalDistribuicao()
{
    // The labels show the totals once, with the display formats set after the open.
    Q_TotalDistrib->disableControls();
    // Enables the controls again on every way out, including an exception from the open; otherwise
    // the labels would stay frozen.
    struct Libera {
        erp::Query& q;
        ~Libera() { q.enableControls(); }
    } libera{*Q_TotalDistrib};
    Q_TotalDistrib->close();
    Q_TotalDistrib->paramByName(QStringLiteral("ID_ITEM_COMPRA")).setAsFloat(idItem());
    Q_TotalDistrib->open();
}

// Covers three cases: a row being edited is stored by the host together with junto; a row already
// stored lets junto run alone; with neither, nothing happens. An empty junto is tested first
// because calling an empty std::function throws.
void TItemDistribuicao::gravaItemSeEditando(const std::function<void()>& junto)
{
    if (erp::isEditing(host_.itemCompra().state()))
        host_.gravaItem(junto);
    else if (junto)
        junto();
}

// The order matters: the item must exist in the database before its shares, and the totals are
// read from stored data, so they are refreshed only after the save. If the save throws, the dialog
// does not open.
void TItemDistribuicao::B_AdicionaClick(QObject*)
{
    gravaItemSeEditando();
    AtualizaTotalDistribuicao();
    if (!Q_Distrib->active())
        AbreDistribuicao();
    dialogo().NovoRegistro(*Q_Distrib);
}

// Prepares as B_AdicionaClick does, so the amount left to distribute reflects the item total just
// stored before the row is changed.
void TItemDistribuicao::B_AlteraClick(QObject*)
{
    gravaItemSeEditando();
    AtualizaTotalDistribuicao();
    if (!Q_Distrib->active())
        AbreDistribuicao();
    dialogo().AlteraRegistro(*Q_Distrib);
}

void TItemDistribuicao::B_ExcluiClick(QObject*)
{
    dialogo().ExcluiRegistro(*Q_Distrib, true, 0);
}

// The key identifies the row to update, while the two descriptions belong to the cost object and
// the account, not to the distribution row.
void TItemDistribuicao::Q_DistribAfterOpen(erp::Query& DataSet)
{
    TCF_Global_FormXE::SetFlagKey(DataSet, {QStringLiteral("ID_ITEM_COMPRA_CUSTO")});
    TCF_Global_FormXE::SetFlagField(DataSet, {QStringLiteral("DESCRICAO_OBJ"), QStringLiteral("DESCRICAO_EMPENHO")}, {});
    DataSet.fieldByName(QStringLiteral("VALOR")).setDisplayFormat(QString::fromLatin1(kFormatoValor));
}

void TItemDistribuicao::Q_DistribBeforeInsert(erp::Query&)
{
    Valor_Antigo_Distrib = 0;
}

// Gives the new row its key from the sequence and ties it to the current item. A cancelled insert
// leaves a gap in the numbering, so the keys must not be taken as consecutive.
void TItemDistribuicao::Q_DistribAfterInsert(erp::Query& DataSet)
{
    DataSet.fieldByName(QStringLiteral("ID_ITEM_COMPRA_CUSTO"))
        .setAsFloat(ProximoSequencial(QStringLiteral("TAURA_MAT.SQ_ITEM_COMPRA_CUSTO")));
    DataSet.fieldByName(QStringLiteral("ID_ITEM_COMPRA")).setAsFloat(idItem());
    DataSet.fieldByName(QStringLiteral("VALOR")).setAsFloat(0);
}

// Keeps the old value because the stored totals still count it. For an item of 100.00 with this
// row at 60.00, 40.00 is left: raising the row to 100.00 is an increase of 40.00 and fits, while
// 100.01 exceeds it by a cent.
void TItemDistribuicao::Q_DistribBeforeEdit(erp::Query& DataSet)
{
    Valor_Antigo_Distrib = DataSet.fieldByName(QStringLiteral("VALOR")).asFloat();
}

// AtualizaTotalDistribuicao opens the query with its controls disabled, so the formats are in
// place before the labels redraw; a zero total then shows with two decimals.
void TItemDistribuicao::Q_TotalDistribAfterOpen(erp::Query& DataSet)
{
    for (const char* campo : {"VALOR_DISTRIBUIDO", "VALOR_A_DISTRIBUIR"})
        DataSet.fieldByName(QString::fromLatin1(campo)).setDisplayFormat(QString::fromLatin1(kFormatoValor));
}
