// TF_OrdemCompraDiretaDetalhe: the tabs of PageControl1 and the result sets they show.
#include "ordem_compra_direta_detalhe.h"

#include "module/helper_query.h"
#include "orders/model/editor_statements.h"
#include "orders/model/item_compra.h"
#include "orders/model/order_history.h"
#include "orders/model/order_statements.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/widgets/data_date_edit.h"
#include "platform/widgets/data_edit.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/data_label.h"
#include "platform/widgets/data_lookup_combo_box.h"
#include "platform/widgets/data_memo.h"
#include "platform/widgets/context_menu.h"
#include "platform/widgets/data_radio_group.h"
#include "platform/widgets/speed_buttons.h"

#include <QBoxLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Decodes the literal as UTF-8, because captions and hints carry accents: the "ç" of "Descrição"
// is two bytes and would come out as two wrong letters through fromLatin1. Object, field and glyph
// names are plain ASCII, so the helpers below use fromLatin1 for those.
QString texto(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// addTab appends, so the order in which the tabs are built is the order the user sees. The tab
// widget owns the page, and callers keep the returned pointer to recognise the page later.
QWidget* aba(QTabWidget* paginas, const char* nome, const char* titulo)
{
    auto* w = new QWidget(paginas);
    w->setObjectName(QString::fromLatin1(nome));
    paginas->addTab(w, texto(titulo));
    return w;
}

// The partner must already exist, which is why callers create the input first and its label
// afterwards, inside the addWidget call.
QLabel* rotulo(QWidget* pai, const char* titulo, QWidget* parceiro)
{
    auto* label = new QLabel(texto(titulo), pai);
    label->setBuddy(parceiro);
    return label;
}

// A button of a tab: a glyph and a hint, no caption, no focus of its own.
QToolButton* botao(QWidget* pai, const char* nome, const char* dica, const char* glifo)
{
    auto* b = new QToolButton(pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setToolTip(texto(dica));
    // The button has no caption, so the hint doubles as the name a screen reader announces.
    b->setAccessibleName(texto(dica));
    b->setIcon(erp::glyphIcon(QString::fromLatin1(glifo)));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedSize(28, 28);
    return b;
}

// Creates the query closed, on the main connection and owned by dono. The SQL is set here, so
// callers can go straight on to give its parameters their types.
erp::Query* consulta(QObject* dono, const char* nome, const QStringList& sql)
{
    auto* q = new erp::Query(&erp::mainConnection(), dono);
    q->setObjectName(QString::fromLatin1(nome));
    q->setSql(sql);
    return q;
}

// Grids and inputs attach to the data source, not to the query. It gets the same owner as its
// query at each call in criaConsultas, so the two are released together with the window.
erp::DataSource* fonte(QObject* dono, const char* nome, erp::Query* q)
{
    auto* ds = new erp::DataSource(q, dono);
    ds->setObjectName(QString::fromLatin1(nome));
    return ds;
}

// A grid that only shows rows, its columns filling its width.
erp::DataGrid* gradeDeConsulta(QWidget* dono, const char* nome)
{
    auto* grade = new erp::DataGrid(dono);
    grade->setObjectName(QString::fromLatin1(nome));
    grade->setColumnsFill(true);
    grade->setReadOnly(true);
    return grade;
}

// Appends a column that is read-only whatever the grid's own setting. A grid whose cells may be
// edited, such as cxGridParcelas, has to describe its columns by hand instead.
void coluna(erp::DataGrid* grade, const char* campo, const char* titulo, int largura, bool visivel = true,
            const char* banda = "")
{
    erp::GridColumn c;
    c.fieldName = QString::fromLatin1(campo);
    // Built from the grid's object name, so setObjectName must come before the first column:
    // cxGridItem with MARCA gives "cxGridItemMARCA". Adding one field twice to a grid would give
    // two columns the same name.
    c.name = grade->objectName() + c.fieldName;
    c.caption = texto(titulo);
    c.band = texto(banda);
    c.width = largura;
    c.readOnly = true;
    c.visible = visivel;
    grade->addColumn(std::move(c));
}

}  // namespace

// Creates the queries and their data sources without opening any. It has to run before montaAbas,
// because the tabs take the DS_ pointers as they are built, and a pointer not yet set would leave
// a grid or label without data. The order's own source, dsOrdem_, is not made here and must also
// exist by then.
void TF_OrdemCompraDiretaDetalhe::criaConsultas()
{
    Q_ItemCompra = new erp::Query(&erp::mainConnection(), this);
    Q_ItemCompra->setObjectName(QStringLiteral("Q_ItemCompra"));
    // The item query takes its setup from the orders model, so it is created directly rather than
    // through consulta, and its window-specific hooks are added afterwards.
    orders::configuraItemCompra(*Q_ItemCompra);
    Q_ItemCompra->afterOpen = [this](erp::Query& q) { Q_ItemCompraAfterOpen(q); };
    Q_ItemCompra->afterInsert = [this](erp::Query& q) { Q_ItemCompraAfterInsert(q); };
    Q_ItemCompra->beforePost = [this](erp::Query& q) { Q_ItemCompraBeforePost(q); };
    DS_ItemCompra = fonte(this, "DS_ItemCompra", Q_ItemCompra);

    Q_TipoAcrescimoDesconto = consulta(this, "Q_TipoAcrescimoDesconto", orders::sqlTipoAcrescimoDesconto());
    DS_TipoAcrescimoDesconto = fonte(this, "DS_TipoAcrescimoDesconto", Q_TipoAcrescimoDesconto);

    // The list of payment terms depends on the supplier: CODIGO_FORNECEDOR needs a value before
    // the query is opened, and a change of supplier calls for closing and reopening it.
    Q_ListaCondicaoPagamento = consulta(this, "Q_ListaCondicaoPagamento", orders::sqlListaCondicaoPagamento());
    Q_ListaCondicaoPagamento->paramByName(QStringLiteral("CODIGO_FORNECEDOR")).setDataType(erp::ParamType::Float);
    DS_ListaCondicaoPagamento = fonte(this, "DS_ListaCondicaoPagamento", Q_ListaCondicaoPagamento);

    Q_CondicaoPagamento = consulta(this, "Q_CondicaoPagamento", orders::sqlCondicaoPagamento());
    // The update table names where changed installments are written. With cached updates, edits
    // are held back until they are applied, so posting a row in the grid is not yet a write to the
    // database.
    Q_CondicaoPagamento->setUpdateTable(orders::kTabelaPagamentoOrdem);
    Q_CondicaoPagamento->setCachedUpdates(true);
    Q_CondicaoPagamento->paramByName(QStringLiteral("ANO_ORDEM_COMPRA")).setDataType(erp::ParamType::Float);
    Q_CondicaoPagamento->paramByName(QStringLiteral("numero_ordem_compra")).setDataType(erp::ParamType::Float);
    // Runs after each opening because the flags and display formats are set on the query's fields.
    // ID_PAGAMENTO_ORDEM is marked as the key that identifies a row. The lambda works on the q it
    // is given and captures nothing, unlike the afterPost hook below, which needs the window.
    Q_CondicaoPagamento->afterOpen = [](erp::Query& q) {
        SetFlagKey(q, {QStringLiteral("ID_PAGAMENTO_ORDEM")});
        SetFlagField(q, orders::camposNaoGravadosCondicaoPagamento(), {});
        for (const char* campo : {"TOTAL_PARCELAS", "VALOR_PARCELA"})
            q.fieldByName(QString::fromLatin1(campo)).setDisplayFormat(orders::kFormatoValor);
    };
    Q_CondicaoPagamento->afterPost = [this](erp::Query& q) { Q_CondicaoPagamentoAfterPost(q); };
    DS_CondicaoPagamento = fonte(this, "DS_CondicaoPagamento", Q_CondicaoPagamento);

    Q_ItensOcorencias = consulta(this, "Q_ItensOcorencias", orders::sqlItensOcorrencias());
    Q_Historico = consulta(this, "Q_Historico", orders::sqlHistoricoOcorrencias());
    // Both divergence queries are identified by the same pair, the order's year and number. The
    // types are fixed once here; abreDivergencias later sets just the values, under these same
    // parameter names, so a renamed parameter has to change in both places.
    for (erp::Query* q : {Q_ItensOcorencias, Q_Historico}) {
        q->paramByName(QStringLiteral("ano_ordem_compra")).setDataType(erp::ParamType::Float);
        q->paramByName(QStringLiteral("numero_ordem_compra")).setDataType(erp::ParamType::Float);
    }
    DS_ItensOcorencias = fonte(this, "DS_ItensOcorencias", Q_ItensOcorencias);
    DS_Historico = fonte(this, "DS_Historico", Q_Historico);

    // Stays closed until abreHistorico fills in year and number, each time the history tab is
    // shown.
    Q_HistoricoOrdem = consulta(this, "Q_HistoricoOrdem", orders::sqlHistoricoOrdem());
    Q_HistoricoOrdem->paramByName(QStringLiteral("ANO_ORDEM_COMPRA")).setDataType(erp::ParamType::Float);
    Q_HistoricoOrdem->paramByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).setDataType(erp::ParamType::Float);
    DS_HistoricoOrdem = fonte(this, "DS_HistoricoOrdem", Q_HistoricoOrdem);
}

// Builds the tab widget first, since each montaAba method adds its page to PageControl1. The calls
// below set the order of the tabs from left to right. The stored page pointers are what
// PageControl1Change compares with the current page to decide what to load, so a new tab that
// needs loading also needs a branch there.
void TF_OrdemCompraDiretaDetalhe::montaAbas()
{
    PageControl1 = new QTabWidget(ClientArea);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    tabItensComprados = montaAbaItens();
    tabCondicoesComerciais = montaAbaCondicoes();
    tabEntrega = montaAbaEntrega();
    tabObservacao = montaAbaObservacao();
    tabOcorrenciasDivergencias = montaAbaDivergencias();
    tabHistorico = montaAbaHistorico();
    // The cast is unchecked: ClientArea must already have a box layout, or this is undefined
    // behaviour. The stretch of 1 gives the tabs the spare room.
    static_cast<QBoxLayout*>(ClientArea->layout())->addWidget(PageControl1, 1);
}

// Puts the item grid beside its buttons, with a strip of totals beneath. Grid and totals read the
// same DS_ItemCompra, so reopening or refreshing the item query updates both.
QWidget* TF_OrdemCompraDiretaDetalhe::montaAbaItens()
{
    QWidget* w = aba(PageControl1, "tabItensComprados", "Itens Comprados");
    auto* area = new QVBoxLayout(w);
    area->setContentsMargins(4, 4, 4, 4);
    auto* linha = new QHBoxLayout;

    cxGridItem = new erp::DataGrid(w);
    cxGridItem->setObjectName(QStringLiteral("cxGridItem"));
    cxGridItem->setColumnsFill(true);
    coluna(cxGridItem, "CODIGO_MATERIAL", "Material", 60);
    coluna(cxGridItem, "DESCRICAO_MATERIAL", "Descrição", 220);
    coluna(cxGridItem, "MARCA", "Marca", 70);
    coluna(cxGridItem, "QUANTIDADE", "Qtde", 60);
    coluna(cxGridItem, "CODIGO_UNIDADE_MEDIDA", "Und", 40);
    coluna(cxGridItem, "VALOR_UNITARIO", "Vlr. Unit.", 80);
    coluna(cxGridItem, "PERCENTUAL_IPI", "% IPI", 50);
    coluna(cxGridItem, "VALOR_ICMS_ST", "ST", 60);
    coluna(cxGridItem, "TOTAL_ITEM", "Valor Total", 90);
    cxGridItem->setReadOnly(true);
    cxGridItem->setDataSource(DS_ItemCompra);
    linha->addWidget(cxGridItem, 1);

    auto* botoes = new QVBoxLayout;
    botoes->setSpacing(2);
    B_Adiciona = botao(w, "B_Adiciona", "Inclui Itens Compra", "list-add");
    B_Altera = botao(w, "B_Altera", "Altera Itens Compra", "document-properties");
    B_Exclui = botao(w, "B_Exclui", "Exclui Itens Compra", "list-remove");
    for (QToolButton* b : {B_Adiciona, B_Altera, B_Exclui})
        botoes->addWidget(b);
    botoes->addStretch(1);
    linha->addLayout(botoes);
    area->addLayout(linha, 1);

    // The order totals: the same on every item row.
    auto* totais = new QGridLayout;
    totais->setHorizontalSpacing(6);
    // Next free column of the totals strip. The lambda below captures it by reference and advances
    // it, so the order of the calls sets the layout: txtSubTotal lands in column 0 and
    // txtTotalGeral, the seventh, in column 6.
    int posicao = 0;
    // Makes one total as a heading in row 0 over a bound label in row 1. The amount comes ready
    // from the named field of the item query; nothing is added up here, so the sign is purely for
    // the reader.
    auto total = [&](const char* nome, const char* campo, const char* titulo, const char* sinal) {
        auto* t = new erp::DataLabel(w);
        t->setObjectName(QString::fromLatin1(nome));
        t->setFrameShape(QFrame::StyledPanel);
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t->setMinimumWidth(80);
        t->bind(DS_ItemCompra, QString::fromLatin1(campo));
        QString cabecalho = texto(titulo);
        // An empty sign adds nothing, so "SubTotal" stays as it is, while "Valor Frete" with "(+)"
        // becomes "Valor Frete (+)".
        if (*sinal)
            cabecalho += QLatin1Char(' ') + QString::fromLatin1(sinal);
        auto* l = new QLabel(cabecalho, w);
        l->setAlignment(Qt::AlignCenter);
        totais->addWidget(l, 0, posicao);
        // The increment belongs on this second call: the heading above must use the same column
        // before it moves on.
        totais->addWidget(t, 1, posicao++);
        return t;
    };
    txtSubTotal = total("txtSubTotal", "SUBTOTAL", "SubTotal", "");
    txtTotalFrete = total("txtTotalFrete", "TOTAL_FRETE", "Valor Frete", "(+)");
    txtTotalDesconto = total("txtTotalDesconto", "TOTAL_DESCONTO", "Desconto", "(-)");
    txtTotalAcrescimo = total("txtTotalAcrescimo", "TOTAL_ACRESCIMO", "Acréscimo", "(+)");
    txtTotalIPI = total("txtTotalIPI", "TOTAL_IPI", "IPI", "(+)");
    txtTotalST = total("txtTotalST", "TOTAL_ST", "ST", "(+)");
    txtTotalGeral = total("txtTotalGeral", "TOTAL_GERAL", "Total Compra", "");
    // font() gives a constant reference, so a copy is changed and then set back.
    QFont negrito = txtTotalGeral->font();
    negrito.setBold(true);
    txtTotalGeral->setFont(negrito);
    area->addLayout(totais);
    return w;
}

// Lays the order's terms in columns 0 to 2 and the installments in column 3. The terms are bound
// to the order row through dsOrdem_, whereas the installments come from their own query, so the
// two sides are loaded and saved separately.
QWidget* TF_OrdemCompraDiretaDetalhe::montaAbaCondicoes()
{
    QWidget* w = aba(PageControl1, "tabCondicoesComerciais", "Condições Comerciais");
    auto* grade = new QGridLayout(w);
    grade->setContentsMargins(6, 6, 6, 6);
    grade->setHorizontalSpacing(6);
    grade->setColumnStretch(2, 1);

    edtPrevisaoEntrega = new erp::DataDateEdit(w);
    edtPrevisaoEntrega->setObjectName(QStringLiteral("edtPrevisaoEntrega"));
    edtPrevisaoEntrega->bind(dsOrdem_, QStringLiteral("PREVISAO_ENTREGA"));
    edtPrevisaoEntrega->setFixedWidth(90);
    grade->addWidget(rotulo(w, "Previsão de Entrega", edtPrevisaoEntrega), 0, 0);
    grade->addWidget(edtPrevisaoEntrega, 0, 1);

    cmbPrazoPagamento = new erp::DataLookupComboBox(w);
    cmbPrazoPagamento->setObjectName(QStringLiteral("cmbPrazoPagamento"));
    // The user picks by description, but the order row holds the key ID_CONDICAO_PAGAMENTO_COMPRA,
    // which carries the same name in the list and in the order.
    cmbPrazoPagamento->setList(DS_ListaCondicaoPagamento, QStringLiteral("ID_CONDICAO_PAGAMENTO_COMPRA"),
                               QStringLiteral("DESCRICAO_CONDICAO_PAGAMENTO"));
    cmbPrazoPagamento->bind(dsOrdem_, QStringLiteral("ID_CONDICAO_PAGAMENTO_COMPRA"));
    grade->addWidget(rotulo(w, "Prazo Pagamento", cmbPrazoPagamento), 1, 0);
    grade->addWidget(cmbPrazoPagamento, 1, 1, 1, 2);

    txtPercentualDescontoPrazoPagamento = new erp::DataLabel(w);
    txtPercentualDescontoPrazoPagamento->setObjectName(QStringLiteral("txtPercentualDescontoPrazoPagamento"));
    txtPercentualDescontoPrazoPagamento->setFrameShape(QFrame::StyledPanel);
    txtPercentualDescontoPrazoPagamento->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtPercentualDescontoPrazoPagamento->setFixedWidth(70);
    // DESCONTO2 is shown in a label, so it can't be typed here; the discount the user enters is
    // DESCONTO, further down.
    txtPercentualDescontoPrazoPagamento->bind(dsOrdem_, QStringLiteral("DESCONTO2"));
    auto* prazo = new QHBoxLayout;
    prazo->addWidget(txtPercentualDescontoPrazoPagamento);
    prazo->addWidget(new QLabel(QStringLiteral("%"), w));
    prazo->addStretch(1);
    grade->addWidget(rotulo(w, "Desconto Prazo Pagamento", txtPercentualDescontoPrazoPagamento), 2, 0);
    grade->addLayout(prazo, 2, 1, 1, 2);

    // Amount and its type ("%" or "$") side by side.
    auto valorComTipo = [&](int linha, const char* titulo, erp::DataEdit*& edit, const char* nomeEdit,
                            const char* campo, erp::DataLookupComboBox*& tipo, const char* nomeTipo,
                            const char* campoTipo) {
        edit = new erp::DataEdit(w);
        edit->setObjectName(QString::fromLatin1(nomeEdit));
        edit->bind(dsOrdem_, QString::fromLatin1(campo));
        edit->setFixedWidth(100);
        edit->setAlignment(Qt::AlignRight);
        tipo = new erp::DataLookupComboBox(w);
        tipo->setObjectName(QString::fromLatin1(nomeTipo));
        // Discount and surcharge share one list of types, which preparaSituacao closes and reopens
        // whenever an order is shown.
        tipo->setList(DS_TipoAcrescimoDesconto, QStringLiteral("TIPO"), QStringLiteral("DESCRICAO"));
        tipo->bind(dsOrdem_, QString::fromLatin1(campoTipo));
        tipo->setFixedWidth(50);
        auto* caixa = new QHBoxLayout;
        caixa->addWidget(edit);
        caixa->addWidget(tipo);
        caixa->addStretch(1);
        grade->addWidget(rotulo(w, titulo, edit), linha, 0);
        grade->addLayout(caixa, linha, 1, 1, 2);
    };
    valorComTipo(3, "Desconto", edtDesconto, "edtDesconto", "DESCONTO", cmbTipoDesconto, "cmbTipoDesconto",
                 "TIPO_DESCONTO");
    valorComTipo(4, "Acréscimo", edtAcrescimo, "edtAcrescimo", "ACRESCIMOS", cmbTipoAcrescimo, "cmbTipoAcrescimo",
                 "TIPO_ACRESCIMO");

    gbParcelas = new QGroupBox(texto("Parcelas"), w);
    gbParcelas->setObjectName(QStringLiteral("gbParcelas"));
    auto* parcelas = new QHBoxLayout(gbParcelas);
    cxGridParcelas = new erp::DataGrid(gbParcelas);
    cxGridParcelas->setObjectName(QStringLiteral("cxGridParcelas"));
    cxGridParcelas->setColumnsFill(true);
    // Described by hand because coluna would mark the column read-only, and these cells follow the
    // grid's setting. The "DBTV" in the name also differs from the pattern coluna produces, so
    // code that looks a column up by name must use this spelling.
    erp::GridColumn vencimento;
    vencimento.name = QStringLiteral("cxGridParcelasDBTVDATA_VENCIMENTO");
    vencimento.fieldName = QStringLiteral("DATA_VENCIMENTO");
    vencimento.caption = texto("Data Pagamento");
    vencimento.width = 100;
    cxGridParcelas->addColumn(std::move(vencimento));
    erp::GridColumn valor;
    valor.name = QStringLiteral("cxGridParcelasDBTVVALOR_PARCELA");
    valor.fieldName = QStringLiteral("VALOR_PARCELA");
    valor.caption = texto("Valor Parcela");
    valor.width = 100;
    // The footer adds up the installments, so three of 100 show 300, in the same format that
    // afterOpen gives the field itself.
    valor.footerSum = true;
    valor.footerFormat = orders::kFormatoValor;
    cxGridParcelas->addColumn(std::move(valor));
    cxGridParcelas->setFooterVisible(true);
    // Just the starting state: HabilitaEdicao turns this off when the shown order may be changed
    // and on again when it may not.
    cxGridParcelas->setReadOnly(true);
    cxGridParcelas->setDataSource(DS_CondicaoPagamento);
    btnGeraParcelas = botao(gbParcelas, "btnGeraParcelas", "Regerar Parcelas", "view-refresh");
    btnAlteraParcela = botao(gbParcelas, "btnAlteraParcela", "Altera Parcela", "document-properties");
    // The grid is the menu's parent, so the menu is destroyed with it.
    PopupMenu3 = new QMenu(cxGridParcelas);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Adiciona3 = erp::addMenuItem(*PopupMenu3, QStringLiteral("Adiciona3"), texto("&Adiciona"),
                                 QKeySequence(Qt::Key_Insert));
    Modifica3 = erp::addMenuItem(*PopupMenu3, QStringLiteral("Modifica3"), texto("&Modifica"),
                                 QKeySequence(Qt::Key_Return));
    Exclui3 = erp::addMenuItem(*PopupMenu3, QStringLiteral("Exclui3"), texto("&Exclui"),
                               QKeySequence(Qt::CTRL | Qt::Key_Delete));
    erp::attachContextMenu(*cxGridParcelas, *PopupMenu3);
    auto* botoes = new QVBoxLayout;
    botoes->addWidget(btnGeraParcelas);
    botoes->addWidget(btnAlteraParcela);
    botoes->addStretch(1);
    parcelas->addWidget(cxGridParcelas, 1);
    parcelas->addLayout(botoes);
    // Starts at row 0 and spans six rows. Rows 0 to 4 hold the five terms and row 5 is empty; it
    // takes the spare height below, which keeps the terms together at the top while the grid uses
    // the full height. A further term would need its own row, a longer span and the stretch moved
    // down.
    grade->addWidget(gbParcelas, 0, 3, 6, 1);
    // Together with the stretch of 1 on column 2, spare width is shared one part to the terms and
    // two to the installments.
    grade->setColumnStretch(3, 2);
    grade->setRowStretch(5, 1);
    return w;
}

QWidget* TF_OrdemCompraDiretaDetalhe::montaAbaEntrega()
{
    QWidget* w = aba(PageControl1, "tabEntrega", "Entrega");
    auto* grade = new QGridLayout(w);
    grade->setContentsMargins(6, 6, 6, 6);
    grade->setHorizontalSpacing(6);
    grade->setColumnStretch(1, 1);

    // Builds a row of code, search button and description, filling in the window's pointers
    // through the references. The description is another field of the order row, so no lookup runs
    // here: whoever changes the code must also see that the description field is updated.
    auto codigo = [&](int linha, const char* titulo, erp::DataEdit*& edit, const char* nomeEdit, const char* campo,
                      QToolButton*& botaoPesquisa, const char* nomeBotao, erp::DataLabel*& desc, const char* nomeDesc,
                      const char* campoDesc) {
        edit = new erp::DataEdit(w);
        edit->setObjectName(QString::fromLatin1(nomeEdit));
        edit->bind(dsOrdem_, QString::fromLatin1(campo));
        edit->setFixedWidth(70);
        botaoPesquisa = new QToolButton(w);
        botaoPesquisa->setObjectName(QString::fromLatin1(nomeBotao));
        botaoPesquisa->setIcon(erp::glyphIcon(QStringLiteral("edit-find")));
        botaoPesquisa->setAutoRaise(true);
        // Without focus of its own, the button can be clicked while the cursor stays in the code
        // field, so the click does not by itself count as leaving that field.
        botaoPesquisa->setFocusPolicy(Qt::NoFocus);
        botaoPesquisa->setFixedSize(22, 22);
        botaoPesquisa->setToolTip(texto("Pesquisar (F3)"));
        desc = new erp::DataLabel(w);
        desc->setObjectName(QString::fromLatin1(nomeDesc));
        desc->setFrameShape(QFrame::StyledPanel);
        desc->bind(dsOrdem_, QString::fromLatin1(campoDesc));
        auto* caixa = new QHBoxLayout;
        caixa->setSpacing(2);
        caixa->addWidget(edit);
        caixa->addWidget(botaoPesquisa);
        caixa->addWidget(desc, 1);
        grade->addWidget(rotulo(w, titulo, edit), linha, 0);
        grade->addLayout(caixa, linha, 1);
    };
    codigo(0, "Local de Entrega", edtLocalEntrega, "edtLocalEntrega", "SEQUENCIAL_LOCAL_ENTREGA", btnLocalEntrega,
           "btnLocalEntrega", txtLocalEntrega, "txtLocalEntrega", "LOCAL_ENTREGA");
    codigo(1, "Transportadora", edtTransportadora, "edtTransportadora", "SEQUENCIAL_TRANSPORTADORA",
           btnTransportadora, "btnTransportadora", txtTransportadora, "txtTransportadora",
           "RAZAO_SOCIAL_TRANSPORTADORA");

    rgFretePorConta = new erp::DataRadioGroup(w);
    rgFretePorConta->setObjectName(QStringLiteral("rgFretePorConta"));
    // Captions and stored codes pair up by position: "Emitente" is C, "Destinatário" is F and "A
    // Retirar" is R in TIPO_FRETE. Reordering one list without the other would store the wrong
    // code for the choice.
    rgFretePorConta->setItems({texto("Emitente"), texto("Destinatário"), texto("A Retirar")},
                              {QStringLiteral("C"), QStringLiteral("F"), QStringLiteral("R")}, 3);
    rgFretePorConta->bind(dsOrdem_, QStringLiteral("TIPO_FRETE"));
    grade->addWidget(rotulo(w, "Frete por Conta", rgFretePorConta), 2, 0);
    grade->addWidget(rgFretePorConta, 2, 1);

    edtValorFrete = new erp::DataEdit(w);
    edtValorFrete->setObjectName(QStringLiteral("edtValorFrete"));
    edtValorFrete->bind(dsOrdem_, QStringLiteral("FRETE"));
    edtValorFrete->setFixedWidth(110);
    edtValorFrete->setAlignment(Qt::AlignRight);
    grade->addWidget(rotulo(w, "Valor Frete", edtValorFrete), 3, 0);
    // Without the left alignment Qt would centre the fixed-width input in the stretched column.
    grade->addWidget(edtValorFrete, 3, 1, Qt::AlignLeft);
    grade->setRowStretch(4, 1);
    return w;
}

QWidget* TF_OrdemCompraDiretaDetalhe::montaAbaObservacao()
{
    QWidget* w = aba(PageControl1, "tabObservacao", "Observação");
    auto* area = new QVBoxLayout(w);
    area->setContentsMargins(6, 6, 6, 6);
    gbJustificativa = new QGroupBox(texto("Justificativa"), w);
    gbJustificativa->setObjectName(QStringLiteral("gbJustificativa"));
    auto* dentro = new QVBoxLayout(gbJustificativa);
    edtJustificativa = new erp::DataMemo(gbJustificativa);
    edtJustificativa->setObjectName(QStringLiteral("edtJustificativa"));
    // The box is titled "Justificativa", but the text is the order's OBSERVACAO field. The
    // JUSTIFICATIVA column of the divergence grid comes from a different query and is unrelated to
    // this input.
    edtJustificativa->bind(dsOrdem_, QStringLiteral("OBSERVACAO"));
    dentro->addWidget(edtJustificativa);
    area->addWidget(gbJustificativa);
    return w;
}

// Two grids, occurrences above and their log below, empty until abreDivergencias opens both
// queries when the tab is shown. preparaSituacao hides the whole tab unless the company's
// UTILIZA_CONSOLE_DIVERGENCIA is 1.
QWidget* TF_OrdemCompraDiretaDetalhe::montaAbaDivergencias()
{
    QWidget* w = aba(PageControl1, "tabOcorrenciasDivergencias", "Ocorrências de Divergências");
    auto* area = new QVBoxLayout(w);
    area->setContentsMargins(4, 4, 4, 4);

    view_ItensOcorrencias = gradeDeConsulta(w, "view_ItensOcorrencias");
    // Band titles are repeated on each column, so they must match exactly for neighbours to stand
    // under one heading; another spelling would name another band.
    const char* divergencia = "Divergência";
    const char* resolucao = "Ocorrência de Resolução";
    coluna(view_ItensOcorrencias, "DESCRICAO_DIVERGENCIA", "Divergência", 150, true, divergencia);
    coluna(view_ItensOcorrencias, "DESCRICAO_TIPO_DIVERGENCIA", "Tipo", 130, true, divergencia);
    coluna(view_ItensOcorrencias, "ID_OCORRENCIAS_COMPRAS", "Ocorrência", 60, true, resolucao);
    coluna(view_ItensOcorrencias, "DESCRICAO_OCORRENCIA_COMPRAS", "Descrição", 130, true, resolucao);
    coluna(view_ItensOcorrencias, "JUSTIFICATIVA", "Justificativa", 150, true, resolucao);
    coluna(view_ItensOcorrencias, "DESCRICAO_SITUACAO", "Situação", 90, true, resolucao);
    coluna(view_ItensOcorrencias, "USUARIO_CRIACAO", "Usuário", 80, true, "Criação");
    coluna(view_ItensOcorrencias, "DATA_CRIACAO", "Data", 75, true, "Criação");
    coluna(view_ItensOcorrencias, "USUARIO_APROVACAO", "Usuário", 80, true, "Aprovação");
    coluna(view_ItensOcorrencias, "DATA_APROVACAO", "Data", 75, true, "Aprovação");
    // Hidden, because these two fields head the groups set below and would otherwise repeat on
    // each row.
    coluna(view_ItensOcorrencias, "ID_NOTA_ENTRADA_OCORRENCIA", "ID Ocorrências", 60, false);
    coluna(view_ItensOcorrencias, "SITUACAO_OCORRENCIA", "Situação", 80, false);
    for (const char* campo : {"DATA_CRIACAO", "DATA_APROVACAO"})
        view_ItensOcorrencias->column(view_ItensOcorrencias->columnIndex(QString::fromLatin1(campo))).displayFormat =
            QStringLiteral("dd/mm/yyyy");
    // The loop above changed columns already in the grid, through the reference column() returns,
    // so the grid has to be told. view_ConsultaLog needs no such call, as its columns are complete
    // when added.
    view_ItensOcorrencias->columnsChanged();
    view_ItensOcorrencias->setGroupFields({QStringLiteral("ID_NOTA_ENTRADA_OCORRENCIA"),
                                           QStringLiteral("SITUACAO_OCORRENCIA")});
    view_ItensOcorrencias->setDataSource(DS_ItensOcorencias);

    view_ConsultaLog = gradeDeConsulta(w, "view_ConsultaLog");
    coluna(view_ConsultaLog, "DESCRICAO", "Descrição", 300, true, "Ocorrência");
    coluna(view_ConsultaLog, "DATA", "Data", 110, true, "Estação de Trabalho");
    coluna(view_ConsultaLog, "USUARIO", "Usuário", 90, true, "Estação de Trabalho");
    coluna(view_ConsultaLog, "NOME_TERMINAL", "Nome", 110, true, "Estação de Trabalho");
    coluna(view_ConsultaLog, "ID_NOTA_ENTRADA_OCORRENCIA", "ID Ocorrências", 60, false);
    coluna(view_ConsultaLog, "SITUACAO_OCORRENCIA", "Situacao", 80, false);
    // Same grouping as the grid above, occurrence first and situation within it, so an occurrence
    // can be matched by its ID in both grids.
    view_ConsultaLog->setGroupFields({QStringLiteral("ID_NOTA_ENTRADA_OCORRENCIA"),
                                      QStringLiteral("SITUACAO_OCORRENCIA")});
    view_ConsultaLog->setDataSource(DS_Historico);

    // Spare height is shared 3 to 2: of 500 pixels, about 300 go to the occurrences and 200 to the
    // log.
    area->addWidget(view_ItensOcorrencias, 3);
    area->addWidget(view_ConsultaLog, 2);
    return w;
}

// Shows one row per recorded change, with field names and values translated for display by the
// text functions set below. The query's rows keep the database's own names and values.
QWidget* TF_OrdemCompraDiretaDetalhe::montaAbaHistorico()
{
    QWidget* w = aba(PageControl1, "tabHistorico", "Histórico");
    // Who may trust which column: the database writes the user and the time itself; the
    // workstation and its system user are what the workstation told it.
    PageControl1->setTabToolTip(PageControl1->indexOf(w),
                                texto("Usuário e Data são do banco de dados: o usuário que fez a alteração e o relógio do "
                                      "servidor (no banco embutido, o da estação que a fez). Estação e, entre parênteses, o "
                                      "usuário do sistema operacional são o que a estação de trabalho informou."));
    auto* area = new QVBoxLayout(w);
    area->setContentsMargins(4, 4, 4, 4);
    view_HistoricoOrdem = gradeDeConsulta(w, "view_HistoricoOrdem");
    coluna(view_HistoricoOrdem, "DATA", "Data", 110);
    coluna(view_HistoricoOrdem, "USUARIO", "Usuário", 90);
    coluna(view_HistoricoOrdem, "ESTACAO", "Estação", 120);
    coluna(view_HistoricoOrdem, "O_QUE", "O que", 220);
    coluna(view_HistoricoOrdem, "CAMPO", "Campo", 130);
    coluna(view_HistoricoOrdem, "VALOR_ANTERIOR", "De", 120);
    coluna(view_HistoricoOrdem, "VALOR_NOVO", "Para", 120);
    view_HistoricoOrdem->column(view_HistoricoOrdem->columnIndex(QStringLiteral("DATA"))).displayFormat =
        QStringLiteral("dd/mm/yyyy hh:nn:ss");
    // The database names the column and writes its values its own way: the buyer reads them as
    // the windows show them.
    const auto daLinha = [](const erp::Query& q, int linha, const char* campo) {
        // Reads a field from the given row, not from the current record, since the grid asks for
        // the text of rows other than the selected one. TABELA is read this way without having a
        // column, so the history SQL must keep supplying it.
        return q.rowValue(linha, q.fieldByName(QString::fromLatin1(campo)).index()).toString();
    };
    // The function is kept by the column and runs long after this method returns, so daLinha is
    // captured by value; a reference to the local would dangle.
    view_HistoricoOrdem->column(view_HistoricoOrdem->columnIndex(QStringLiteral("CAMPO"))).text =
        [daLinha](const erp::Query& q, int linha, const erp::Variant& campo) {
            // A row without a field name shows an empty cell instead of being looked up. The table
            // goes along with the name because the same column name may need a title specific to
            // its table.
            return campo.isNullOrEmpty() ? QString() : orders::tituloCampoHistorico(daLinha(q, linha, "TABELA"), campo.toString());
        };
    for (const char* valor : {"VALOR_ANTERIOR", "VALOR_NOVO"})
        view_HistoricoOrdem->column(view_HistoricoOrdem->columnIndex(QString::fromLatin1(valor))).text =
            [daLinha](const erp::Query& q, int linha, const erp::Variant& gravado) {
                // CAMPO is fetched from the query row, so it is the database's column name and not
                // the title displayed in the neighbouring cell. Old and new value share this rule
                // and are thus always written alike.
                return orders::valorHistorico(daLinha(q, linha, "TABELA"), daLinha(q, linha, "CAMPO"), gravado.toString());
            };
    // One call after the last change covers the date format and the three text functions; columns
    // altered below it would need another.
    view_HistoricoOrdem->columnsChanged();
    view_HistoricoOrdem->setDataSource(DS_HistoricoOrdem);
    area->addWidget(view_HistoricoOrdem);
    return w;
}
