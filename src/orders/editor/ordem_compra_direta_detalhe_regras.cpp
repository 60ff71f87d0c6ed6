// TF_OrdemCompraDiretaDetalhe: the header's lookups and the rules of its code fields.
#include "ordem_compra_direta_detalhe.h"

#include "framework/lookup/pesquisa_global_xe.h"
#include "module/helpers.h"
#include "orders/model/editor_statements.h"
#include "platform/core/errors.h"
#include "platform/data/query.h"
#include "platform/widgets/data_edit.h"
#include "platform/widgets/dialog_service.h"

#include <QToolButton>
#include <initializer_list>

namespace {

// Touches the listed columns and no others. The lists passed in this file never name the code
// column itself, so a refused code stays in its field for the user to correct.
void limpa(erp::Query& q, std::initializer_list<const char*> campos)
{
    for (const char* campo : campos)
        q.fieldByName(QString::fromLatin1(campo)).clear();
}

// The code of the field, null as 0; 0 clears the derived columns and ends the rule.
bool semCodigo(erp::Query& q, const char* campo, std::initializer_list<const char*> derivados)
{
    // A non-zero code changes nothing here: the old derived values stay until the rule has looked
    // the code up, and are then replaced by the rule or cleared by recusa.
    if (q.fieldByName(QString::fromLatin1(campo)).asFloat() != 0)
        return false;
    limpa(q, derivados);
    return true;
}

// Shows the message, clears the derived columns and leaves through abortAction. It must never come
// back: the rules read the looked-up row right after the call without testing it again. The
// clearing stands before the abort because nothing after abortAction runs.
[[noreturn]] void recusa(erp::Query& q, const QString& mensagem, std::initializer_list<const char*> derivados)
{
    erp::messageDlg(mensagem, erp::MsgKind::Error, erp::MsgButtons::Ok);
    limpa(q, derivados);
    erp::abortAction();
}

// Hands the code on as stored, without a conversion. The rules call it after semCodigo, so null
// and 0 have already been turned away and are never searched for.
erp::Variant chave(erp::Query& q, const char* campo)
{
    return q.fieldByName(QString::fromLatin1(campo)).value();
}

// F3 in a code edit acts as its lookup button.
void f3ClicaBotao(int& key, QToolButton* botao)
{
    // In Qt, click() does nothing on a disabled button, so F3 has no effect either while the
    // lookup is switched off. Key is left unchanged.
    if (key == Qt::Key_F3)
        botao->click();
}

}  // namespace

// The common path of the five lookup buttons: let the user choose from sql, put the code into
// campo and run the field's exit rule through the member pointer. A chosen code thus passes the
// same checks as a typed one and fills the same derived columns.
void TF_OrdemCompraDiretaDetalhe::pesquisa(QToolButton* botao, erp::DataEdit* edit, const QString& sql,
                                           const char* campo, void (TF_OrdemCompraDiretaDetalhe::*regra)(QObject*))
{
    if (!botao->isEnabled())
        return;
    edit->setFocus();
    // The dialog is reached through a global pointer; a missing one is reported by name instead of
    // being dereferenced.
    if (!F_PesquisaGlobalXE)
        throw erp::Error(QStringLiteral("F_PesquisaGlobalXE: the lookup dialog does not exist"));
    const erp::Variant escolhido = F_PesquisaGlobalXE->Open(sql, 1, 2, 1, TF_PesquisaGlobalXE::pgWordSearch, QString());
    // Without a choice the code and its derived columns stay as they were, and the rule does not
    // run.
    if (escolhido.isNull())
        return;
    // The code must be in the row before the rule runs, because the rule is not given it and reads
    // it from ordem(). For the same reason campo and regra must belong together: with a mismatched
    // pair the rule would check another column than the one just set.
    ordem().fieldByName(QString::fromLatin1(campo)).setValue(escolhido);
    (this->*regra)(botao);
}

void TF_OrdemCompraDiretaDetalhe::btnFornecedorClick(QObject*)
{
    pesquisa(btnFornecedor, edtFornecedor, orders::sqlPesquisaFornecedor(), "CODIGO_FORNECEDOR",
             &TF_OrdemCompraDiretaDetalhe::edtFornecedorExit);
}

void TF_OrdemCompraDiretaDetalhe::btnCategoriaClick(QObject*)
{
    pesquisa(btnCategoria, edtCategoria, orders::sqlPesquisaCategoria(), "CODIGO_CATEGORIA",
             &TF_OrdemCompraDiretaDetalhe::edtCategoriaExit);
}

void TF_OrdemCompraDiretaDetalhe::btnMoedaClick(QObject*)
{
    pesquisa(btnMoeda, edtMoeda, orders::sqlPesquisaMoeda(), "CODIGO_INDICE", &TF_OrdemCompraDiretaDetalhe::edtMoedaExit);
}

void TF_OrdemCompraDiretaDetalhe::btnLocalEntregaClick(QObject*)
{
    // The lookup shows SEQUENCIAL_LOCAL_ENTREGA under the heading "Código", so the value stored
    // here is the same key that edtLocalEntregaExit searches by.
    pesquisa(btnLocalEntrega, edtLocalEntrega, orders::sqlPesquisaLocalEntrega(), "SEQUENCIAL_LOCAL_ENTREGA",
             &TF_OrdemCompraDiretaDetalhe::edtLocalEntregaExit);
}

void TF_OrdemCompraDiretaDetalhe::btnTransportadoraClick(QObject*)
{
    pesquisa(btnTransportadora, edtTransportadora, orders::sqlPesquisaTransportadora(), "SEQUENCIAL_TRANSPORTADORA",
             &TF_OrdemCompraDiretaDetalhe::edtTransportadoraExit);
}

void TF_OrdemCompraDiretaDetalhe::edtFornecedorKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    f3ClicaBotao(Key, btnFornecedor);
}

void TF_OrdemCompraDiretaDetalhe::edtCategoriaKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    f3ClicaBotao(Key, btnCategoria);
}

void TF_OrdemCompraDiretaDetalhe::edtMoedaKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    f3ClicaBotao(Key, btnMoeda);
}

void TF_OrdemCompraDiretaDetalhe::edtLocalEntregaKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    f3ClicaBotao(Key, btnLocalEntrega);
}

void TF_OrdemCompraDiretaDetalhe::edtTransportadoraKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    f3ClicaBotao(Key, btnTransportadora);
}

void TF_OrdemCompraDiretaDetalhe::edtFornecedorExit(QObject*)
{
    erp::Query& q = ordem();
    if (semCodigo(q, "CODIGO_FORNECEDOR", {"RAZAO_SOCIAL_FORNECEDOR"}))
        return;
    const erp::Variant razao = BuscaValor(QStringLiteral("TAURA_MAT.FORNECEDOR"), QStringLiteral("RAZAO_SOCIAL"),
                                          QStringLiteral("CODIGO_FORNECEDOR"), chave(q, "CODIGO_FORNECEDOR"));
    // This rule tests the value itself for null, while the other four test whether BuscaValores
    // gave a result at all.
    if (razao.isNull())
        recusa(q, QStringLiteral("ATENÇÃO! Fornecedor não localizado. Por favor verifique."), {"RAZAO_SOCIAL_FORNECEDOR"});
    q.fieldByName(QStringLiteral("RAZAO_SOCIAL_FORNECEDOR")).setValue(razao);
    // The payment conditions offered depend on the supplier.
    AbreCondicoesPagamento();
}

// Fills four columns from one category row. A missing code, an unknown code and the barred
// category all clear the same list, so no value of an earlier category outlives a rejected one.
void TF_OrdemCompraDiretaDetalhe::edtCategoriaExit(QObject*)
{
    erp::Query& q = ordem();
    const std::initializer_list<const char*> derivados = {"ID_CATEGORIA_COMPRA_DIRETA", "DESCRICAO_CATEGORIA",
                                                         "SOLICITA_JUSTIFICATIVA", "APLICACAO"};
    if (semCodigo(q, "CODIGO_CATEGORIA", derivados))
        return;
    // The order of the columns in this text is the index used below: 0 the id, 1 the description,
    // 2 SOLICITA_JUSTIFICATIVA, 3 APLICACAO. A column added in the middle shifts every at() after
    // it.
    const auto categoria = BuscaValores(QStringLiteral("TAURA_MAT.CATEGORIA_COMPRA_DIRETA"),
                                        QStringLiteral("ID_CATEGORIA_COMPRA_DIRETA, DESCRICAO, SOLICITA_JUSTIFICATIVA, APLICACAO"),
                                        QStringLiteral("CODIGO"), chave(q, "CODIGO_CATEGORIA"));
    if (!categoria)
        recusa(q, QStringLiteral("ATENÇÃO! Categoria não localizada. Por favor verifique."), derivados);
    // The category with id 1 is never chosen for an order, also when typed by hand.
    if (categoria->at(0).value == QLatin1String("1"))
        recusa(q,
               QStringLiteral("ATENÇÃO! Categoria (") + q.fieldByName(QStringLiteral("CODIGO_CATEGORIA")).asString()
                   + QStringLiteral(" - ") + categoria->at(1).value + QStringLiteral(") não permitida. Por favor verifique."),
               derivados);
    // An empty text becomes a null Variant, so a column without a value is set to null in the
    // order row and not to an empty string.
    auto valor = [&](std::size_t i) {
        return categoria->at(i).value.isEmpty() ? erp::Variant() : erp::Variant(categoria->at(i).value);
    };
    q.fieldByName(QStringLiteral("ID_CATEGORIA_COMPRA_DIRETA")).setValue(valor(0));
    q.fieldByName(QStringLiteral("DESCRICAO_CATEGORIA")).setValue(valor(1));
    q.fieldByName(QStringLiteral("SOLICITA_JUSTIFICATIVA")).setValue(valor(2));
    q.fieldByName(QStringLiteral("APLICACAO")).setValue(valor(3));
}

void TF_OrdemCompraDiretaDetalhe::edtMoedaExit(QObject*)
{
    erp::Query& q = ordem();
    if (semCodigo(q, "CODIGO_INDICE", {"DESCRICAO_MOEDA_CIFRA"}))
        return;
    const auto moeda = BuscaValores(QStringLiteral("TAURA_FIN.INDICE"), QStringLiteral("CIFRA, DESCRICAO"),
                                    QStringLiteral("CODIGO_INDICE"), chave(q, "CODIGO_INDICE"));
    if (!moeda)
        recusa(q, QStringLiteral("ATENÇÃO! Moeda não localizada. Por favor verifique."), {"DESCRICAO_MOEDA_CIFRA"});
    // Joins symbol and description into one display text: CIFRA "US$" and DESCRICAO "Dólar" give
    // "(US$) Dólar". The indexes follow the order "CIFRA, DESCRICAO" of the search above.
    q.fieldByName(QStringLiteral("DESCRICAO_MOEDA_CIFRA"))
        .setAsString(QLatin1Char('(') + moeda->at(0).value + QStringLiteral(") ") + moeda->at(1).value);
}

void TF_OrdemCompraDiretaDetalhe::edtLocalEntregaExit(QObject*)
{
    erp::Query& q = ordem();
    if (semCodigo(q, "SEQUENCIAL_LOCAL_ENTREGA", {"LOCAL_ENTREGA"}))
        return;
    const auto local = BuscaValores(QStringLiteral("TAURA_MAT.LOCAL_ENTREGA"), QStringLiteral("DESCRICAO_LOCAL"),
                                    QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA"), chave(q, "SEQUENCIAL_LOCAL_ENTREGA"));
    if (!local)
        recusa(q, QStringLiteral("ATENÇÃO! Local de Entrega não localizado. Por favor verifique."), {"LOCAL_ENTREGA"});
    // Safe to read without a test, since recusa does not return when the place is unknown.
    q.fieldByName(QStringLiteral("LOCAL_ENTREGA")).setAsString(local->at(0).value);
}

void TF_OrdemCompraDiretaDetalhe::edtTransportadoraExit(QObject*)
{
    erp::Query& q = ordem();
    if (semCodigo(q, "SEQUENCIAL_TRANSPORTADORA", {"RAZAO_SOCIAL_TRANSPORTADORA"}))
        return;
    const auto transportadora = BuscaValores(QStringLiteral("TAURA_VEN.TRANSPORTADORA"), QStringLiteral("RAZAO_SOCIAL"),
                                             QStringLiteral("SEQUENCIAL_TRANSPORTADORA"),
                                             chave(q, "SEQUENCIAL_TRANSPORTADORA"));
    if (!transportadora)
        recusa(q, QStringLiteral("ATENÇÃO! Transportadora não localizada. Por favor verifique."),
               {"RAZAO_SOCIAL_TRANSPORTADORA"});
    // One column was asked for, so index 0 is the carrier's name.
    q.fieldByName(QStringLiteral("RAZAO_SOCIAL_TRANSPORTADORA")).setAsString(transportadora->at(0).value);
}
