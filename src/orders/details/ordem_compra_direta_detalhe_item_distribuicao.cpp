// TF_OrdemCompraDiretaDetalheItemDistribuicao: construction, layout, showing and "new".
#include "ordem_compra_direta_detalhe_item_distribuicao.h"

#include "item_distribuicao.h"
#include "item_distribuicao_host.h"
#include "item_distribuicao_sql.h"
#include "module/helper_query.h"
#include "module/helpers.h"
#include "platform/data/query.h"
#include "platform/widgets/data_edit.h"
#include "platform/widgets/data_label.h"
#include "platform/widgets/event_guard.h"
#include "platform/widgets/speed_buttons.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QToolButton>

// Builds the entry dialog for one share of an item's cost distribution: its value, account and
// cost object. The edits are bound to the section's own data sources, so dialog and section work
// on the same rows, and the section must outlive the dialog. The constructor prepares the account
// query and the layout, while everything that depends on the order or the configuration waits for
// FormShow. After "new", the section's totals are refreshed so that the amounts shown match what
// is stored.
TF_OrdemCompraDiretaDetalheItemDistribuicao::TF_OrdemCompraDiretaDetalheItemDistribuicao(TItemDistribuicao& secao,
                                                                                       QWidget* AOwner)
    : TCF_DetailGridXE(AOwner), secao_(secao)
{
    setObjectName(QStringLiteral("F_OrdemCompraDiretaDetalheItemDistribuicao"));
    setWindowTitle(QStringLiteral("Distribuição Financeira"));
    setClientSize(520, 250);

    Q_ContaContabil = new erp::Query(&erp::mainConnection(), this);
    Q_ContaContabil->setObjectName(QStringLiteral("Q_ContaContabil"));
    Q_ContaContabil->setSql(orders::distribuicao::sqlContaContabil());
    // Both codes are declared as Float before any value is bound, matching how the item's keys are
    // passed in the section. The query is not opened here.
    Q_ContaContabil->paramByName(QStringLiteral("CODIGO_EMPENHO")).setDataType(erp::ParamType::Float);
    Q_ContaContabil->paramByName(QStringLiteral("CODIGO_EMPRESA")).setDataType(erp::ParamType::Float);

    // dbValor is null until the fields are built, so the first tab field can only be set
    // afterwards.
    montaCampos();
    FirstTabField = dbValor;
}

TF_OrdemCompraDiretaDetalheItemDistribuicao::~TF_OrdemCompraDiretaDetalheItemDistribuicao() = default;

void TF_OrdemCompraDiretaDetalheItemDistribuicao::montaCampos()
{
    auto* grade = new QGridLayout(ClientArea);
    grade->setContentsMargins(8, 8, 8, 8);
    grade->setHorizontalSpacing(6);
    grade->setVerticalSpacing(6);

    // The source is a parameter because the labels read from two of them: the totals from
    // DS_TotalDistrib, the descriptions from DS_Distrib. The edits below need none, as they all
    // write to DS_Distrib.
    auto texto = [&](QWidget* pai, const char* nome, erp::DataSource* fonte, const char* campo) {
        auto* t = new erp::DataLabel(pai);
        t->setObjectName(QString::fromLatin1(nome));
        t->setFrameShape(QFrame::StyledPanel);
        t->bind(fonte, QString::fromLatin1(campo));
        return t;
    };
    auto edit = [&](QWidget* pai, const char* nome, const char* campo) {
        auto* e = new erp::DataEdit(pai);
        e->setObjectName(QString::fromLatin1(nome));
        e->bind(secao_.DS_Distrib, QString::fromLatin1(campo));
        e->setFixedWidth(100);
        return e;
    };
    auto rotulo = [&](QWidget* pai, const QString& titulo, QWidget* parceiro) {
        auto* l = new QLabel(titulo, pai);
        l->setBuddy(parceiro);
        return l;
    };
    auto lupa = [&](QWidget* pai, const char* nome) {
        auto* b = new QToolButton(pai);
        b->setObjectName(QString::fromLatin1(nome));
        b->setIcon(erp::glyphIcon(QStringLiteral("edit-find")));
        b->setAutoRaise(true);
        return b;
    };

    // Both totals come from a query over the stored rows, so typing in "Valor" does not move them
    // until the section refreshes its totals.
    dbLbl_Distribuido = texto(ClientArea, "dbLbl_Distribuido", secao_.DS_TotalDistrib, "VALOR_DISTRIBUIDO");
    dbLbl_Distribuido->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1 = rotulo(ClientArea, QStringLiteral("Distribuído"), dbLbl_Distribuido);
    dbLbl_ADistribuir = texto(ClientArea, "dbLbl_ADistribuir", secao_.DS_TotalDistrib, "VALOR_A_DISTRIBUIR");
    dbLbl_ADistribuir->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label2 = rotulo(ClientArea, QStringLiteral("A Distribuir"), dbLbl_ADistribuir);
    grade->addWidget(Label1, 0, 0);
    grade->addWidget(dbLbl_Distribuido, 0, 1);
    grade->addWidget(Label2, 0, 2);
    grade->addWidget(dbLbl_ADistribuir, 0, 3);

    dbValor = edit(ClientArea, "dbValor", "VALOR");
    dbValor->setAlignment(Qt::AlignRight);
    Label3 = rotulo(ClientArea, QStringLiteral("Valor"), dbValor);
    grade->addWidget(Label3, 1, 0);
    grade->addWidget(dbValor, 1, 1);

    gbDestino = new QGroupBox(QStringLiteral("Destino"), ClientArea);
    gbDestino->setObjectName(QStringLiteral("gbDestino"));
    auto* destino = new QGridLayout(gbDestino);
    destino->setColumnStretch(3, 1);
    dbEmpenho = edit(gbDestino, "dbEmpenho", "CODIGO_EMPENHO");
    dbEmpenho->onExit = [this] { dbEmpenhoExit(dbEmpenho); };
    // The key goes on by reference, so the handler can change it for the edit; the modifiers are
    // dropped.
    dbEmpenho->onKeyDown = [this](int& key, Qt::KeyboardModifiers) { dbEmpenhoKeyDown(dbEmpenho, key); };
    // This caption is provisional: FormShow sets it again according to the chart of accounts in
    // use.
    Label4 = rotulo(gbDestino, QStringLiteral("Empenho"), dbEmpenho);
    Label4->setObjectName(QStringLiteral("Label4"));
    b_Empenho = lupa(gbDestino, "b_Empenho");
    dbLbl_Empenho = texto(gbDestino, "dbLbl_Empenho", secao_.DS_Distrib, "DESCRICAO_EMPENHO");
    destino->addWidget(Label4, 0, 0);
    destino->addWidget(dbEmpenho, 0, 1);
    destino->addWidget(b_Empenho, 0, 2);
    destino->addWidget(dbLbl_Empenho, 0, 3);

    dbObjCusto = edit(gbDestino, "dbObjCusto", "CODIGO_OBJETO_CUSTO");
    dbObjCusto->onExit = [this] { dbObjCustoExit(dbObjCusto); };
    dbObjCusto->onKeyDown = [this](int& key, Qt::KeyboardModifiers) { dbObjCustoKeyDown(dbObjCusto, key); };
    Label5 = rotulo(gbDestino, QStringLiteral("Objeto Custo"), dbObjCusto);
    b_ObjCusto = lupa(gbDestino, "b_ObjCusto");
    dbLbl_Objeto = texto(gbDestino, "dbLbl_Objeto", secao_.DS_Distrib, "DESCRICAO_OBJ");
    destino->addWidget(Label5, 1, 0);
    destino->addWidget(dbObjCusto, 1, 1);
    destino->addWidget(b_ObjCusto, 1, 2);
    destino->addWidget(dbLbl_Objeto, 1, 3);
    // The group spans four columns, the width of the two caption and value pairs in the first row.
    grade->addWidget(gbDestino, 2, 0, 1, 4);
    grade->setRowStretch(3, 1);
    grade->setColumnStretch(3, 1);

    // Connected last, once both buttons exist. The guard keeps an exception in a lookup from
    // escaping into Qt's event loop.
    connect(b_Empenho, &QToolButton::clicked, this, erp::guard([this] { b_EmpenhoClick(b_Empenho); }));
    connect(b_ObjCusto, &QToolButton::clicked, this, erp::guard([this] { b_ObjCustoClick(b_ObjCusto); }));
}

void TF_OrdemCompraDiretaDetalheItemDistribuicao::FormShow(QObject* Sender)
{
    // Set again at each showing and before the base's FormShow, so a change left by an earlier
    // showing does not carry over.
    FirstTabField = dbValor;
    TCF_DetailGridXE::FormShow(Sender);
    // The company and the chart setting are both read before the account check below, so the check
    // finds the values of this showing and not of the last one.
    Empresa = secao_.host().empresaOrdem();
    // Only the value 1 means the unified chart. With 1 the caption becomes "Conta Contábil" and
    // the account may be checked; with 0, or another number, it is "Empenho" and the cost object
    // is unlocked.
    plano_contas_unificado = static_cast<int>(ValorConfiguracao(QStringLiteral("plano_contas_unificado")).toInt());
    if (plano_contas_unificado == 1) {
        // Only a row being edited is checked on showing, since it already carries an account. For
        // a new row this method leaves the cost object's lock as it is.
        if (MainTable && MainTable->state() == erp::DataSetState::Edit)
            verifica_conta_contabil(MainTable->fieldByName(QStringLiteral("CODIGO_EMPENHO")).asFloat());
    } else {
        travaObjetoCusto(false);  // without the unified chart the cost object is never locked
    }
    Label4->setText(plano_contas_unificado == 1 ? QStringLiteral("Conta Contábil") : QStringLiteral("Empenho"));
}

void TF_OrdemCompraDiretaDetalheItemDistribuicao::B_NovoClick(QObject* Sender)
{
    // The base handler must finish first: totals refreshed before it would still show the amounts
    // from before the save. If it throws, the refresh is skipped.
    TCF_DetailGridXE::B_NovoClick(Sender);
    // "Distribuído" and "A Distribuir" show the state just stored.
    secao_.AtualizaTotalDistribuicao();
}
