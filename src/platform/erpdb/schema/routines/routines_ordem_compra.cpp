// TAURA_MAT.PKG_ORDEM_COMPRA: the order's value, the approval authority, and the change and
// deletion of binding orders, as the triggers check them (order_guard.h).

#include "platform/erpdb/engine_error.h"
#include "platform/erpdb/routines.h"
#include "platform/erpdb/schema/routines/approval_statements.h"
#include "platform/erpdb/schema/routines/order_guard.h"
#include "platform/erpdb/schema/routines/order_totals.h"
#include "platform/erpdb/schema/routines/sql_helpers.h"

#include <QLocale>

namespace erp::erpdb::schema {

namespace {

// The fragments are joined with nothing between them, so each one must carry its own space:
// "SELECT X" followed by "FROM Y" would fuse into "SELECT XFROM Y".
QString sql(const QStringList& lines) { return lines.join(QString()); }

// 2025/57, as the order's document number reads.
QString numeroOrdem(const Variant& ano, const Variant& numero)
{
    return QStringLiteral("%1/%2").arg(ano.toInt()).arg(numero.toInt());
}

// 75.000,00: the Brazilian way, as the server function writes it too.
QString dinheiro(const Variant& valor)
{
    // A null prints as 0,00, so a caller that must tell "no value" from zero has to test for null
    // first, as the approval refusal does before it writes "nenhum".
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(valor.isNull() ? 0.0 : valor.toDouble(), 'f', 2);
}

// Reads a null as 0. This lets valorOrdem total an order without items, whose SUMs come back null.
double numero(const Variant& v)
{
    return v.isNull() ? 0.0 : v.toDouble();
}

// The order's total as the order editor's totals give it (TOTAL_GERAL): its items' goods
// value, IPI and ST, its freight, discounts and additions; null when there is no such order.
Variant valorOrdem(Session& s, const Args& a)
{
    // The arguments are the order's year and number, in that sequence. The same two binds serve
    // both queries, so both must keep the names :a and :n.
    const BindList chave{{QStringLiteral("a"), a[0]}, {QStringLiteral("n"), a[1]}};
    const ResultSet ordem = s.query(QStringLiteral("SELECT FRETE, DESCONTO, TIPO_DESCONTO, DESCONTO2, ACRESCIMOS, TIPO_ACRESCIMO"
                                                   " FROM TAURA_MAT.ORDEM_COMPRA"
                                                   " WHERE ANO_ORDEM_COMPRA = :a AND NUMERO_ORDEM_COMPRA = :n"),
                                    chave);
    // Null, not 0, tells the caller that the order does not exist; an order that exists with
    // nothing in it still gets a computed total.
    if (ordem.rows.empty())
        return Variant();
    const auto& o = ordem.rows.front();
    // An aggregate without GROUP BY returns exactly one row even when no item matches, which is
    // why rows.front() is read below without an empty check.
    const ResultSet itens = s.query(QStringLiteral("SELECT SUM(NVL(VALOR_TOTAL, 0)), SUM(NVL(VALOR_IPI, 0)),"
                                                   " SUM(NVL(VALOR_ICMS_ST, 0)) FROM TAURA_MAT.ITEM_COMPRA"
                                                   " WHERE ANO_ORDEM_COMPRA = :a AND NUMERO_ORDEM_COMPRA = :n"),
                                    chave);
    const auto& i = itens.rows.front();
    // The indexes follow the SELECT list above: o[0] is the freight, handed to totalOrdem on its
    // own, and o[1] to o[5] fill the discounts and additions. A column added in the middle of that
    // list shifts them all.
    DescontosOrdem d;
    d.desconto = numero(o[1]);
    d.tipoDesconto = o[2].toString();
    d.desconto2 = numero(o[3]);
    d.acrescimos = numero(o[4]);
    d.tipoAcrescimo = o[5].toString();
    return Variant(totalOrdem(numero(i[0]), numero(i[1]), numero(i[2]), numero(o[0]), d));
}

// Answers 1 when the session's user may approve the order and throws kApprovalRefused otherwise;
// it never returns a "no". The checks run from the general to the particular: the order's
// existence, its value, the workflow's service user, then the user's own limits. The first one
// that settles the matter ends the routine.
Variant conferidaAprovacao(Session& s, const Args& a)
{
    const BindList chave{{QStringLiteral("a"), a[0]}, {QStringLiteral("n"), a[1]}};
    const ResultSet ordem = s.query(QStringLiteral("SELECT CODIGO_EMPRESA, WORKFLOW FROM TAURA_MAT.ORDEM_COMPRA"
                                                   " WHERE ANO_ORDEM_COMPRA = :a AND NUMERO_ORDEM_COMPRA = :n"),
                                    chave);
    // With no such order there is nothing to approve, so the check passes. This must come before
    // valorOrdem, whose null for a missing order would otherwise be refused below.
    if (ordem.rows.empty())
        return Variant(std::int64_t(1));
    const Variant empresa = ordem.rows.front()[0];
    // What the order is worth after the change, whatever its header's VALOR_TOTAL says.
    const Variant valorTotal = valorOrdem(s, a);
    // This stands before the test of the service user, so a negative order is refused even to the
    // workflow. A total of exactly 0 is not caught here and goes on to the authority checks.
    if (valorTotal.isNull() || valorTotal.toDouble() < 0)
        throw EngineError(QLatin1String(kApprovalRefused),
                          QStringLiteral("Ordem de Compra %1 de %2: uma ordem sem valor ou de valor negativo não pode ser "
                                         "aprovada.")
                              .arg(numeroOrdem(a[0], a[1]), dinheiro(valorTotal)));
    // Authority is judged for the user of the calling session, not for a name stored on the order.
    const Variant usuario(s.user());
    // The workflow's own decision, written by its service user, on an order the workflow holds.
    if (ordem.rows.front()[1].toInt() == 1
        && !firstValue(s, QStringLiteral("SELECT 1 FROM TAURA_GER.WORKFLOW W WHERE W.ID_TABELA_BASE = 2 AND W.ATIVO = 1"
                                         " AND W.USUARIO_SERVICO = :u"),
                       {{QStringLiteral("u"), usuario}})
                .isNull())
        return Variant(std::int64_t(1));

    // The first item (the first one entered) decides whether a special limit applies.
    const ResultSet item = s.query(QStringLiteral("SELECT M.CODIGO_FAMILIA, M.CODIGO_GRUPO FROM TAURA_MAT.ITEM_COMPRA IC,"
                                                  " TAURA_MAT.MATERIAL M WHERE IC.CODIGO_MATERIAL = M.CODIGO_MATERIAL"
                                                  " AND IC.ANO_ORDEM_COMPRA = :a AND IC.NUMERO_ORDEM_COMPRA = :n"
                                                  " ORDER BY IC.ID_ITEM_COMPRA"),
                                   chave);
    // An order without items, or whose materials are not found by the join, leaves family and
    // group null; the special limit is then looked up with null binds.
    const Variant familia = item.rows.empty() ? Variant() : item.rows.front()[0];
    const Variant grupo = item.rows.empty() ? Variant() : item.rows.front()[1];
    const Variant especial = firstValue(s, sql(sqlAlcadaEspecial()),
                                        {{QStringLiteral("CODIGO_FAMILIA"), familia},
                                         {QStringLiteral("CODIGO_GRUPO"), grupo},
                                         {QStringLiteral("CODIGO_EMPRESA"), empresa}});
    // Both no row and a limit numbered 0 mean that no special limit applies, and the company's
    // limits decide instead.
    const bool temEspecial = !especial.isNull() && especial.toDouble() != 0;
    // A special limit replaces the company's limit and does not add to it: when one applies, a
    // user with an ample company limit gains nothing from it. Any returned row counts as
    // authority. A workflow approver passes under either kind of limit, and that query runs only
    // when the limit gave no authority.
    const bool autoridade =
        (temEspecial ? !s.query(sql(sqlUsuarioAlcadaEspecial()), {{QStringLiteral("ALCADA"), especial},
                                                                  {QStringLiteral("VALOR_TOTAL"), valorTotal},
                                                                  {QStringLiteral("USUARIO"), usuario}})
                            .rows.empty()
                     : !s.query(sql(sqlUsuarioAlcada()), {{QStringLiteral("CODIGO_EMPRESA"), empresa},
                                                          {QStringLiteral("VALOR_TOTAL"), valorTotal},
                                                          {QStringLiteral("USUARIO"), usuario}})
                            .rows.empty())
        || !s.query(sql(sqlAprovadorWorkflow()), {{QStringLiteral("USUARIO"), usuario}}).rows.empty();
    if (autoridade)
        return Variant(std::int64_t(1));

    // The refusal names the limit that applied and the most the user may approve under it.
    const Variant limite = temEspecial
        ? firstValue(s, QStringLiteral("SELECT MAX(AE.VALOR_LIMITE) FROM TAURA_MAT.ALCADA_ESPECIAL AE,"
                                       " TAURA_MAT.USUARIO_ALCADA_ESPECIAL UA"
                                       " WHERE AE.SEQUENCIAL_ALCADA_ESPECIAL = UA.SEQUENCIAL_ALCADA_ESPECIAL"
                                       " AND AE.SEQUENCIAL_ALCADA_ESPECIAL = :l AND UA.CODIGO_USUARIO = :u"),
                     {{QStringLiteral("l"), especial}, {QStringLiteral("u"), usuario}})
        : firstValue(s, QStringLiteral("SELECT MAX(A.VALOR_LIMITE) FROM TAURA_MAT.ALCADA A, TAURA_MAT.USUARIO_ALCADA UA"
                                       " WHERE A.SEQUENCIAL_ALCADA = UA.SEQUENCIAL_ALCADA"
                                       " AND A.CODIGO_EMPRESA = :e AND UA.CODIGO_USUARIO = :u"),
                     {{QStringLiteral("e"), empresa}, {QStringLiteral("u"), usuario}});
    // The wording must follow the same temEspecial choice as the query for limite, or the message
    // would name one limit and show the amount of the other.
    const QString alcada = temEspecial ? QStringLiteral("alçada especial %1").arg(especial.toInt())
                                       : QStringLiteral("alçada da empresa %1").arg(empresa.toInt());
    // All five texts go in through a single arg call, so a percent sign and digit inside a user
    // name is not taken for a placeholder. MAX gives null when the user holds no such limit, shown
    // as "nenhum", which differs from a limit of 0,00.
    throw EngineError(QLatin1String(kApprovalRefused),
                      QStringLiteral("Ordem de Compra %1 de %2: o usuário %3 não tem alçada para aprová-la (limite na %4: %5).")
                          .arg(numeroOrdem(a[0], a[1]), dinheiro(valorTotal), s.user(), alcada,
                               limite.isNull() ? QStringLiteral("nenhum") : dinheiro(limite)));
}

// The situation of an approved or sent order, which binds the company to its supplier; null
// for any other order.
Variant situacaoVinculante(Session& s, const Args& a)
{
    // The view names the situation of direct orders; any other order is named by its columns.
    return firstValue(s, QStringLiteral("SELECT NVL(V.SITUACAO_COMPRA, DECODE(O.APROVADO, 'S', 'Aprovado', 'Enviada'))"
                                        " FROM TAURA_MAT.ORDEM_COMPRA O, TAURA_MAT.V_ORDEM_COMPRA_DIRETA V"
                                        " WHERE O.ANO_ORDEM_COMPRA = :a AND O.NUMERO_ORDEM_COMPRA = :n"
                                        " AND (O.APROVADO = 'S' OR O.ENVIADA = 1)"
                                        " AND V.ANO_ORDEM_COMPRA (+) = O.ANO_ORDEM_COMPRA"
                                        " AND V.NUMERO_ORDEM_COMPRA (+) = O.NUMERO_ORDEM_COMPRA"),
                      {{QStringLiteral("a"), a[0]}, {QStringLiteral("n"), a[1]}});
}

// Lets the deletion through with 1 unless the order is binding. The trigger relies on the
// exception to stop the statement, not on the returned number.
Variant conferidaExclusao(Session& s, const Args& a)
{
    // Null can only mean "not binding" or "no such order": for a binding order the query's NVL
    // falls back to a fixed word. An order with APROVADO 'N' and ENVIADA 1 that the view does not
    // list, for example, comes back as "Enviada".
    const Variant situacao = situacaoVinculante(s, a);
    if (situacao.isNull())
        return Variant(std::int64_t(1));
    throw EngineError(QLatin1String(kDeletionRefused),
                      QStringLiteral("A Ordem de Compra %1 está na situação \"%2\": aprovada ou enviada ao fornecedor, ela não "
                                     "pode ser excluída, nem seus itens, parcelas e rateios.")
                          .arg(numeroOrdem(a[0], a[1]), situacao.toString()));
}

// Applies the same test as conferidaExclusao but raises its own code, so callers can tell a
// refused change from a refused deletion; only this message advises reopening the order.
Variant conferidaAlteracao(Session& s, const Args& a)
{
    const Variant situacao = situacaoVinculante(s, a);
    if (situacao.isNull())
        return Variant(std::int64_t(1));
    throw EngineError(QLatin1String(kChangeRefused),
                      QStringLiteral("A Ordem de Compra %1 está na situação \"%2\": aprovada ou enviada ao fornecedor, ela não "
                                     "pode ser alterada, nem seus itens, parcelas e rateios. Reabra-a primeiro.")
                          .arg(numeroOrdem(a[0], a[1]), situacao.toString()));
}

// Always refuses: the trigger calls it when a row's key, or the order it belongs to, moved.
Variant chaveRecusada(Session&, const Args& a)
{
    // The first argument is the table's name without its schema, the second the text that
    // identifies the row. The Variant return type is there only to fit the registry's signature.
    throw EngineError(QLatin1String(kKeyChangeRefused),
                      QStringLiteral("TAURA_MAT.%1 %2: a chave de uma linha de ordem de compra, e a ordem a que ela pertence, "
                                     "não podem ser alteradas.")
                          .arg(a[0].toString(), a[1].toString()));
}

}  // namespace

// Makes the routines callable from SQL under the names the constants hold. Each routine reads a[0]
// and a[1] without checking how many arguments came, so the count of 2 given here has to stay in
// step with them.
void registerOrdemCompraRoutines(RoutineRegistry& r)
{
    r.addFunction(QLatin1String(kConfereAprovacao), 2, DbType::Number, conferidaAprovacao);
    r.addFunction(QLatin1String(kConfereExclusao), 2, DbType::Number, conferidaExclusao);
    r.addFunction(QLatin1String(kConfereAlteracao), 2, DbType::Number, conferidaAlteracao);
    r.addFunction(QLatin1String(kRecusaChave), 2, DbType::Number, chaveRecusada);
    // Besides this registration, valorOrdem is called directly by conferidaAprovacao, so a change
    // to its result also changes which approvals pass.
    r.addFunction(QLatin1String(kValorOrdem), 2, DbType::Number, valorOrdem);
}

}  // namespace erp::erpdb::schema
