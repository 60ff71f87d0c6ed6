// TF_OrdemCompraDiretaDetalhe: construction, the tool bar, the header panel and the wiring of
// the window's events. The tabs are built in ordem_compra_direta_detalhe_abas.cpp.
#include "ordem_compra_direta_detalhe.h"

#include "orders/browser/ordem_compra_direta.h"
#include "orders/details/ordem_compra_direta_detalhe_item.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/widgets/context_menu.h"
#include "platform/widgets/data_check_box.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/data_date_edit.h"
#include "platform/widgets/data_edit.h"
#include "platform/widgets/data_label.h"
#include "platform/widgets/data_lookup_combo_box.h"
#include "platform/widgets/event_guard.h"
#include "platform/widgets/speed_buttons.h"

#include <QBoxLayout>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>
#include <QAction>
#include <QEvent>
#include <QToolButton>
#include <cmath>
#include <utility>

TF_OrdemCompraDiretaDetalhe* F_OrdemCompraDiretaDetalhe = nullptr;

namespace {

// Captions such as "Emissão" are UTF-8 bytes in the source; read as Latin-1, the ã would show as
// two characters.
QString texto(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// A lookup button beside a code edit: a glyph, no focus of its own, so that clicking it does
// not leave the edit (and run its rule) before the dialog opens.
QToolButton* botaoPesquisa(QWidget* pai, const char* nome)
{
    auto* b = new QToolButton(pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setIcon(erp::glyphIcon(QStringLiteral("edit-find")));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedSize(22, 22);
    b->setToolTip(texto("Pesquisar (F3)"));
    return b;
}

}  // namespace

// The order of these calls matters, because later steps use pointers that earlier ones filled.
// dsOrdem_ is borrowed from AOwner, so the browser's dsMainTable has to exist before it creates
// this window.
TF_OrdemCompraDiretaDetalhe::TF_OrdemCompraDiretaDetalhe(TF_OrdemCompraDireta* AOwner)
    : TCF_DetailGridXE(AOwner), browser_(AOwner), dsOrdem_(AOwner->dsMainTable)
{
    setObjectName(QStringLiteral("F_OrdemCompraDiretaDetalhe"));
    setWindowTitle(texto("Detalhes Compra Direta"));
    setClientSize(780, 560);
    // The queries and their data sources come first: the tabs bind their grids and combo boxes to
    // DS_ItemCompra, DS_CondicaoPagamento and others while they are being built.
    criaConsultas();
    montaBarraFerramentas();
    // montaCabecalho and montaAbas fetch this layout through ClientArea->layout(), so it must be
    // installed before both. The header is added first and therefore stands above the tabs.
    auto* area = new QVBoxLayout(ClientArea);
    area->setContentsMargins(6, 6, 6, 6);
    area->setSpacing(6);
    montaCabecalho();
    montaAbas();
    // Runs after the building steps, since it assigns handlers straight onto controls of the tool
    // bar, the header and the tabs; one not yet created would be a null pointer.
    ligaEventos();
    FirstTabField = edtFornecedor;
    // Creation, then the item editor.
    detalheItem_ = new TF_OrdemCompraDiretaDetalheItem(this);
    F_OrdemCompraDiretaDetalheItem = detalheItem_;
}

// Releases the item editor first, then the query's handlers, then the module-wide pointer. Qt
// deletes the remaining child objects, Q_ItemCompra among them, after this body has ended.
TF_OrdemCompraDiretaDetalhe::~TF_OrdemCompraDiretaDetalhe()
{
    // Destruction releases the item editor; its rows are this window's.
    if (F_OrdemCompraDiretaDetalheItem == detalheItem_)
        F_OrdemCompraDiretaDetalheItem = nullptr;
    delete std::exchange(detalheItem_, nullptr);
    // These handlers capture this and call its methods. The query outlives this body, so a handler
    // left in place could run on a window whose own part is already gone.
    Q_ItemCompra->afterOpen = nullptr;
    Q_ItemCompra->afterInsert = nullptr;
    Q_ItemCompra->beforePost = nullptr;
    if (F_OrdemCompraDiretaDetalhe == this)
        F_OrdemCompraDiretaDetalhe = nullptr;
}

// Watches the payment condition box, on which ligaEventos installs this filter. Gaining focus
// comes before the user's choice, so the condition then in force can still be remembered. The
// event is not consumed: it goes on to the base class, whose answer is returned.
bool TF_OrdemCompraDiretaDetalhe::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cmbPrazoPagamento && event->type() == QEvent::FocusIn)
        erp::guarded([this] { cmbPrazoPagamentoEnter(cmbPrazoPagamento); });
    return TCF_DetailGridXE::eventFilter(watched, event);
}

// Returns the browser's data set itself, not a copy of a row, so what callers read and write
// follows the browser's current record. With no source or no data set it throws an error naming
// the window instead of dereferencing null.
erp::Query& TF_OrdemCompraDiretaDetalhe::ordem() const
{
    if (!dsOrdem_ || !dsOrdem_->dataSet())
        throw erp::Error(objectName() + QStringLiteral(": no order row"));
    return *dsOrdem_->dataSet();
}

void TF_OrdemCompraDiretaDetalhe::montaBarraFerramentas()
{
    QBoxLayout& strip = toolBarLayout();
    // After Grava, with its own divider, before the divider of Sair.
    const int antesDeSair = strip.indexOf(Template_Separator2);
    // antesDeSair was read before anything is added, so it is the place of Template_Separator2 in
    // the base's own strip. The two helpers put their widgets into the strip themselves, hence the
    // removal before the insertion at the wanted place.
    Template_Separator3 = erp::addSeparator(strip, QStringLiteral("Template_Separator3"), 8);
    B_FecharReabrir = erp::addSpeedButton(strip, {QStringLiteral("B_FecharReabrir"), texto("&Fechar"),
                                                  texto("Fechar/Reabrir Compra Direta"),
                                                  QStringLiteral("emblem-readonly")});
    strip.removeWidget(Template_Separator3);
    strip.removeWidget(B_FecharReabrir);
    // Both go in at the same index, in reverse: with antesDeSair = 5 the button takes 5, then the
    // separator takes 5 and pushes the button to 6 and Template_Separator2 to 7.
    strip.insertWidget(antesDeSair, B_FecharReabrir);
    strip.insertWidget(antesDeSair, Template_Separator3);
}

// Lays the header out on a grid: captions in column 0, values across 1 to 3, the right side's
// captions in 4 and its values in 5. Column 3 takes the spare width, so the descriptions grow with
// the window.
void TF_OrdemCompraDiretaDetalhe::montaCabecalho()
{
    pnlCabecalho = new QFrame(ClientArea);
    pnlCabecalho->setObjectName(QStringLiteral("pnlCabecalho"));
    static_cast<QFrame*>(pnlCabecalho)->setFrameShape(QFrame::StyledPanel);
    auto* grade = new QGridLayout(pnlCabecalho);
    grade->setContentsMargins(6, 6, 6, 6);
    grade->setHorizontalSpacing(6);
    grade->setVerticalSpacing(4);
    grade->setColumnStretch(3, 1);
    QWidget* p = pnlCabecalho;

    auto rotulo = [&](const char* titulo, QWidget* parceiro, int linha, int coluna) {
        auto* label = new QLabel(texto(titulo), p);
        label->setBuddy(parceiro);
        grade->addWidget(label, linha, coluna);
        return label;
    };
    // The source is a parameter because not every description comes from the order row:
    // DBT_Destino reads the browser's dsEmpresa.
    auto descricao = [&](const char* nome, const char* campo, erp::DataSource* fonte) {
        auto* t = new erp::DataLabel(p);
        t->setObjectName(QString::fromLatin1(nome));
        t->setFrameShape(QFrame::StyledPanel);
        t->setMinimumWidth(60);
        t->bind(fonte, QString::fromLatin1(campo));
        return t;
    };
    // The order's number, situation and origin stand out on the right.
    auto destaque = [&](const char* nome, const char* campo) {
        erp::DataLabel* t = descricao(nome, campo, dsOrdem_);
        // Enlarged by 30 %: 12 pixels become lround(15.6) = 16, while 9 points become 11.7, as
        // point sizes may be fractional. The work is done on a copy, which takes effect at
        // setFont.
        QFont fonte = t->font();
        // The windows' font is sized in pixels (its point size reads -1).
        if (fonte.pixelSize() > 0)
            fonte.setPixelSize(int(std::lround(fonte.pixelSize() * 1.3)));
        else
            fonte.setPointSizeF(fonte.pointSizeF() * 1.3);
        fonte.setBold(true);
        t->setFont(fonte);
        t->setMinimumWidth(190);
        return t;
    };
    auto codigo = [&](const char* nome, const char* campo) {
        auto* e = new erp::DataEdit(p);
        e->setObjectName(QString::fromLatin1(nome));
        e->bind(dsOrdem_, QString::fromLatin1(campo));
        e->setFixedWidth(70);
        return e;
    };
    auto data = [&](const char* nome, const char* campo) {
        auto* d = new erp::DataDateEdit(p);
        d->setObjectName(QString::fromLatin1(nome));
        d->bind(dsOrdem_, QString::fromLatin1(campo));
        d->setFixedWidth(90);
        return d;
    };
    // Code, lookup button and description on one line of columns 1 to 3.
    auto linhaCodigo = [&](int linha, erp::DataEdit* edit, QToolButton* botao, erp::DataLabel* desc) {
        auto* caixa = new QHBoxLayout;
        caixa->setSpacing(2);
        caixa->addWidget(edit);
        caixa->addWidget(botao);
        caixa->addWidget(desc, 1);
        grade->addLayout(caixa, linha, 1, 1, 3);
    };

    txtEmpresa = descricao("txtEmpresa", "DESCRICAO_EMPRESA", dsOrdem_);
    rotulo("Empresa", txtEmpresa, 0, 0);
    grade->addWidget(txtEmpresa, 0, 1, 1, 3);

    // The inputs are created in reading order, because Qt's default tab order follows creation:
    // supplier, category, the two dates, currency, Redespacho.
    edtFornecedor = codigo("edtFornecedor", "CODIGO_FORNECEDOR");
    btnFornecedor = botaoPesquisa(p, "btnFornecedor");
    txtFornecedor = descricao("txtFornecedor", "RAZAO_SOCIAL_FORNECEDOR", dsOrdem_);
    rotulo("Fornecedor", edtFornecedor, 1, 0);
    linhaCodigo(1, edtFornecedor, btnFornecedor, txtFornecedor);

    edtCategoria = codigo("edtCategoria", "CODIGO_CATEGORIA");
    btnCategoria = botaoPesquisa(p, "btnCategoria");
    txtCategoria = descricao("txtCategoria", "DESCRICAO_CATEGORIA", dsOrdem_);
    rotulo("Categoria", edtCategoria, 2, 0);
    linhaCodigo(2, edtCategoria, btnCategoria, txtCategoria);

    edtEmissao = data("edtEmissao", "DATA_EMISSAO");
    edtFaturamento = data("edtFaturamento", "DATA_FATURAMENTO");
    rotulo("Emissão", edtEmissao, 3, 0);
    auto* datas = new QHBoxLayout;
    datas->setSpacing(6);
    datas->addWidget(edtEmissao);
    auto* lblFaturamento = new QLabel(texto("Faturamento"), p);
    lblFaturamento->setBuddy(edtFaturamento);
    datas->addSpacing(12);
    datas->addWidget(lblFaturamento);
    datas->addWidget(edtFaturamento);
    datas->addStretch(1);
    grade->addLayout(datas, 3, 1, 1, 3);

    edtMoeda = codigo("edtMoeda", "CODIGO_INDICE");
    btnMoeda = botaoPesquisa(p, "btnMoeda");
    txtMoeda = descricao("txtMoeda", "DESCRICAO_MOEDA_CIFRA", dsOrdem_);
    rotulo("Moeda", edtMoeda, 4, 0);
    linhaCodigo(4, edtMoeda, btnMoeda, txtMoeda);

    DBCkB_Redespacho = new erp::DataCheckBox(p);
    DBCkB_Redespacho->setObjectName(QStringLiteral("DBCkB_Redespacho"));
    DBCkB_Redespacho->setText(texto("Redespacho"));
    DBCkB_Redespacho->setValues(QStringLiteral("1"), QStringLiteral("0"));
    DBCkB_Redespacho->bind(dsOrdem_, QStringLiteral("REDESPACHO"));
    Destino = new QLabel(texto("Destino"), p);
    Destino->setObjectName(QStringLiteral("Destino"));
    DBT_Destino = descricao("DBT_Destino", "RAZAO_SOCIAL", browser_->dsEmpresa);
    Destino->setVisible(false);
    DBT_Destino->setVisible(false);
    auto* redespacho = new QHBoxLayout;
    redespacho->setSpacing(6);
    redespacho->addWidget(DBCkB_Redespacho);
    redespacho->addWidget(Destino);
    redespacho->addWidget(DBT_Destino, 1);
    grade->addLayout(redespacho, 5, 1, 1, 3);

    // The right column: the order's identity, its total and the traceability mark.
    txtOrdemCompra = destaque("txtOrdemCompra", "NUMERO_ORDEM");
    rotulo("Ordem Compra", txtOrdemCompra, 0, 4);
    grade->addWidget(txtOrdemCompra, 0, 5);
    txtSituacao = destaque("txtSituacao", "SITUACAO_COMPRA");
    rotulo("Situação", txtSituacao, 1, 4);
    grade->addWidget(txtSituacao, 1, 5);
    txtOrigem = destaque("txtOrigem", "ORIGEM_DESCRICAO");
    rotulo("Origem", txtOrigem, 2, 4);
    grade->addWidget(txtOrigem, 2, 5);
    txtOrdemVenda = destaque("txtOrdemVenda", "ID_ORDEM_VENDA");
    lblOrdemVenda = rotulo("Ordem Venda", txtOrdemVenda, 3, 4);
    lblOrdemVenda->setObjectName(QStringLiteral("lblOrdemVenda"));
    grade->addWidget(txtOrdemVenda, 3, 5);
    // This total comes from the order row, whereas txtTotalGeral on the items tab comes from the
    // items query. A change to the items shows here once the new total is written to VALOR_TOTAL.
    txtTotal = destaque("txtTotal", "VALOR_TOTAL");
    txtTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rotulo("Total", txtTotal, 4, 4);
    grade->addWidget(txtTotal, 4, 5);
    imgBRCFOOD = new QLabel(p);
    imgBRCFOOD->setObjectName(QStringLiteral("imgBRCFOOD"));
    imgBRCFOOD->setPixmap(erp::glyphIcon(QStringLiteral("emblem-important")).pixmap(24, 24));
    imgBRCFOOD->setToolTip(texto("Itens rastreados"));
    imgBRCFOOD->setVisible(false);
    grade->addWidget(imgBRCFOOD, 5, 5, Qt::AlignRight);

    static_cast<QBoxLayout*>(ClientArea->layout())->addWidget(pnlCabecalho);
}

void TF_OrdemCompraDiretaDetalhe::ligaEventos()
{
    // The stored lambda copies b and handler, as it runs long after this routine has returned.
    // With this as the context object Qt drops the connection when the window goes.
    auto clique = [this](QToolButton* b, void (TF_OrdemCompraDiretaDetalhe::*handler)(QObject*)) {
        connect(b, &QToolButton::clicked, this, erp::guard([this, b, handler] { (this->*handler)(b); }));
    };
    using Regra = void (TF_OrdemCompraDiretaDetalhe::*)(QObject*);
    using Tecla = void (TF_OrdemCompraDiretaDetalhe::*)(QObject*, int&, Qt::KeyboardModifiers);
    // Gives a code edit its three ways in: the button opens the lookup, leaving the edit runs the
    // rule, and keys go to the key handler, which gets the key by reference and can change it. The
    // inner lambdas capture by value although the outer one captures by reference, since they
    // outlive it.
    auto campoCodigo = [&](erp::DataEdit* e, QToolButton* b, Regra pesquisa, Regra regra, Tecla tecla) {
        clique(b, pesquisa);
        e->onExit = [this, e, regra] { (this->*regra)(e); };
        e->onKeyDown = [this, e, tecla](int& key, Qt::KeyboardModifiers mods) { (this->*tecla)(e, key, mods); };
    };
    using T = TF_OrdemCompraDiretaDetalhe;
    campoCodigo(edtFornecedor, btnFornecedor, &T::btnFornecedorClick, &T::edtFornecedorExit, &T::edtFornecedorKeyDown);
    campoCodigo(edtCategoria, btnCategoria, &T::btnCategoriaClick, &T::edtCategoriaExit, &T::edtCategoriaKeyDown);
    campoCodigo(edtMoeda, btnMoeda, &T::btnMoedaClick, &T::edtMoedaExit, &T::edtMoedaKeyDown);
    campoCodigo(edtLocalEntrega, btnLocalEntrega, &T::btnLocalEntregaClick, &T::edtLocalEntregaExit,
                &T::edtLocalEntregaKeyDown);
    campoCodigo(edtTransportadora, btnTransportadora, &T::btnTransportadoraClick, &T::edtTransportadoraExit,
                &T::edtTransportadoraKeyDown);

    edtDesconto->onExit = [this] { edtDescontoExit(edtDesconto); };
    edtAcrescimo->onExit = [this] { edtAcrescimoExit(edtAcrescimo); };
    cmbTipoDesconto->onExit = [this] { cmbTipoDescontoExit(cmbTipoDesconto); };
    cmbTipoAcrescimo->onExit = [this] { cmbTipoAcrescimoExit(cmbTipoAcrescimo); };

    clique(B_FecharReabrir, &T::B_FecharReabrirClick);
    clique(B_Adiciona, &T::B_AdicionaClick);
    clique(B_Altera, &T::B_AlteraClick);
    clique(B_Exclui, &T::B_ExcluiClick);
    // A double click runs the same action as B_Altera, but with the grid as Sender, so the handler
    // must not expect a button.
    cxGridItem->onDblClick = [this] { erp::guarded([this] { B_AlteraClick(cxGridItem); }); };
    // The child list's menu acts on the items.
    erp::attachContextMenu(*cxGridItem, *Child_PopupMenu);
    auto menu = [this](QAction* a, void (TF_OrdemCompraDiretaDetalhe::*handler)(QObject*)) {
        connect(a, &QAction::triggered, this, erp::guard([this, a, handler] { (this->*handler)(a); }));
    };
    menu(Adiciona1, &T::B_AdicionaClick);
    menu(Modifica1, &T::B_AlteraClick);
    menu(Exclui1, &T::B_ExcluiClick);
    // The installment grid's menu: generate, and (as the ERP has it) change or delete an item.
    menu(Adiciona3, &T::btnGeraParcelasClick);
    menu(Modifica3, &T::B_AlteraClick);
    menu(Exclui3, &T::B_ExcluiClick);
    clique(btnGeraParcelas, &T::btnGeraParcelasClick);
    clique(btnAlteraParcela, &T::btnAlteraParcelaClick);
    cmbPrazoPagamento->onCloseUp = [this] { erp::guarded([this] { cmbPrazoPagamentoCloseUp(cmbPrazoPagamento); }); };
    // Without this line eventFilter would not see the box's focus events, and the condition from
    // before the choice would not be remembered.
    cmbPrazoPagamento->installEventFilter(this);

    DBCkB_Redespacho->onClick = [this] { DBCkB_RedespachoClick(DBCkB_Redespacho); };
    // QTabWidget emits currentChanged when its first page is added. Connecting after the tabs are
    // built keeps PageControl1Change from running while the window is still incomplete.
    connect(PageControl1, &QTabWidget::currentChanged, this,
            erp::guard([this] { PageControl1Change(PageControl1); }));
}
