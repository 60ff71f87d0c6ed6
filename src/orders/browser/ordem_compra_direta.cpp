// TF_OrdemCompraDireta: construction, layout and lifetime.
#include "ordem_compra_direta.h"

#include "module/helper_query.h"
#include "orders/editor/ordem_compra_direta_detalhe.h"
#include "orders/browser/session_handover.h"
#include "orders/model/order_rules.h"
#include "orders/model/order_statements.h"
#include "platform/data/data_source.h"
#include "platform/core/number_format.h"
#include "platform/data/query.h"
#include "platform/widgets/data_date_edit.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/data_lookup_combo_box.h"
#include "platform/widgets/event_guard.h"
#include "platform/widgets/speed_buttons.h"

#include <QAction>
#include <QBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>
#include <utility>

// Builds the order browser's window and ties its controls to handlers defined elsewhere in the
// class. The constructor first gives the queries their statements and parameter types, then lays
// out tool bar, filter, grid and selection buttons, and only then connects events, since the
// connections need those widgets. FormCreate comes last and makes the editor. The first showing
// sizes the columns before the base's showing step, and FormShow follows it. Destruction deletes
// the editor and, if this window took over the connection, releases the session, then detaches the
// callbacks from the list query.
TF_OrdemCompraDireta* F_OrdemCompraDireta = nullptr;

namespace {

// The list's columns: each as wide as its caption and the widest value it usually shows; the
// delivery place, free text, takes the room the others leave, and columns wider than the grid
// scroll.
enum class Amostra { Ano, Numero, Documento, Nenhuma, Data, Usuario, Situacao, Texto, Valor };

// One row of the column table. The pointers refer to string literals, so nothing is freed. titulo
// is read as UTF-8 because captions carry accents, while campo is read as Latin-1 and must stay
// plain ASCII. amostra chooses the width sample, and Texto also makes the column fill the spare
// width.
struct Coluna {
    const char* campo;
    const char* titulo;
    Amostra amostra;
};

// The order here is the order in which montaGrade adds the columns, after the tick column.
// ajustaLarguras walks the same table and finds each column again by campo, so a field may appear
// only once.
constexpr Coluna kColunas[] = {
    {"ANO_ORDEM_COMPRA", "Ano", Amostra::Ano},
    {"NUMERO_ORDEM_COMPRA", "Número", Amostra::Numero},
    {"NUMERO_ORDEM", "Documento", Amostra::Documento},
    {"REDESPACHO", "Redespacho", Amostra::Nenhuma},
    {"DATA_EMISSAO", "Emissão", Amostra::Data},
    {"USUARIO_CRIACAO", "Usuário", Amostra::Usuario},
    {"SITUACAO_COMPRA", "Situação", Amostra::Situacao},
    {"PREVISAO_ENTREGA", "Previsão Entrega", Amostra::Data},
    {"LOCAL_ENTREGA", "Local Entrega", Amostra::Texto},
    {"FRETE", "Frete", Amostra::Valor},
    {"VALOR_TOTAL", "Valor Total", Amostra::Valor},
};

// The widest value a column usually shows: a year, a number of eight digits, a document of both,
// a date, a user's name, the longest situation, an amount of eight digits.
QString amostra(Amostra a)
{
    switch (a) {
    case Amostra::Ano:
        return QStringLiteral("0000");
    case Amostra::Numero:
        return QStringLiteral("00000000");
    case Amostra::Documento:
        return QStringLiteral("0000/00000000");
    case Amostra::Data:
        return QStringLiteral("00/00/0000");
    case Amostra::Usuario:
        return QStringLiteral("ADMINISTRADOR");
    case Amostra::Situacao: {
        QString maior;
        // Longest is counted in characters, not in pixels, and the strict comparison keeps the
        // earlier of two texts of equal length. Taking the texts from the order rules keeps the
        // width right when one of them is reworded.
        for (const QString& s : {orders::kPendente, orders::kLiberadoAprovacao, orders::kAprovado, orders::kReprovado,
                                 orders::kAguardandoRecebimento, orders::kRecebimentoEmAtraso}) {
            if (s.size() > maior.size())
                maior = s;
        }
        return maior;
    }
    case Amostra::Valor:
        return erp::formatFloat(QStringLiteral("###,###,##0.00"), 99999999.99);
    case Amostra::Nenhuma:
    case Amostra::Texto:
        // Both cases end in an empty sample, so fittingWidth has only the caption to measure: a
        // check box needs no text width, and the free-text column fills what is left.
        break;
    }
    return {};
}

// Rows read at a time: a few screens.
constexpr int kLinhasPorLeitura = 100;

QString texto(const char* utf8)
{
    // Captions and hints such as "Número" hold multi-byte characters; reading them as Latin-1
    // would show two wrong characters for each accented letter.
    return QString::fromUtf8(utf8);
}

QIcon glifo(const char* nome)
{
    return erp::glyphIcon(QString::fromLatin1(nome));
}

}  // namespace

TF_OrdemCompraDireta::TF_OrdemCompraDireta(QWidget* AOwner) : TCF_EntryGridXE(AOwner)
{
    setObjectName(QStringLiteral("F_OrdemCompraDireta"));
    setWindowTitle(QStringLiteral("Compra Direta"));
    // The list wants room: the browser, unlike the base, may be resized and maximised.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    setMinimumSize(852, 466);
    // Lifts any maximum size set by the base; with one in force the maximise button could not fill
    // the screen.
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(1100, 600);

    qryEmpresa->setSql(orders::sqlEmpresas());
    MainTable->setSql(orders::sqlOrdemCompraDireta());
    MainTable->setUpdateTable(orders::kTabelaOrdemCompra);
    // Years of orders: the list reads the rows as they are shown.
    MainTable->setFetchMode(erp::Query::FetchMode::OnDemand, kLinhasPorLeitura);
    // Ticks given by a bulk selection to rows not yet read wait in marcadasNaoLidas_; this
    // callback hands them over as each batch arrives, so it must be in place before the list is
    // opened.
    MainTable->onRowsRead = [this](erp::Query& q, int primeira, int quantidade) { marcaLidas(q, primeira, quantidade); };
    MainTable->paramByName(QStringLiteral("CODIGO_EMPRESA")).setDataType(erp::ParamType::Float);
    MainTable->paramByName(QStringLiteral("DATA_INICIAL")).setDataType(erp::ParamType::DateTime);
    MainTable->paramByName(QStringLiteral("DATA_FINAL")).setDataType(erp::ParamType::DateTime);
    MainTable->paramByName(QStringLiteral("ORIGEM")).setDataType(erp::ParamType::String);
    MainTable->paramByName(QStringLiteral("ID_ORDEM_VENDA")).setDataType(erp::ParamType::Float);
    dsMainTable->setDataSet(MainTable);

    // Both helper queries are children of the window and are freed with it. They use the main
    // connection, so the session must exist before this constructor runs.
    Q_Parametros = new erp::Query(&erp::mainConnection(), this);
    Q_Parametros->setObjectName(QStringLiteral("Q_Parametros"));
    Q_Parametros->setSql(orders::sqlParametros());
    Q_Parametros->paramByName(QStringLiteral("CODIGO_EMPRESA")).setDataType(erp::ParamType::Float);

    qryPossuiItens_ = new erp::Query(&erp::mainConnection(), this);
    qryPossuiItens_->setObjectName(QStringLiteral("qryPossuiItens"));
    qryPossuiItens_->setSql(orders::sqlPossuiItens());
    qryPossuiItens_->paramByName(QStringLiteral("ANO_ORDEM_COMPRA")).setDataType(erp::ParamType::Float);
    qryPossuiItens_->paramByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).setDataType(erp::ParamType::Float);

    montaBarraFerramentas();
    // The layout must be installed on ClientArea before the three steps below, because each casts
    // area.layout() to a box layout without a check. Their call order is the order from top to
    // bottom.
    auto* area = new QVBoxLayout(ClientArea);
    area->setContentsMargins(4, 4, 4, 4);
    area->setSpacing(4);
    montaFiltro(*ClientArea);
    montaGrade(*ClientArea);
    montaBotoesSelecao(*ClientArea);
    ligaEventos();

    FormCreate(this);
}

// The comma expression runs assumeSessao before the delegated constructor, whose queries need the
// main connection, and then passes AOwner on as the argument.
TF_OrdemCompraDireta::TF_OrdemCompraDireta(QWidget* AOwner, const QString& AServerName, const QString& AUserName,
                                           const QString& APassword, const QString& ADefaultCompany)
    : TF_OrdemCompraDireta((orders::assumeSessao(AServerName, AUserName, APassword, ADefaultCompany), AOwner))
{
    destroyGlobalLibrary = true;
}

TF_OrdemCompraDireta::~TF_OrdemCompraDireta()
{
    // Must run while the members are still alive, since it deletes the editor held in detalhe_.
    // The callbacks are then cleared because MainTable comes from the base and outlives this
    // class's members, such as the set of pending ticks that marcaLidas uses.
    FormDestroy(this);
    MainTable->afterInsert = nullptr;
    MainTable->beforePost = nullptr;
    MainTable->onRowsRead = nullptr;
    // With two browsers open the global may name the other one, which must stay reachable when
    // this one closes.
    if (F_OrdemCompraDireta == this)
        F_OrdemCompraDireta = nullptr;
}

void TF_OrdemCompraDireta::FormCreate(QObject*)
{
    // The base's creation step ran in its constructor.
    detalhe_ = new TF_OrdemCompraDiretaDetalhe(this);
    // The newest browser's editor takes the global name; this browser keeps reaching its own
    // through detalhe_.
    F_OrdemCompraDiretaDetalhe = detalhe_;
    // Start values for the company and period list. These lines run inside the constructor, so a
    // caller who wants the orders of a sales order sets "O", IdOrdemVenda and vCodEmpresa after
    // construction and before showing the window.
    OrigemOrdemCompra = QStringLiteral("C");
    IdOrdemVenda = 0;
    vCodEmpresa = 0;
}

void TF_OrdemCompraDireta::montaBarraFerramentas()
{
    QBoxLayout& strip = toolBarLayout();
    // After Imprime, with its own divider, before the divider of Sair.
    const int antesDeSair = strip.indexOf(Template_Separator3);
    Template_Separator4 = erp::addSeparator(strip, QStringLiteral("Template_Separator4"), 8);
    btnEnviarOrdemCompra = erp::addSpeedButton(
        strip, {QStringLiteral("btnEnviarOrdemCompra"), QStringLiteral("En&viar O.C."),
                QStringLiteral("Enviar a(s) orden(s) de compra do processo selecionado"), QString(), QSize(80, 40)});
    btnEnviarOrdemCompra->setIcon(glifo("mail-forward"));
    // removeWidget only takes a widget out of the layout and does not delete it. With both removed
    // the strip is as it was when antesDeSair was read, so that index is still right. The button
    // goes in first and the divider then takes the same index: with Sair's divider at 7, the
    // button lands on 7 and is pushed to 8 by the new divider, leaving Sair's divider at 9.
    strip.removeWidget(Template_Separator4);
    strip.removeWidget(btnEnviarOrdemCompra);
    strip.insertWidget(antesDeSair, btnEnviarOrdemCompra);
    strip.insertWidget(antesDeSair, Template_Separator4);
}

void TF_OrdemCompraDireta::montaFiltro(QWidget& area)
{
    auto* linha = new QHBoxLayout;
    linha->setSpacing(6);
    lblEmpresa = new QLabel(texto("Empresa"), &area);
    lblEmpresa->setObjectName(QStringLiteral("lblEmpresa"));
    cmbEmpresa = new erp::DataLookupComboBox(&area);
    cmbEmpresa->setObjectName(QStringLiteral("cmbEmpresa"));
    // The box shows RAZAO_SOCIAL but its key is CODIGO_EMPRESA, and that key is what
    // selecionaEmpresa receives when the list closes.
    cmbEmpresa->setList(dsEmpresa, QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("RAZAO_SOCIAL"));
    cmbEmpresa->setMinimumWidth(320);
    lblEmpresa->setBuddy(cmbEmpresa);

    lblPeriodo = new QLabel(texto("Período"), &area);
    lblPeriodo->setObjectName(QStringLiteral("lblPeriodo"));
    edtDateInicial = new erp::DataDateEdit(&area);
    edtDateInicial->setObjectName(QStringLiteral("edtDateInicial"));
    edtDateFinal = new erp::DataDateEdit(&area);
    edtDateFinal->setObjectName(QStringLiteral("edtDateFinal"));
    // The sample has eleven characters against the ten of a date, and 12 pixels are added, so the
    // text keeps some room inside the fixed width.
    for (erp::DataDateEdit* data : {edtDateInicial, edtDateFinal})
        data->setFixedWidth(data->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
    lblPeriodo->setBuddy(edtDateInicial);

    linha->addWidget(lblEmpresa);
    linha->addWidget(cmbEmpresa);
    linha->addSpacing(16);
    linha->addWidget(lblPeriodo);
    linha->addWidget(edtDateInicial);
    linha->addWidget(edtDateFinal);
    linha->addStretch(1);
    static_cast<QBoxLayout*>(area.layout())->addLayout(linha);
}

void TF_OrdemCompraDireta::montaGrade(QWidget& area)
{
    cxGridPrincipal = new erp::DataGrid(&area);
    cxGridPrincipal->setObjectName(QStringLiteral("cxGridPrincipal"));

    // The tick column is the only one the user can edit; the others are read-only. Its values are
    // the texts "1" and "0", the same "1" that QuantidadeSelecionadas counts.
    erp::GridColumn selecionado;
    selecionado.name = QStringLiteral("cxGridPrincipalDBTVSELECIONADO");
    selecionado.fieldName = QStringLiteral("SELECIONADO");
    selecionado.width = 24;
    selecionado.kind = erp::GridColumn::Kind::CheckBox;
    selecionado.checkedValue = QStringLiteral("1");
    selecionado.uncheckedValue = QStringLiteral("0");
    selecionado.immediatePost = true;
    // The handler works on references into v, so a refused tick reports its message and error flag
    // back to the grid through the same object.
    selecionado.onValidate = [this](erp::GridColumn&, erp::GridValidation& v) {
        cxGridPrincipalDBTVSELECIONADOPropertiesValidate(cxGridPrincipal, v.displayValue, v.errorText, v.error);
    };
    cxGridPrincipal->addColumn(std::move(selecionado));

    for (const Coluna& c : kColunas) {
        erp::GridColumn coluna;
        coluna.fieldName = QString::fromLatin1(c.campo);
        // The name is a fixed prefix plus the field, so FRETE becomes cxGridPrincipalDBTVFRETE.
        coluna.name = QStringLiteral("cxGridPrincipalDBTV") + coluna.fieldName;
        coluna.caption = texto(c.titulo);
        coluna.fill = c.amostra == Amostra::Texto;
        coluna.readOnly = true;
        if (coluna.fieldName == QLatin1String("REDESPACHO"))
            coluna.kind = erp::GridColumn::Kind::CheckBox;
        cxGridPrincipal->addColumn(std::move(coluna));
    }
    // The order's sequence number is in the grid but hidden. It is not in kColunas, so
    // ajustaLarguras leaves its width alone.
    erp::GridColumn sequencial;
    sequencial.fieldName = QStringLiteral("SEQUENCIAL_ORDEM_COMPRA");
    sequencial.name = QStringLiteral("cxGridPrincipalDBTVSEQUENCIAL_ORDEM_COMPRA");
    sequencial.readOnly = true;
    sequencial.visible = false;
    cxGridPrincipal->addColumn(std::move(sequencial));

    cxGridPrincipal->setDataSource(dsMainTable);
    // The stretch of 1 gives the grid the height that the filter and button rows do not need.
    static_cast<QBoxLayout*>(area.layout())->addWidget(cxGridPrincipal, 1);
}

void TF_OrdemCompraDireta::montaBotoesSelecao(QWidget& area)
{
    auto* linha = new QHBoxLayout;
    linha->setSpacing(2);
    // Makes one icon-only button. The hint doubles as the accessible name because there is no
    // caption to read out, and without a focus policy a click leaves the focus where it was, for
    // instance in the grid.
    auto botao = [&](const char* nome, const char* dica, const char* glifoNome) {
        auto* b = new QToolButton(&area);
        b->setObjectName(QString::fromLatin1(nome));
        b->setToolTip(texto(dica));
        b->setAccessibleName(texto(dica));
        b->setIcon(glifo(glifoNome));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(26, 26);
        linha->addWidget(b);
        return b;
    };
    b_SelecionarTodos = botao("b_SelecionarTodos", "Selecionar Todos", "edit-select-all");
    b_DesmarcarTodos = botao("b_DesmarcarTodos", "Desmarcar Todos", "edit-clear");
    b_InverterSelecao = botao("b_InverterSelecao", "Inverter Seleção", "view-refresh");
    linha->addStretch(1);
    lblResumo = new QLabel(&area);
    lblResumo->setObjectName(QStringLiteral("lblResumo"));
    linha->addWidget(lblResumo);
    // A single shot of 0 ms fires when control returns to the event loop. Starting it again while
    // it waits only restarts it, so several requests in one handler lead to one count of the
    // result.
    resumoPendente_ = new QTimer(this);
    resumoPendente_->setSingleShot(true);
    resumoPendente_->setInterval(0);
    connect(resumoPendente_, &QTimer::timeout, this, erp::guard([this] { atualizaResumo(); }));
    static_cast<QBoxLayout*>(area.layout())->addLayout(linha);
}

void TF_OrdemCompraDireta::ligaEventos()
{
    // Each handler receives its own button as Sender; the double-click and Altera1 pass the grid
    // instead. The calls go through erp::guard because an exception must not escape from a Qt
    // slot.
    auto clique = [this](QToolButton* b, void (TF_OrdemCompraDireta::*handler)(QObject*)) {
        connect(b, &QToolButton::clicked, this, erp::guard([this, b, handler] { (this->*handler)(b); }));
    };
    clique(btnNovo, &TF_OrdemCompraDireta::B_NovoClick);
    clique(btnAltera, &TF_OrdemCompraDireta::B_AlteraClick);
    clique(btnExclui, &TF_OrdemCompraDireta::B_ExcluiClick);
    clique(btnLocaliza, &TF_OrdemCompraDireta::B_LocalizaClick);
    clique(btnImprime, &TF_OrdemCompraDireta::B_PrintClick);
    clique(btnEnviarOrdemCompra, &TF_OrdemCompraDireta::btnEnviarOrdemCompraClick);
    clique(b_SelecionarTodos, &TF_OrdemCompraDireta::b_SelecionarTodosClick);
    clique(b_DesmarcarTodos, &TF_OrdemCompraDireta::b_DesmarcarTodosClick);
    clique(b_InverterSelecao, &TF_OrdemCompraDireta::b_InverterSelecaoClick);
    cxGridPrincipal->onDblClick = [this] { erp::guarded([this] { B_AlteraClick(cxGridPrincipal); }); };
    // Enter moves on from the list as from every control; Alt+Enter, the short cut of "Altera",
    // opens the current order from it, as a double-click does.
    Altera1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The shortcut context covers the widgets the action was added to, so adding it to the grid
    // makes Alt+Enter work while the focus is in the grid or one of its children.
    cxGridPrincipal->addAction(Altera1);
    connect(Altera1, &QAction::triggered, this, erp::guard([this] { B_AlteraClick(cxGridPrincipal); }));
    // ordenaPor turns the direction round when the same field is clicked again, whereas the
    // restore below calls ordena with the remembered direction and so cannot flip it.
    cxGridPrincipal->onTitleClick = [this](int coluna) {
        erp::guarded([this, coluna] { ordenaPor(cxGridPrincipal->column(coluna).fieldName); });
    };
    // The user's remembered order, or newest first when he asks for the grid's defaults.
    cxGridPrincipal->onRestoreSort = [this](int coluna, Qt::SortOrder ordem) {
        erp::guarded([&] {
            ordena(coluna < 0 ? QString() : cxGridPrincipal->column(coluna).fieldName, ordem == Qt::AscendingOrder);
        });
    };
    // The Empresa box's choice is the company list's current row.
    cmbEmpresa->onCloseUp = [this] { erp::guarded([this] { selecionaEmpresa(cmbEmpresa->keyValue()); }); };

    MainTable->afterInsert = [this](erp::Query& q) {
        // A failed default (a missing sequence) must not leave a half-filled row inserting.
        try {
            MainTableAfterInsert(q);
        } catch (...) {
            // The defaults may already have left the insert state when they fail, so the row is
            // cancelled only if it is still being inserted. The exception goes on, so that the
            // code that started the insert does not carry on as if it had a row.
            if (q.state() == erp::DataSetState::Insert)
                q.cancel();
            throw;
        }
    };
    MainTable->beforePost = [this](erp::Query& q) { MainTableBeforePost(q); };
}

void TF_OrdemCompraDireta::ajustaLarguras()
{
    for (const Coluna& c : kColunas) {
        // Looked up by field name, not by position: the tick column comes before these, so table
        // positions and grid positions differ.
        erp::GridColumn& coluna = cxGridPrincipal->column(cxGridPrincipal->columnIndex(QString::fromLatin1(c.campo)));
        coluna.width = cxGridPrincipal->fittingWidth(coluna.caption, amostra(c.amostra));
    }
    // The widths were written straight into the column objects; one notice after the loop lets the
    // grid take them all together.
    cxGridPrincipal->columnsChanged();
}

// larguras_ is set before the sizing starts, so widths are computed at most once per window, even
// if that attempt fails. FormShow, in contrast, runs again each time the program hides and shows
// the window.
void TF_OrdemCompraDireta::showEvent(QShowEvent* event)
{
    // The grid's font is known once the window is ready to show, before its remembered layout
    // comes back over these widths.
    if (!std::exchange(larguras_, true))
        erp::guarded([this] { ajustaLarguras(); });
    TCF_EntryGridXE::showEvent(event);
    // Restoring a minimised window is no new showing.
    if (!event->spontaneous())
        erp::guarded([this] { FormShow(this); });
}

void TF_OrdemCompraDireta::FormDestroy(QObject*)
{
    if (F_OrdemCompraDiretaDetalhe == detalhe_)
        F_OrdemCompraDiretaDetalhe = nullptr;
    // The editor is a child of the window and would be freed later anyway; deleting it here makes
    // it go before the session is released. Its destructor removes it from the parent's children,
    // so it is not freed twice.
    delete std::exchange(detalhe_, nullptr);
    // Only the connection-handover constructor sets the flag. A browser opened by the standard
    // constructor leaves the session to whoever made it.
    if (destroyGlobalLibrary)
        orders::liberaSessao();
}
