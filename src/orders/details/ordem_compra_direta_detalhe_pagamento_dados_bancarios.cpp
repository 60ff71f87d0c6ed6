// TF_OrdemCompraDiretaDetalhePagamentoDadosBancarios: construction, layout and the supplier query.
#include "ordem_compra_direta_detalhe_pagamento_dados_bancarios.h"

#include "module/helper_query.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/widgets/data_edit.h"
#include "platform/widgets/data_label.h"
#include "platform/widgets/data_memo.h"
#include "platform/widgets/data_radio_group.h"
#include "platform/widgets/event_guard.h"
#include "platform/widgets/modal_service.h"
#include "platform/widgets/speed_buttons.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <memory>

// Builds the modal window in which a supplier's payment method, bank account and PIX key are
// edited, and opens it for one supplier code. The constructor links the query to a data source
// before montaCampos binds the controls to that source, so a record read later reaches them
// without further code. Control events go through small lambdas to the window's handlers.
// MostraDadosBancarios gives the order of use: create the window, set the parameter, open the
// query, show the window modally and release it.
TF_OrdemCompraDiretaDetalhePagamentoDadosBancarios* F_OrdemCompraDiretaDetalhePagamentoDadosBancarios = nullptr;

namespace {

// The left join keeps the supplier's row when it has no bank or an unknown one; an inner join
// would then give an empty window. NOME_FORNECEDOR and DESCRICAO_BANCO exist only for display.
const QStringList kFornecedorDadosBancario = {
    QStringLiteral("SELECT F.CODIGO_FORNECEDOR, F.ID_ENTIDADE, F.RAZAO_SOCIAL, F.NOME_FANTASIA,"),
    QStringLiteral("       F.CODIGO_FORNECEDOR || '   ' || F.RAZAO_SOCIAL NOME_FORNECEDOR,"),
    QStringLiteral("       F.FORMA_LANCAMENTO, F.CODIGO_BANCO, B.NOME DESCRICAO_BANCO,"),
    QStringLiteral("       F.CODIGO_AGENCIA, F.DIGITO_AGENCIA, F.CONTA_CORRENTE_FORNECEDOR, F.DIGITO_CONTA_CORRENTE,"),
    QStringLiteral("       F.TIPO_CHAVE, F.CHAVE_PIX"),
    QStringLiteral("  FROM TAURA_MAT.FORNECEDOR F"),
    QStringLiteral("  LEFT JOIN TAURA_FIN.BANCO B ON B.CODIGO_BANCO = F.CODIGO_BANCO"),
    QStringLiteral(" WHERE F.CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR")};

}  // namespace

TF_OrdemCompraDiretaDetalhePagamentoDadosBancarios::TF_OrdemCompraDiretaDetalhePagamentoDadosBancarios(QWidget* AOwner)
    : TCF_DetailGridXE(AOwner)
{
    setObjectName(QStringLiteral("F_OrdemCompraDiretaDetalhePagamentoDadosBancarios"));
    setWindowTitle(QStringLiteral("Preferência de Pagamento e Dados Bancários"));
    // Only the close box in the title bar.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setClientSize(560, 330);
    // The window works on the one supplier it was opened for, so it offers no new record.
    B_Novo->hide();

    // The source goes before the query, so that the controls lose it before the query goes.
    DS_FornecedorDadosBancario = new erp::DataSource(this);
    DS_FornecedorDadosBancario->setObjectName(QStringLiteral("DS_FornecedorDadosBancario"));
    Qr_FornecedorDadosBancario = new erp::Query(&erp::mainConnection(), this);
    Qr_FornecedorDadosBancario->setObjectName(QStringLiteral("Qr_FornecedorDadosBancario"));
    Qr_FornecedorDadosBancario->setSql(kFornecedorDadosBancario);
    // With cached updates a posted change stays in the query until it is applied, so a post alone
    // does not write to the table.
    Qr_FornecedorDadosBancario->setCachedUpdates(true);
    Qr_FornecedorDadosBancario->setUpdateTable(QStringLiteral("TAURA_MAT.FORNECEDOR"));
    // The key identifies the supplier's row. The two fields flagged after it are not columns of
    // the update table: one is a concatenation, the other comes from the bank join.
    Qr_FornecedorDadosBancario->afterOpen = [](erp::Query& q) {
        SetFlagKey(q, {QStringLiteral("CODIGO_FORNECEDOR")});
        SetFlagField(q, {QStringLiteral("NOME_FORNECEDOR"), QStringLiteral("DESCRICAO_BANCO")}, {});
    };
    Qr_FornecedorDadosBancario->afterScroll = [this](erp::Query& q) { Qr_FornecedorDadosBancarioAfterScroll(q); };
    Qr_FornecedorDadosBancario->afterPost = [this](erp::Query& q) { Qr_FornecedorDadosBancarioAfterPost(q); };
    DS_FornecedorDadosBancario->setDataSet(Qr_FornecedorDadosBancario);
    // The base class works on MainTable, so it must point to the supplier query before the window
    // is shown.
    MainTable = Qr_FornecedorDadosBancario;

    // Needs the data source created above, since each bound control receives it, and must run
    // before FirstTabField is set, since it creates that control.
    montaCampos();
    FirstTabField = DBRG_FormaLancamento;
    // Only the first living instance registers itself; a second one leaves the pointer as it is.
    if (!F_OrdemCompraDiretaDetalhePagamentoDadosBancarios)
        F_OrdemCompraDiretaDetalhePagamentoDadosBancarios = this;
}

TF_OrdemCompraDiretaDetalhePagamentoDadosBancarios::~TF_OrdemCompraDiretaDetalhePagamentoDadosBancarios()
{
    // The comparison keeps the pointer intact when an instance that never registered is destroyed.
    if (F_OrdemCompraDiretaDetalhePagamentoDadosBancarios == this)
        F_OrdemCompraDiretaDetalhePagamentoDadosBancarios = nullptr;
}

// Lays the controls out in a grid of six columns, top to bottom. linha is the current row: the
// helpers read it by reference, and the last widget placed in a row advances it with linha++. A
// label must therefore be added before that last widget, or it lands one row too low.
void TF_OrdemCompraDiretaDetalhePagamentoDadosBancarios::montaCampos()
{
    auto* grade = new QGridLayout(ClientArea);
    grade->setContentsMargins(8, 8, 8, 8);
    grade->setHorizontalSpacing(6);
    grade->setVerticalSpacing(6);
    // Column 5 takes the spare width, so the short fields stay together at the left.
    grade->setColumnStretch(5, 1);
    int linha = 0;

    auto rotulo = [&](const char* texto, QWidget* parceiro, int coluna) {
        auto* label = new QLabel(QString::fromUtf8(texto), ClientArea);
        label->setBuddy(parceiro);
        grade->addWidget(label, linha, coluna);
        return label;
    };
    // Creates and binds an edit but does not place it; the caller adds it to the grid. A maximo of
    // zero or less sets no length limit.
    auto edit = [&](const char* nome, const char* campo, int maximo) {
        auto* e = new erp::DataEdit(ClientArea);
        e->setObjectName(QString::fromLatin1(nome));
        e->bind(DS_FornecedorDadosBancario, QString::fromLatin1(campo));
        e->setUpperCase(true);
        if (maximo > 0)
            e->setMaximumLength(maximo);
        return e;
    };
    // itens holds the captions and valores what the field stores, paired by position, so both
    // lists must keep the same order and length.
    auto grupo = [&](const char* nome, const char* titulo, const char* campo, const QStringList& itens,
                     const QStringList& valores) {
        auto* g = new erp::DataRadioGroup(ClientArea);
        g->setObjectName(QString::fromLatin1(nome));
        g->setTitle(QString::fromUtf8(titulo));
        g->setItems(itens, valores, static_cast<int>(itens.size()));
        g->bind(DS_FornecedorDadosBancario, QString::fromLatin1(campo));
        return g;
    };

    DBT_NomeFornecedor = new erp::DataLabel(ClientArea);
    DBT_NomeFornecedor->setObjectName(QStringLiteral("DBT_NomeFornecedor"));
    DBT_NomeFornecedor->setFrameShape(QFrame::StyledPanel);
    DBT_NomeFornecedor->bind(DS_FornecedorDadosBancario, QStringLiteral("NOME_FORNECEDOR"));
    rotulo("Fornecedor", DBT_NomeFornecedor, 0);
    // Starts in column 1 and spans five columns, which fills the row beside its label.
    grade->addWidget(DBT_NomeFornecedor, linha++, 1, 1, 5);

    DBRG_FormaLancamento = grupo("DBRG_FormaLancamento", "Forma de Pagamento", "FORMA_LANCAMENTO",
                                 {QStringLiteral("Depósito"), QStringLiteral("Boleto Bancário"), QStringLiteral("PIX")},
                                 {erp::orders::kFormaDeposito, erp::orders::kFormaBoleto, erp::orders::kFormaPix});
    DBRG_FormaLancamento->onClick = [this] { DBRG_FormaLancamentoClick(DBRG_FormaLancamento); };
    grade->addWidget(DBRG_FormaLancamento, linha++, 0, 1, 6);

    DBE_Banco = edit("DBE_Banco", "CODIGO_BANCO", 3);
    DBE_Banco->setFixedWidth(60);
    // The bank code has three handlers: leaving the edit, a key pressed in it, and the search
    // button beside it. The key is passed by reference so that the handler can swallow it.
    DBE_Banco->onExit = [this] { DBE_BancoExit(DBE_Banco); };
    DBE_Banco->onKeyDown = [this](int& key, Qt::KeyboardModifiers) { DBE_BancoKeyDown(DBE_Banco, key); };
    SB_Banco = new QToolButton(ClientArea);
    SB_Banco->setObjectName(QStringLiteral("SB_Banco"));
    SB_Banco->setIcon(erp::glyphIcon(QStringLiteral("edit-find")));
    SB_Banco->setAutoRaise(true);
    // Without focus of its own, the button leaves the cursor in the bank edit when clicked, so the
    // click does not set off that edit's exit handler first.
    SB_Banco->setFocusPolicy(Qt::NoFocus);
    connect(SB_Banco, &QToolButton::clicked, this, erp::guard([this] { SB_BancoClick(SB_Banco); }));
    DBText2 = new erp::DataLabel(ClientArea);
    DBText2->setObjectName(QStringLiteral("DBText2"));
    DBText2->setFrameShape(QFrame::StyledPanel);
    DBText2->bind(DS_FornecedorDadosBancario, QStringLiteral("DESCRICAO_BANCO"));
    rotulo("Banco", DBE_Banco, 0);
    grade->addWidget(DBE_Banco, linha, 1);
    grade->addWidget(SB_Banco, linha, 2);
    // The row is label in column 0, code in 1, button in 2 and bank name over 3 to 5; only this
    // last call moves to the next row.
    grade->addWidget(DBText2, linha++, 3, 1, 3);

    // Branch and account each keep their check digit in a separate field, with a separate edit to
    // the right of the number.
    DBE_Agencia = edit("DBE_Agencia", "CODIGO_AGENCIA", erp::orders::kDigitosAgencia);
    DBE_DigitoAgencia = edit("DBE_DigitoAgencia", "DIGITO_AGENCIA", 10);
    rotulo("Agência", DBE_Agencia, 0);
    grade->addWidget(DBE_Agencia, linha, 1, 1, 2);
    rotulo("Digito", DBE_DigitoAgencia, 3);
    grade->addWidget(DBE_DigitoAgencia, linha++, 4);
    DBE_ContaCorrente = edit("DBE_ContaCorrente", "CONTA_CORRENTE_FORNECEDOR", erp::orders::kDigitosConta);
    DBE_DigitoConta = edit("DBE_DigitoConta", "DIGITO_CONTA_CORRENTE", 10);
    rotulo("Conta", DBE_ContaCorrente, 0);
    grade->addWidget(DBE_ContaCorrente, linha, 1, 1, 2);
    rotulo("Digito", DBE_DigitoConta, 3);
    grade->addWidget(DBE_DigitoConta, linha++, 4);

    DBRG_TipoChavePix = grupo("DBRG_TipoChavePix", "Tipo Chave Pix", "TIPO_CHAVE",
                              {QStringLiteral("Telefone"), QStringLiteral("E-mail"), QStringLiteral("CPF/CNPJ"),
                               QStringLiteral("Chave Aleatória")},
                              {erp::orders::kChaveTelefone, erp::orders::kChaveEmail, erp::orders::kChaveCpfCnpj,
                               erp::orders::kChaveAleatoria});
    // The key type and the key below both start disabled, as they matter for PIX alone;
    // ajustaControles sets the control states for a payment method.
    DBRG_TipoChavePix->setEnabled(false);
    DBRG_TipoChavePix->onClick = [this] { DBRG_TipoChavePixClick(DBRG_TipoChavePix); };
    // Any change of the selection, the user's or the record's, sets the key's length.
    for (int i = 0; i < DBRG_TipoChavePix->values().size(); ++i) {
        // A change of selection toggles two buttons, the one left and the one chosen. Going from
        // Telefone to E-mail gives two signals, and the test of marcado lets only the second
        // button's through, so the handler runs once.
        connect(DBRG_TipoChavePix->button(i), &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado)
                erp::guarded([this] { DBRG_TipoChavePixPropertiesChange(DBRG_TipoChavePix); });
        });
    }
    grade->addWidget(DBRG_TipoChavePix, linha++, 0, 1, 6);

    DBM_ChavePix = new erp::DataMemo(ClientArea);
    DBM_ChavePix->setObjectName(QStringLiteral("DBM_ChavePix"));
    DBM_ChavePix->bind(DS_FornecedorDadosBancario, QStringLiteral("CHAVE_PIX"));
    DBM_ChavePix->setEnabled(false);
    DBM_ChavePix->setFixedHeight(48);
    DBM_ChavePix->onExit = [this] { DBM_ChavePixExit(DBM_ChavePix); };
    // The filter makes this window's eventFilter see the memo's events before the memo does.
    DBM_ChavePix->installEventFilter(this);  // the key entry filter sees each typed character
    rotulo("Chave Pix", DBM_ChavePix, 0)->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    grade->addWidget(DBM_ChavePix, linha, 1, 1, 5);
    // The empty row below the memo takes the spare height; otherwise the grid would spread it
    // among the rows above.
    grade->setRowStretch(linha + 1, 1);
}

// The window has no parent, so the unique_ptr is its sole owner and destroys it on return or when
// opening or showing throws.
void MostraDadosBancarios(std::int64_t codigoFornecedor)
{
    auto janela = std::make_unique<TF_OrdemCompraDiretaDetalhePagamentoDadosBancarios>(nullptr);
    erp::Query& q = *janela->Qr_FornecedorDadosBancario;
    q.close();
    // Set before the query opens, since the value decides which supplier is read.
    q.paramByName(QStringLiteral("CODIGO_FORNECEDOR")).setAsInteger(codigoFornecedor);
    q.open();
    // Blocks until the user closes the window; only then does janela go out of scope and the
    // module-wide pointer become null again.
    erp::showModal(*janela);
}
