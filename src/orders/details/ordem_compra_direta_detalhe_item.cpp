// TF_OrdemCompraDiretaDetalheItem: construction and layout.
#include "ordem_compra_direta_detalhe_item.h"

#include "module/helper_query.h"
#include "orders/details/item_distribuicao.h"
#include "orders/editor/ordem_compra_direta_detalhe.h"
#include "orders/model/item_statements.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/widgets/data_edit.h"
#include "platform/widgets/data_label.h"
#include "platform/widgets/data_lookup_combo_box.h"
#include "platform/widgets/data_radio_group.h"
#include "platform/widgets/event_guard.h"
#include "platform/widgets/speed_buttons.h"

#include <QBoxLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QToolButton>

// Builds the item editor window and wires its events. The constructor's order matters: the IPI
// type query and its source come first because montaCampos hands them to the combo box, and
// ligaEventos comes last because it needs the finished widgets. The controls are bound to the
// order editor's DS_ItemCompra, so typing changes that editor's current row and no copy is kept
// here. Closing runs in three steps: the focused field's exit code, the distribution check, then
// the base's own close.
TF_OrdemCompraDiretaDetalheItem* F_OrdemCompraDiretaDetalheItem = nullptr;

namespace {

// The titles hold accented letters as UTF-8, where é takes two bytes; read as Latin-1 it would
// show as two characters. Object and field names are plain ASCII, so fromLatin1 is enough for
// them.
QString texto(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

constexpr int kLargura = 620;
constexpr int kAltura = 520;
// Serves both as the group's fixed height and as the amount AjustaTipoAplicacao takes off the
// window for a stock item: 520 - 220 leaves 300 pixels.
constexpr int kAlturaDistribuicao = 220;

}  // namespace

// DS_ItemCompra is read from the owner in the initializer list, so AOwner must not be null and
// must have created that source before it creates this window.
TF_OrdemCompraDiretaDetalheItem::TF_OrdemCompraDiretaDetalheItem(TF_OrdemCompraDiretaDetalhe* AOwner)
    : TCF_DetailGridXE(AOwner), ordemEditor_(AOwner), dsItem_(AOwner->DS_ItemCompra)
{
    setObjectName(QStringLiteral("F_OrdemCompraDiretaDetalheItem"));
    setWindowTitle(texto("Detalhes Itens Compra Direta"));
    setClientSize(kLargura, kAltura);

    Q_TipoIpi = new erp::Query(&erp::mainConnection(), this);
    Q_TipoIpi->setObjectName(QStringLiteral("Q_TipoIpi"));
    // Only the statement is set here; FormShow closes and reopens the query, so the list is read
    // afresh at each showing.
    Q_TipoIpi->setSql(orders::sqlTipoIpi());
    DS_TipoIpi = new erp::DataSource(Q_TipoIpi, this);
    DS_TipoIpi->setObjectName(QStringLiteral("DS_TipoIpi"));

    montaCampos();
    ligaEventos();
    FirstTabField = edtMaterial;
    tamanhoOriginalTela = kAltura;
    tamanhoOriginalGrupoDistribuicao = kAlturaDistribuicao;
    // The base's closing question, after the distribution check. The check sees what is typed
    // in the focused field (a quantity just changed), as "Grava" and "Novo" have it.
    OnClose = [this](QObject* Sender, TCloseAction& Action) {
        // MainTable is tested first because its state is read last. A row that is not in edit has
        // nothing typed to take over, so the exit code is skipped.
        if (MainTable && !NO_Update && erp::isEditing(MainTable->state()))
            ExecutaOnExit();
        // caNone keeps the window open, and the return skips the base's FormClose. When the user
        // chose to discard the item, FormCloseQuery has already restored it and returns true.
        if (!FormCloseQuery()) {
            Action = TCloseAction::caNone;
            return;
        }
        // A database error raised while closing is remembered and rethrown; the next attempt to
        // close then asks about discarding without the divergence message.
        lembraFalhaNoBanco([&] { FormClose(Sender, Action); });
    };
}

TF_OrdemCompraDiretaDetalheItem::~TF_OrdemCompraDiretaDetalheItem()
{
    // A newer order editor may have put its own item editor in the global, so an older window
    // clears it only when it still points to itself.
    if (F_OrdemCompraDiretaDetalheItem == this)
        F_OrdemCompraDiretaDetalheItem = nullptr;
}

// Looks up the data set at each call and returns the order editor's own query, so callers must not
// treat it as a private copy. Without a data set it throws instead of dereferencing null.
erp::Query& TF_OrdemCompraDiretaDetalheItem::item() const
{
    if (!dsItem_->dataSet())
        throw erp::Error(objectName() + QStringLiteral(": no item row"));
    return *dsItem_->dataSet();
}

void TF_OrdemCompraDiretaDetalheItem::montaCampos()
{
    auto* area = new QVBoxLayout(ClientArea);
    area->setContentsMargins(6, 6, 6, 6);
    area->setSpacing(6);
    auto* painel = new QFrame(ClientArea);
    painel->setObjectName(QStringLiteral("pnlItem"));
    painel->setFrameShape(QFrame::StyledPanel);
    auto* grade = new QGridLayout(painel);
    grade->setHorizontalSpacing(6);
    // Column 5 alone has a stretch factor, so spare width goes there; the material row spans
    // columns 1 to 5 and passes it on to the description.
    grade->setColumnStretch(5, 1);

    auto rotulo = [&](const char* titulo, QWidget* parceiro, int linha, int coluna) {
        auto* label = new QLabel(texto(titulo), painel);
        label->setBuddy(parceiro);
        grade->addWidget(label, linha, coluna);
    };
    // Creates and binds the control but leaves placing it to the caller, because edtMaterial goes
    // into a nested row layout and the others straight into the grid.
    auto edit = [&](const char* nome, const char* campo, int largura) {
        auto* e = new erp::DataEdit(painel);
        e->setObjectName(QString::fromLatin1(nome));
        e->bind(dsItem_, QString::fromLatin1(campo));
        e->setFixedWidth(largura);
        return e;
    };
    auto valor = [&](const char* nome, const char* campo) {
        erp::DataEdit* e = edit(nome, campo, 110);
        e->setAlignment(Qt::AlignRight);
        return e;
    };
    auto rotuloDados = [&](const char* nome, const char* campo) {
        auto* t = new erp::DataLabel(painel);
        t->setObjectName(QString::fromLatin1(nome));
        t->setFrameShape(QFrame::StyledPanel);
        t->bind(dsItem_, QString::fromLatin1(campo));
        return t;
    };

    rgAplicacao = new erp::DataRadioGroup(painel);
    rgAplicacao->setObjectName(QStringLiteral("rgAplicacao"));
    // The order of the entries matters: AjustaTipoAplicacao takes index 1 as direct application,
    // and aplicacaoDireta compares the stored value with "A".
    rgAplicacao->setItems({texto("Estoque"), texto("Aplicação Direta")}, {QStringLiteral("E"), QStringLiteral("A")}, 2);
    rgAplicacao->bind(dsItem_, QStringLiteral("TIPO_APLICACAO"));
    // Starts locked. FormShow unlocks it when the order's category leaves the choice open, and
    // ConfiguraEdicao locks it again if the order may not be changed.
    rgAplicacao->setEnabled(false);
    grade->addWidget(rgAplicacao, 0, 0, 1, 6);

    edtMaterial = edit("edtMaterial", "CODIGO_MATERIAL", 80);
    btnMaterial = new QToolButton(painel);
    btnMaterial->setObjectName(QStringLiteral("btnMaterial"));
    btnMaterial->setIcon(erp::glyphIcon(QStringLiteral("edit-find")));
    btnMaterial->setAutoRaise(true);
    // A click must not take the focus from the material field, or its exit check could complain
    // about a half-typed code before the search opens.
    btnMaterial->setFocusPolicy(Qt::NoFocus);
    btnMaterial->setFixedSize(22, 22);
    btnMaterial->setToolTip(texto("Pesquisar (F3)"));
    txtMaterial = rotuloDados("txtMaterial", "DESCRICAO_MATERIAL");
    rotulo("Material", edtMaterial, 1, 0);
    auto* material = new QHBoxLayout;
    material->setSpacing(2);
    material->addWidget(edtMaterial);
    material->addWidget(btnMaterial);
    material->addWidget(txtMaterial, 1);
    grade->addLayout(material, 1, 1, 1, 5);

    edtQuantidade = valor("edtQuantidade", "QUANTIDADE");
    txtUnidade = rotuloDados("txtUnidade", "CODIGO_UNIDADE_MEDIDA");
    txtUnidade->setFixedWidth(50);
    rotulo("Quantidade", edtQuantidade, 2, 0);
    grade->addWidget(edtQuantidade, 2, 1);
    grade->addWidget(txtUnidade, 2, 2);
    edtValorUnitario = valor("edtValorUnitario", "VALOR_UNITARIO");
    rotulo("Valor Unitário", edtValorUnitario, 2, 3);
    grade->addWidget(edtValorUnitario, 2, 4);

    edtIPI = valor("edtIPI", "IPI");
    cmbTipo = new erp::DataLookupComboBox(painel);
    cmbTipo->setObjectName(QStringLiteral("cmbTipo"));
    cmbTipo->setList(DS_TipoIpi, QStringLiteral("TIPO"), QStringLiteral("DESCRICAO"));
    cmbTipo->bind(dsItem_, QStringLiteral("TIPO_IPI"));
    cmbTipo->setFixedWidth(50);
    rotulo("IPI", edtIPI, 3, 0);
    grade->addWidget(edtIPI, 3, 1);
    grade->addWidget(cmbTipo, 3, 2);
    edtST = valor("edtST", "VALOR_ICMS_ST");
    rotulo("ST", edtST, 3, 3);
    grade->addWidget(edtST, 3, 4);

    edtAcrescimo = valor("edtAcrescimo", "ACRESCIMO_VALOR");
    rotulo("Acréscimo", edtAcrescimo, 4, 0);
    grade->addWidget(edtAcrescimo, 4, 1);
    edtDesconto = valor("edtDesconto", "DESCONTO_VALOR");
    rotulo("Desconto", edtDesconto, 4, 3);
    grade->addWidget(edtDesconto, 4, 4);

    txtValorTotal = rotuloDados("txtValorTotal", "VALOR_TOTAL");
    txtValorTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtValorTotal->setFixedWidth(110);
    QFont negrito = txtValorTotal->font();
    negrito.setBold(true);
    txtValorTotal->setFont(negrito);
    rotulo("Valor Total", txtValorTotal, 5, 3);
    grade->addWidget(txtValorTotal, 5, 4);
    area->addWidget(painel);

    // The section gets this window twice: as the host it reads the item through, and as its
    // parent. gbDistribuicao is only a shortcut to the section's own group box.
    secaoDistribuicao = new TItemDistribuicao(*this, this);
    gbDistribuicao = secaoDistribuicao->gbDistribuicao;
    gbDistribuicao->setFixedHeight(kAlturaDistribuicao);
    area->addWidget(gbDistribuicao);
    area->addStretch(1);
}

void TF_OrdemCompraDiretaDetalheItem::ligaEventos()
{
    // Qt does not support exceptions leaving a slot, and btnMaterialClick can throw, hence the
    // guard.
    connect(btnMaterial, &QToolButton::clicked, this, erp::guard([this] { btnMaterialClick(btnMaterial); }));
    edtMaterial->onExit = [this] { edtMaterialExit(edtMaterial); };
    edtMaterial->onKeyDown = [this](int& key, Qt::KeyboardModifiers mods) { edtMaterialKeyDown(edtMaterial, key, mods); };
    rgAplicacao->onExit = [this] { rgAplicacaoExit(rgAplicacao); };
    for (erp::DataEdit* e : {edtQuantidade, edtValorUnitario, edtIPI, edtST, edtAcrescimo, edtDesconto})
        e->onExit = [this] { CalculaTotalItem(); };
    // The type decides whether IPI is a percentage or an amount, so changing it changes the total.
    // Recalculating when the list closes as well shows the new total before the focus moves on.
    cmbTipo->onExit = [this] { CalculaTotalItem(); };
    cmbTipo->onCloseUp = [this] { erp::guarded([this] { CalculaTotalItem(); }); };
}
