// TF_OrdemCompraDiretaDetalhe: construction and layout of the header.
#include "ordem_compra_direta_detalhe.h"

#include "orders/browser/ordem_compra_direta.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/widgets/data_date_edit.h"
#include "platform/widgets/data_edit.h"
#include "platform/widgets/data_label.h"
#include "platform/widgets/data_memo.h"
#include "platform/widgets/data_radio_group.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>

TF_OrdemCompraDiretaDetalhe* F_OrdemCompraDiretaDetalhe = nullptr;

TF_OrdemCompraDiretaDetalhe::TF_OrdemCompraDiretaDetalhe(TF_OrdemCompraDireta* AOwner)
    : TCF_DetailGridXE(AOwner), dsOrdem_(AOwner->dsMainTable)
{
    setObjectName(QStringLiteral("F_OrdemCompraDiretaDetalhe"));
    setWindowTitle(QStringLiteral("Detalhes Compra Direta"));
    setClientSize(720, 520);
    montaCampos();
    FirstTabField = edtFornecedor;
}

TF_OrdemCompraDiretaDetalhe::~TF_OrdemCompraDiretaDetalhe()
{
    if (F_OrdemCompraDiretaDetalhe == this)
        F_OrdemCompraDiretaDetalhe = nullptr;
}

erp::Query& TF_OrdemCompraDiretaDetalhe::ordem() const
{
    if (!dsOrdem_ || !dsOrdem_->dataSet())
        throw erp::Error(objectName() + QStringLiteral(": no order row"));
    return *dsOrdem_->dataSet();
}

void TF_OrdemCompraDiretaDetalhe::FormShow(QObject* Sender)
{
    FirstTabField = edtFornecedor;
    TCF_DetailGridXE::FormShow(Sender);
}

void TF_OrdemCompraDiretaDetalhe::montaCampos()
{
    auto* grade = new QGridLayout(ClientArea);
    grade->setContentsMargins(8, 8, 8, 8);
    grade->setHorizontalSpacing(6);
    grade->setVerticalSpacing(6);
    grade->setColumnStretch(2, 1);
    int linha = 0;

    auto rotulo = [&](const char* texto, QWidget* parceiro, int coluna = 0) {
        auto* label = new QLabel(QString::fromUtf8(texto), ClientArea);
        label->setBuddy(parceiro);
        grade->addWidget(label, linha, coluna);
        return label;
    };
    auto texto = [&](const char* nome, const char* campo) {
        auto* t = new erp::DataLabel(ClientArea);
        t->setObjectName(QString::fromLatin1(nome));
        t->setFrameShape(QFrame::StyledPanel);
        t->bind(dsOrdem_, QString::fromLatin1(campo));
        return t;
    };
    auto codigo = [&](const char* nome, const char* campo, void (TF_OrdemCompraDiretaDetalhe::*regra)(QObject*)) {
        auto* e = new erp::DataEdit(ClientArea);
        e->setObjectName(QString::fromLatin1(nome));
        e->bind(dsOrdem_, QString::fromLatin1(campo));
        e->setFixedWidth(80);
        e->onExit = [this, e, regra] { (this->*regra)(e); };
        return e;
    };
    auto data = [&](const char* nome, const char* campo) {
        auto* d = new erp::DataDateEdit(ClientArea);
        d->setObjectName(QString::fromLatin1(nome));
        d->bind(dsOrdem_, QString::fromLatin1(campo));
        d->setFixedWidth(90);
        return d;
    };
    // A code edit with its description on one line.
    auto linhaCodigo = [&](const char* titulo, erp::DataEdit* edit, erp::DataLabel* descricao) {
        rotulo(titulo, edit);
        grade->addWidget(edit, linha, 1);
        grade->addWidget(descricao, linha, 2, 1, 3);
        ++linha;
    };

    txtEmpresa = texto("txtEmpresa", "DESCRICAO_EMPRESA");
    rotulo("Empresa", txtEmpresa);
    grade->addWidget(txtEmpresa, linha++, 1, 1, 4);
    txtOrdemCompra = texto("txtOrdemCompra", "NUMERO_ORDEM");
    rotulo("Ordem Compra", txtOrdemCompra);
    grade->addWidget(txtOrdemCompra, linha, 1);
    txtSituacao = texto("txtSituacao", "SITUACAO_COMPRA");
    rotulo("Situação", txtSituacao, 3);
    grade->addWidget(txtSituacao, linha++, 4);

    edtFornecedor = codigo("edtFornecedor", "CODIGO_FORNECEDOR", &TF_OrdemCompraDiretaDetalhe::edtFornecedorExit);
    txtFornecedor = texto("txtFornecedor", "RAZAO_SOCIAL_FORNECEDOR");
    linhaCodigo("Fornecedor", edtFornecedor, txtFornecedor);
    edtCategoria = codigo("edtCategoria", "CODIGO_CATEGORIA", &TF_OrdemCompraDiretaDetalhe::edtCategoriaExit);
    txtCategoria = texto("txtCategoria", "DESCRICAO_CATEGORIA");
    linhaCodigo("Categoria", edtCategoria, txtCategoria);

    edtEmissao = data("edtEmissao", "DATA_EMISSAO");
    rotulo("Emissão", edtEmissao);
    grade->addWidget(edtEmissao, linha, 1);
    edtFaturamento = data("edtFaturamento", "DATA_FATURAMENTO");
    rotulo("Faturamento", edtFaturamento, 3);
    grade->addWidget(edtFaturamento, linha++, 4);

    edtMoeda = codigo("edtMoeda", "CODIGO_INDICE", &TF_OrdemCompraDiretaDetalhe::edtMoedaExit);
    txtMoeda = texto("txtMoeda", "DESCRICAO_MOEDA_CIFRA");
    linhaCodigo("Moeda", edtMoeda, txtMoeda);

    edtPrevisaoEntrega = data("edtPrevisaoEntrega", "PREVISAO_ENTREGA");
    rotulo("Previsão de Entrega", edtPrevisaoEntrega);
    grade->addWidget(edtPrevisaoEntrega, linha++, 1);

    edtLocalEntrega = codigo("edtLocalEntrega", "SEQUENCIAL_LOCAL_ENTREGA",
                             &TF_OrdemCompraDiretaDetalhe::edtLocalEntregaExit);
    txtLocalEntrega = texto("txtLocalEntrega", "LOCAL_ENTREGA");
    linhaCodigo("Local de Entrega", edtLocalEntrega, txtLocalEntrega);
    edtTransportadora = codigo("edtTransportadora", "SEQUENCIAL_TRANSPORTADORA",
                               &TF_OrdemCompraDiretaDetalhe::edtTransportadoraExit);
    txtTransportadora = texto("txtTransportadora", "RAZAO_SOCIAL_TRANSPORTADORA");
    linhaCodigo("Transportadora", edtTransportadora, txtTransportadora);

    rgFretePorConta = new erp::DataRadioGroup(ClientArea);
    rgFretePorConta->setObjectName(QStringLiteral("rgFretePorConta"));
    rgFretePorConta->setItems({QStringLiteral("Emitente"), QStringLiteral("Destinatário"), QStringLiteral("A Retirar")},
                              {QStringLiteral("C"), QStringLiteral("F"), QStringLiteral("R")}, 3);
    rgFretePorConta->bind(dsOrdem_, QStringLiteral("TIPO_FRETE"));
    rotulo("Frete por Conta", rgFretePorConta);
    grade->addWidget(rgFretePorConta, linha, 1, 1, 2);
    edtValorFrete = new erp::DataEdit(ClientArea);
    edtValorFrete->setObjectName(QStringLiteral("edtValorFrete"));
    edtValorFrete->bind(dsOrdem_, QStringLiteral("FRETE"));
    edtValorFrete->setFixedWidth(110);
    edtValorFrete->setAlignment(Qt::AlignRight);
    rotulo("Valor Frete", edtValorFrete, 3);
    grade->addWidget(edtValorFrete, linha++, 4);

    edtJustificativa = new erp::DataMemo(ClientArea);
    edtJustificativa->setObjectName(QStringLiteral("edtJustificativa"));
    edtJustificativa->bind(dsOrdem_, QStringLiteral("OBSERVACAO"));
    rotulo("Justificativa", edtJustificativa)->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    grade->addWidget(edtJustificativa, linha, 1, 1, 4);
    grade->setRowStretch(linha, 1);
}
