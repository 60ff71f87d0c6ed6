/*
 * Turns one record of an order's change history into words for the buyer: the column becomes a
 * caption and the recorded text becomes a display text. Both public functions look up the same
 * constant table by table and column name, so a caption and its format stay together in one entry.
 * The value path then picks a converter by the entry's format and hands it the recorded text.
 * Whatever cannot be looked up or parsed comes back exactly as recorded, so an unexpected value
 * still shows in the history. Nothing here keeps state between calls.
 */
#include "order_history.h"

#include "order_statements.h"
#include "platform/core/date_format.h"
#include "platform/core/datetime.h"
#include "platform/core/number_format.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <initializer_list>
#include <utility>

namespace orders {

namespace {

// How a column's recorded text is turned into display text. A new kind needs a case in
// valorHistorico; without one its values fall through to the raw text.
enum class Formato {
    Texto,          // as recorded
    Numero,         // a code or a quantity: as an edit shows a number
    Valor,          // kFormatoValor
    ValorUnitario,  // kFormatoValorUnitario
    Data,           // a date box: dd/mm/yyyy
    DataHora,       // a moment: dd/mm/yyyy hh:nn:ss
    TipoFrete,      // the freight's radio group
    TipoValor,      // the "%" / "$" boxes
    TipoAplicacao,  // the item's application radio group
};

// One entry of the lookup table. The pointers refer to string literals, so entries are constant
// data with nothing to free. Table and column names are compared as Latin-1 and must stay plain
// ASCII.
struct Coluna {
    const char* tabela;
    const char* campo;
    // Holds accented letters, so it must be read with fromUtf8; reading it as Latin-1 would garble
    // captions such as "Emissão".
    const char* titulo;  // UTF-8
    Formato formato;
};

// The captions are those of the order editor, the item editor, the installments' grid, the
// distribution dialog and the browser's list; columns no window shows get a plain name.
constexpr Coluna kColunas[] = {
    {"ORDEM_COMPRA", "NUMERO_ORDEM", "Ordem Compra", Formato::Texto},
    {"ORDEM_COMPRA", "CODIGO_EMPRESA", "Empresa", Formato::Numero},
    {"ORDEM_COMPRA", "CODIGO_FORNECEDOR", "Fornecedor", Formato::Numero},
    {"ORDEM_COMPRA", "ID_CATEGORIA_COMPRA_DIRETA", "Categoria", Formato::Numero},
    {"ORDEM_COMPRA", "CODIGO_INDICE", "Moeda", Formato::Numero},
    {"ORDEM_COMPRA", "DATA_EMISSAO", "Emissão", Formato::Data},
    {"ORDEM_COMPRA", "DATA_FATURAMENTO", "Faturamento", Formato::Data},
    {"ORDEM_COMPRA", "PREVISAO_ENTREGA", "Previsão de Entrega", Formato::Data},
    {"ORDEM_COMPRA", "PRAZO_ENTREGA", "Prazo de Entrega (dias)", Formato::Numero},
    {"ORDEM_COMPRA", "SEQUENCIAL_LOCAL_ENTREGA", "Local de Entrega", Formato::Numero},
    {"ORDEM_COMPRA", "SEQUENCIAL_TRANSPORTADORA", "Transportadora", Formato::Numero},
    {"ORDEM_COMPRA", "TIPO_FRETE", "Frete por Conta", Formato::TipoFrete},
    {"ORDEM_COMPRA", "FRETE", "Valor Frete", Formato::Valor},
    {"ORDEM_COMPRA", "DESCONTO", "Desconto", Formato::Valor},
    {"ORDEM_COMPRA", "TIPO_DESCONTO", "Tipo do Desconto", Formato::TipoValor},
    {"ORDEM_COMPRA", "DESCONTO2", "Desconto Prazo Pagamento", Formato::Valor},
    {"ORDEM_COMPRA", "ACRESCIMOS", "Acréscimo", Formato::Valor},
    {"ORDEM_COMPRA", "TIPO_ACRESCIMO", "Tipo do Acréscimo", Formato::TipoValor},
    {"ORDEM_COMPRA", "IPI", "IPI", Formato::Valor},
    {"ORDEM_COMPRA", "VALOR_TOTAL", "Valor Total", Formato::Valor},
    {"ORDEM_COMPRA", "VALOR_DESCONTOS", "Valor dos Descontos", Formato::Valor},
    {"ORDEM_COMPRA", "VALOR_ACRESCIMOS", "Valor dos Acréscimos", Formato::Valor},
    {"ORDEM_COMPRA", "ID_CONDICAO_PAGAMENTO_COMPRA", "Prazo Pagamento", Formato::Numero},
    {"ORDEM_COMPRA", "OBSERVACAO", "Justificativa", Formato::Texto},
    {"ORDEM_COMPRA", "ORIGEM", "Origem", Formato::Texto},
    {"ORDEM_COMPRA", "ID_ORDEM_VENDA", "Ordem Venda", Formato::Numero},
    {"ORDEM_COMPRA", "WORKFLOW", "Workflow", Formato::Numero},
    {"ORDEM_COMPRA", "APROVADO", "Aprovado", Formato::Texto},
    {"ORDEM_COMPRA", "DATA_APROVADO", "Data da Aprovação", Formato::DataHora},
    {"ORDEM_COMPRA", "ENVIADA", "Enviada", Formato::Numero},
    {"ORDEM_COMPRA", "DATA_ENVIO", "Data do Envio", Formato::DataHora},
    {"ORDEM_COMPRA", "REDESPACHO", "Redespacho", Formato::Texto},
    {"ORDEM_COMPRA", "USUARIO_CRIACAO", "Usuário", Formato::Texto},
    {"ORDEM_COMPRA", "DATA_CRIACAO", "Data da Criação", Formato::DataHora},
    {"ITEM_COMPRA", "CODIGO_MATERIAL", "Material", Formato::Numero},
    {"ITEM_COMPRA", "TIPO_APLICACAO", "Aplicação", Formato::TipoAplicacao},
    {"ITEM_COMPRA", "QUANTIDADE", "Quantidade", Formato::Numero},
    {"ITEM_COMPRA", "QUANTIDADE_GERADA", "Quantidade Gerada", Formato::Numero},
    {"ITEM_COMPRA", "QUANTIDADE_RECEBIDA", "Quantidade Recebida", Formato::Numero},
    {"ITEM_COMPRA", "CODIGO_UNIDADE_MEDIDA", "Unidade", Formato::Texto},
    {"ITEM_COMPRA", "VALOR_UNITARIO", "Valor Unitário", Formato::ValorUnitario},
    {"ITEM_COMPRA", "TIPO_IPI", "Tipo do IPI", Formato::TipoValor},
    {"ITEM_COMPRA", "PERCENTUAL_IPI", "% IPI", Formato::Valor},
    {"ITEM_COMPRA", "VALOR_IPI", "Valor IPI", Formato::Valor},
    {"ITEM_COMPRA", "PERCENTUAL_ICMS", "% ICMS", Formato::Valor},
    {"ITEM_COMPRA", "VALOR_ICMS_ST", "ST", Formato::Valor},
    {"ITEM_COMPRA", "DESCONTO_PERCENTUAL", "% Desconto", Formato::Valor},
    {"ITEM_COMPRA", "DESCONTO_VALOR", "Desconto", Formato::Valor},
    {"ITEM_COMPRA", "DESCONTO_PROMOCIONAL", "Desconto Promocional", Formato::Valor},
    {"ITEM_COMPRA", "DESCONTO_OUTROS", "Outros Descontos", Formato::Valor},
    {"ITEM_COMPRA", "ACRESCIMO_PERCENTUAL", "% Acréscimo", Formato::Valor},
    {"ITEM_COMPRA", "ACRESCIMO_VALOR", "Acréscimo", Formato::Valor},
    {"ITEM_COMPRA", "VALOR_TOTAL", "Valor Total", Formato::Valor},
    {"ITEM_COMPRA", "MARCA", "Marca", Formato::Texto},
    {"ITEM_COMPRA", "TIPO_FRETE", "Frete por Conta", Formato::TipoFrete},
    {"ITEM_COMPRA", "CODIGO_OBJETO_CUSTO", "Objeto Custo", Formato::Numero},
    {"ITEM_COMPRA", "APROVADO", "Aprovado", Formato::Numero},
    {"ITEM_COMPRA", "USUARIO", "Usuário", Formato::Texto},
    {"ITEM_COMPRA", "DATA_APROVADO", "Data da Aprovação", Formato::DataHora},
    {"PAGAMENTO_ORDEM", "CODIGO_FORMA_PAGAMENTO", "Forma de Pagamento", Formato::Numero},
    {"PAGAMENTO_ORDEM", "DATA", "Data", Formato::Data},
    {"PAGAMENTO_ORDEM", "PERCENTUAL_PAGAMENTO", "Percentual", Formato::Valor},
    {"PAGAMENTO_ORDEM", "DATA_VENCIMENTO", "Data Pagamento", Formato::Data},
    {"PAGAMENTO_ORDEM", "VALOR_PARCELA", "Valor Parcela", Formato::Valor},
    {"PAGAMENTO_ORDEM", "GERAR_ADIANTAMENTO", "Gerar Adiantamento", Formato::Numero},
    {"ITEM_COMPRA_CUSTO", "CODIGO_EMPENHO", "Empenho", Formato::Numero},
    {"ITEM_COMPRA_CUSTO", "CODIGO_OBJETO_CUSTO", "Objeto Custo", Formato::Numero},
    {"ITEM_COMPRA_CUSTO", "VALOR", "Valor", Formato::Valor},
    {"ITEM_COMPRA_CUSTO", "PERCENTUAL", "Percentual", Formato::Valor},
};

// Scans the table from the top and compares both names exactly, case included. The table name is
// needed because a column can differ between tables: APROVADO is text in ORDEM_COMPRA but a number
// in ITEM_COMPRA. The pointer refers to the constant table and stays valid; it is null when there
// is no entry, which both callers test.
const Coluna* coluna(const QString& tabela, const QString& campo)
{
    for (const Coluna& c : kColunas)
        if (tabela == QLatin1String(c.tabela) && campo == QLatin1String(c.campo))
            return &c;
    return nullptr;
}

using Escolhas = std::initializer_list<std::pair<const char*, const char*>>;

// Translates a recorded code into its caption. Spaces around the code are ignored for the
// comparison, so "F " still finds "Destinatário"; an unknown code returns with its spaces
// untouched. The list of choices is a temporary of the caller and is read only during the call.
QString escolha(const QString& gravado, Escolhas escolhas)
{
    for (const auto& [valor, titulo] : escolhas)
        if (gravado.trimmed() == QLatin1String(valor))
            return QString::fromUtf8(titulo);
    return gravado;
}

// Parses the recorded number and writes it again for display. An empty formato means the general
// number text, used for codes and quantities; otherwise the mask fixes the decimals, so "12.5"
// gets two decimals with kFormatoValor and four with kFormatoValorUnitario.
QString numero(const QString& gravado, const QString& formato)
{
    bool ok = false;
    // The C locale is deliberate: the history records a decimal point whatever the user's regional
    // settings are.
    const double valor = QLocale::c().toDouble(gravado.trimmed(), &ok);
    if (!ok)
        return gravado;
    return formato.isEmpty() ? erp::floatToStr(valor) : erp::formatFloat(formato, valor);
}

// Reads a recorded moment and writes it with or without its time: "05/03/2025 14:07:09" gives
// "05/03/2025" when comHora is false.
QString data(const QString& gravado, bool comHora)
{
    // The whole pattern must match, so a text without a time part does not parse and is returned
    // as recorded. This pattern is Qt's, where MM is the month and mm the minutes.
    const QDateTime momento = QDateTime::fromString(gravado.trimmed(), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    if (!momento.isValid())
        return gravado;
    // These masks follow other rules than the Qt pattern above: here mm is the month and nn the
    // minutes, so the two patterns cannot be exchanged.
    return erp::formatDateTime(comHora ? QStringLiteral("dd/mm/yyyy hh:nn:ss") : QStringLiteral("dd/mm/yyyy"),
                               erp::TDateTime::fromDateTime(momento));
}

}  // namespace

QString tituloCampoHistorico(const QString& tabela, const QString& campo)
{
    const Coluna* c = coluna(tabela, campo);
    return c ? QString::fromUtf8(c->titulo) : campo;
}

// Looks the column up, then sends the text to the converter of its format. An empty text is
// returned before any conversion, so a cleared column shows as blank and not as a zero or a date.
QString valorHistorico(const QString& tabela, const QString& campo, const QString& gravado)
{
    const Coluna* c = coluna(tabela, campo);
    if (!c || gravado.isEmpty())
        return gravado;
    // There is no default case, so a compiler that warns about unhandled enumerators can point out
    // a new format that was forgotten here.
    switch (c->formato) {
    case Formato::Texto: return gravado;
    case Formato::Numero: return numero(gravado, QString());
    case Formato::Valor: return numero(gravado, kFormatoValor);
    case Formato::ValorUnitario: return numero(gravado, kFormatoValorUnitario);
    case Formato::Data: return data(gravado, false);
    case Formato::DataHora: return data(gravado, true);
    case Formato::TipoFrete: return escolha(gravado, {{"C", "Emitente"}, {"F", "Destinatário"}, {"R", "A Retirar"}});
    case Formato::TipoValor: return escolha(gravado, {{"P", "%"}, {"V", "$"}});
    case Formato::TipoAplicacao: return escolha(gravado, {{"E", "Estoque"}, {"A", "Aplicação Direta"}});
    }
    return gravado;
}

}  // namespace orders
