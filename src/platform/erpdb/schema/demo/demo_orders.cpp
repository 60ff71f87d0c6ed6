/*
 * Fills the purchase order tables of the demo database from the master data catalog. One Generator
 * is built per call and steps through the orders from oldest to newest. Each order first draws its
 * situation, and dates, approval, receipts, installments and workflow rows are then derived so
 * that they agree with it. All draws come from one shared DemoRandom, so adding, removing or
 * moving a draw changes the data generated after it. Ids come from running counters that are
 * raised as rows are written, and their final values go back to the caller.
 */
#include "platform/erpdb/schema/demo/demo_orders.h"

#include "platform/core/rounding.h"
#include "platform/erpdb/schema/demo/bulk_writer.h"
#include "platform/erpdb/schema/demo/demo_random.h"
#include "platform/erpdb/schema/routines/business_day.h"
#include "platform/erpdb/schema/routines/distribution.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace erp::erpdb::schema {

namespace {

// The order of the values matters: situation() casts both a remainder of 0 to 5 and a weighted
// index to this type, so a new value needs a matching entry in both weight lists and in the
// modulus.
enum class Situation { Pendente, Liberado, Reprovado, Aprovado, Aguardando, Atraso };

// Positions in kOrderColumns. Both lists must keep the same order and length, since
// BulkTable::set() receives only the position and a shifted entry would put values into the wrong
// column.
enum OrderColumn {
    oAno, oNumero, oSequencial, oNumeroOrdem, oEmpresa, oFornecedor, oCategoria, oIndice, oEmissao,
    oFaturamento, oPrevisao, oPrazo, oLocal, oTransportadora, oTipoFrete, oFrete, oDesconto,
    oTipoDesconto, oDesconto2, oAcrescimos, oTipoAcrescimo, oIpi, oValorTotal, oValorDescontos,
    oValorAcrescimos, oCondicao, oObservacao, oOrigem, oOrdemVenda, oDireta, oWorkflow, oAprovado,
    oDataAprovado, oEnviada, oDataEnvio, oRedespacho, oAnoProcesso, oNumeroProcesso, oUsuario,
    oDataCriacao
};
const QStringList kOrderColumns = {
    "ANO_ORDEM_COMPRA", "NUMERO_ORDEM_COMPRA", "SEQUENCIAL_ORDEM_COMPRA", "NUMERO_ORDEM",
    "CODIGO_EMPRESA", "CODIGO_FORNECEDOR", "ID_CATEGORIA_COMPRA_DIRETA", "CODIGO_INDICE",
    "DATA_EMISSAO", "DATA_FATURAMENTO", "PREVISAO_ENTREGA", "PRAZO_ENTREGA",
    "SEQUENCIAL_LOCAL_ENTREGA", "SEQUENCIAL_TRANSPORTADORA", "TIPO_FRETE", "FRETE", "DESCONTO",
    "TIPO_DESCONTO", "DESCONTO2", "ACRESCIMOS", "TIPO_ACRESCIMO", "IPI", "VALOR_TOTAL",
    "VALOR_DESCONTOS", "VALOR_ACRESCIMOS", "ID_CONDICAO_PAGAMENTO_COMPRA", "OBSERVACAO", "ORIGEM",
    "ID_ORDEM_VENDA", "DIRETA", "WORKFLOW", "APROVADO", "DATA_APROVADO", "ENVIADA", "DATA_ENVIO",
    "REDESPACHO", "ANO_PROCESSO", "NUMERO_PROCESSO", "USUARIO_CRIACAO", "DATA_CRIACAO"};

// Positions in kItemColumns, under the same rule as the order columns: insert or move an entry in
// both lists together.
enum ItemColumn {
    iId, iAno, iNumero, iMaterial, iQuantidade, iGerada, iRecebida, iUnidade, iUnitario, iTipoIpi,
    iPercIpi, iValorIpi, iPercIcms, iSt, iDescPerc, iDescValor, iDescPromo, iDescOutros, iAcrPerc,
    iAcrValor, iTotal, iAplicacao, iMarca, iObjeto, iAprovado, iUsuario, iDataAprovado
};
const QStringList kItemColumns = {
    "ID_ITEM_COMPRA", "ANO_ORDEM_COMPRA", "NUMERO_ORDEM_COMPRA", "CODIGO_MATERIAL", "QUANTIDADE",
    "QUANTIDADE_GERADA", "QUANTIDADE_RECEBIDA", "CODIGO_UNIDADE_MEDIDA", "VALOR_UNITARIO",
    "TIPO_IPI", "PERCENTUAL_IPI", "VALOR_IPI", "PERCENTUAL_ICMS", "VALOR_ICMS_ST",
    "DESCONTO_PERCENTUAL", "DESCONTO_VALOR", "DESCONTO_PROMOCIONAL", "DESCONTO_OUTROS",
    "ACRESCIMO_PERCENTUAL", "ACRESCIMO_VALOR", "VALOR_TOTAL", "TIPO_APLICACAO", "MARCA",
    "CODIGO_OBJETO_CUSTO", "APROVADO", "USUARIO", "DATA_APROVADO"};

// This list and those below have no enum. The writing methods address their columns by literal
// index, so a column inserted in the middle means renumbering the set() calls of that table.
const QStringList kInstallmentColumns = {
    "ID_PAGAMENTO_ORDEM", "ANO_ORDEM_COMPRA", "NUMERO_ORDEM_COMPRA", "CODIGO_FORMA_PAGAMENTO",
    "PERCENTUAL_PAGAMENTO", "DATA_VENCIMENTO", "VALOR_PARCELA", "GERAR_ADIANTAMENTO"};
const QStringList kDistributionColumns = {"ID_ITEM_COMPRA_CUSTO", "ID_ITEM_COMPRA", "CODIGO_EMPENHO",
                                          "CODIGO_OBJETO_CUSTO", "VALOR", "PERCENTUAL"};
const QStringList kHistoryColumns = {"ID_HISTORICO_WORKFLOW", "ID_WORKFLOW", "ID_TABELA_BASE", "CHAVE",
                                     "USERNAME", "RESPOSTA", "NIVEL", "DATA", "OBSERVACAO"};
const QStringList kRequestColumns = {"ANO_SOLICITACAO", "NUMERO_SOLICITACAO", "CODIGO_EMPRESA",
                                     "CODIGO_MATERIAL", "QUANTIDADE", "TIPO_SOLICITACAO",
                                     "CODIGO_OBJETO_CUSTO", "CODIGO_EMPENHO", "CODIGO_FUNCIONARIO",
                                     "DATA_SOLICITACAO", "OBSERVACAO", "ID_ITEM_COMPRA"};
const QStringList kOccurrenceColumns = {"ID_NOTA_ENTRADA_OCORRENCIA", "ANO_ORDEM_COMPRA",
                                        "NUMERO_ORDEM_COMPRA", "NUMERO_NOTA", "SITUACAO",
                                        "USUARIO_CRIACAO", "DATA_CRIACAO"};
const QStringList kOccurrenceItemColumns = {
    "ID_NOTA_ENTRADA_OCORR_ITEM", "ID_NOTA_ENTRADA_OCORRENCIA", "ID_NOTA_ENTRADA_DIVERGENCIA",
    "ID_OCORRENCIAS_COMPRAS", "CODIGO_MATERIAL", "TIPO_DIVERGENCIA", "SITUACAO", "JUSTIFICATIVA",
    "USUARIO_CRIACAO", "DATA_CRIACAO", "USUARIO_APROVACAO", "DATA_APROVACAO"};
const QStringList kOccurrenceLogColumns = {"ID_NOTA_ENTRADA_OCORR_LOG", "ID_NOTA_ENTRADA_OCORRENCIA",
                                           "ID_OCORRENCIAS_COMPRAS", "DATA", "USUARIO",
                                           "TIPO_DIVERGENCIA", "OPERACAO", "NOME_TERMINAL", "DESCRICAO"};

// Materials that may share one order: the approval rule and the traceability of their group
// must agree (services only as direct application).
enum MaterialClass { kGeneral, kTraceablePackaging, kLabels, kRawMaterial, kServices, kClassCount };

// Maps a material's family, and for family 4 also its group, to the class whose members may share
// an order. Family 4 with group 3 gives kLabels, family 4 with another group gives
// kTraceablePackaging, and whatever is above family 5 counts as a service.
MaterialClass classOf(const DemoMaterial& m)
{
    if (m.family <= 3)
        return kGeneral;
    if (m.family == 4)
        return m.group == 3 ? kLabels : kTraceablePackaging;
    if (m.family == 5)
        return kRawMaterial;
    return kServices;
}

// An order line while the order is being built. item() fills the amounts and order() sets the
// received quantity later, once the situation and the expected date are settled.
struct Item {
    // Points into the catalog's material list, which therefore must not change while orders are
    // generated.
    const DemoMaterial* material = nullptr;
    bool direct = false;
    // gross is quantity times unit price. IPI and ST are kept beside it and are not part of total;
    // they enter only the order's base and final total.
    double quantity = 0, unit = 0, gross = 0, ipiPercent = 0, ipiValue = 0, icms = 0, st = 0;
    // discount and addition are amounts, not percentages.
    double discount = 0, addition = 0, total = 0, received = 0;
    // Changes only the type letter written for the IPI. The amount has been computed from the
    // percentage either way.
    bool ipiAsValue = false;
};

// The order editor's discount and addition over the items' value with taxes (B).
void orderDiscounts(double base, double discount, bool discountPercent, double conditionDiscount,
                    double addition, bool additionPercent, double& discountValue, double& additionValue)
{
    // p is the combined discount as a percentage of base. Whatever form the discounts arrive in,
    // they are brought to this one figure first, so that the amount is rounded only once at the
    // end.
    double p = 0.0;
    // With no payment condition discount, a fixed amount is converted to a percentage: 20 over a
    // base of 1000 gives 2. A zero base gives 0 instead of a division by zero.
    if (conditionDiscount <= 0)
        p = discountPercent ? discount : (base != 0 ? discount * 100.0 / base : 0.0);
    else if (discount <= 0)
        p = conditionDiscount;
    else if (discountPercent) {
        // The condition's discount applies to what the first discount leaves, so the two are not
        // simply added. With base 1000, 10 percent and a condition of 5 percent, d1 is 100, the
        // condition takes 45 of the remaining 900, and p is 14.5 rather than 15.
        const double d1 = discount / 100.0 * base;
        p = base != 0 ? (d1 + (base - d1) * conditionDiscount / 100.0) * 100.0 / base : 0.0;
    } else {
        // Same chaining with a fixed amount first: 50 off 1000 and then 10 percent of 950 make
        // 145, so p is 14.5.
        p = base != 0 ? (discount + (base - discount) * conditionDiscount / 100.0) * 100.0 / base : 0.0;
    }
    // A zero base yields no discount, even when a fixed amount was given.
    discountValue = base != 0 ? R2(base * p / 100.0) : 0.0;
    // The addition is taken over the full base, not over the discounted one, and a fixed addition
    // passes through unrounded.
    additionValue = additionPercent ? R2(addition * base / 100.0) : addition;
}

// Holds the state shared by all orders of a run: the lookup lists prepared from the catalog, the
// target tables and the id counters. It keeps references to the catalog, the random source and the
// writer's tables, so these must outlive it.
class Generator {
public:
    // today_ drops the time of day so that comparisons of dates work on whole days, while now_
    // keeps it as the upper bound for approval and answer times.
    Generator(BulkWriter& w, const DemoCatalog& cat, TDateTime today, DemoRandom& r)
        : cat_(cat), today_(today.datePart()), now_(today), r_(r),
          orders_(w.table("TAURA_MAT.ORDEM_COMPRA", kOrderColumns)),
          items_(w.table("TAURA_MAT.ITEM_COMPRA", kItemColumns)),
          installments_(w.table("TAURA_MAT.PAGAMENTO_ORDEM", kInstallmentColumns)),
          distributions_(w.table("TAURA_MAT.ITEM_COMPRA_CUSTO", kDistributionColumns)),
          history_(w.table("TAURA_GER.HISTORICO_WORKFLOW", kHistoryColumns)),
          requests_(w.table("TAURA_MAT.SOLICITACAO_COMPRA", kRequestColumns)),
          occurrences_(w.table("TAURA_MAT.NOTA_ENTRADA_OCORRENCIA", kOccurrenceColumns)),
          occurrenceItems_(w.table("TAURA_MAT.NOTA_ENTRADA_OCORR_ITEM", kOccurrenceItemColumns)),
          occurrenceLog_(w.table("TAURA_MAT.NOTA_ENTRADA_OCORR_LOG", kOccurrenceLogColumns))
    {
        // Only available materials are offered for orders. The lists store pointers, not copies.
        for (const DemoMaterial& m : cat_.materials)
            if (m.available)
                byClass_[classOf(m)].push_back(&m);
        // Kept parallel to cat_.companies, because order() uses the drawn weight index directly as
        // the company index.
        for (const DemoCompany& c : cat_.companies)
            companyWeights_.push_back(c.weight);
        // Suppliers with complete payment data appear in both lists. Orders that have got past the
        // pending state draw from the second list, so it must not be empty.
        for (const DemoSupplier& s : cat_.suppliers) {
            allSuppliers_.push_back(s.code);
            if (s.paymentComplete)
                completeSuppliers_.push_back(s.code);
        }
        // Splits the accounts at cost object 106 into two pools, so that one item's distribution
        // stays within one pool. An account without a cost object lands in accountsA_. Both pools
        // need an entry, since distribute() takes a remainder by the pool size.
        for (const DemoAccount& a : cat_.accounts)
            (a.costObject >= 106 ? accountsB_ : accountsA_).push_back(a);
    }

    // Turns each sequence number into an emission date and generates the order. A count of 0 skips
    // the loop and returns the counters untouched.
    DemoOrderKeys run(std::int64_t count)
    {
        // The orders cover the three years up to today.
        const TDateTime start = TDateTime::fromDate(today_.toDate().addYears(-3));
        const double span = today_.days - start.days;
        // The browser first shows the last 30 days: a small demo puts a real buyer's month there
        // (a few dozen orders per company) and spreads the rest over the years before. A large
        // one has that many there anyway.
        constexpr std::int64_t kMonthOrders = 150;
        constexpr double kMonth = 30;
        // True when an even spread alone would put at least 150 orders into the last 30 days. Over
        // a span of 1096 days that happens from 5480 orders on.
        const bool linear = double(count) * kMonth / span >= double(kMonthOrders);
        // At most three quarters of a small demo go into the last month: 100 orders give 75 recent
        // and 25 older ones, 1000 give 150 and 850. A single order gives 0 recent ones by integer
        // division and is then dated today.
        const std::int64_t recent = linear ? 0 : std::min(kMonthOrders, count * 3 / 4);
        const std::int64_t older = count - recent;
        // Emission dates grow with the number; the newest orders reach today.
        auto spread = [](std::int64_t k, std::int64_t n, double days) {
            // Maps 0 to n-1 evenly onto 0 to days, in whole days, so several orders can share a
            // date. With n of 1 the only order takes the last day, which also avoids dividing by
            // zero.
            return n > 1 ? std::floor(days * double(k) / double(n - 1)) : days;
        };
        for (std::int64_t k = 0; k < count; ++k) {
            // The two ranges meet without overlapping. With a span of 1096, older orders run from
            // day 0 to 1066 and recent ones from 1067 to 1096, which is today, so the dates never
            // go backwards as the numbers rise.
            const double offset = k < older ? spread(k, older, recent > 0 ? span - kMonth : span)
                                            : span - (kMonth - 1) + spread(k - older, recent, kMonth - 1);
            order(k, start.addDays(offset), count);
        }
        return keys_;
    }

private:
    // Chooses the situation the rest of the order is built around. k is the zero-based position
    // and ageDays the days since emission.
    Situation situation(std::int64_t k, std::int64_t count, double ageDays)
    {
        // The newest orders cycle through every situation, so that even a small demo and the
        // browser's default period show them all.
        const std::int64_t fromEnd = count - 1 - k;
        // The last twelve orders go through the six situations twice. The newest is Pendente and
        // the sixth newest starts as Atraso, though order() may still change the latter.
        if (fromEnd < 12)
            return Situation(fromEnd % 6);
        // Weights in the order of the enum, each list summing to 100. Orders older than 60 days
        // are mostly Aguardando, while newer ones are spread more evenly over the open states.
        static const std::vector<double> old = {5, 2, 4, 3, 80, 6};
        static const std::vector<double> recent = {25, 15, 5, 15, 30, 10};
        return Situation(r_.weighted(ageDays > 60 ? old : recent));
    }

    // Builds one complete order in memory, then writes the header, the items with their dependent
    // rows, the installments, the workflow answer and sometimes a divergence. The totals must be
    // known before the approver can be chosen, and the header needs both, so the items are
    // computed well before they are written.
    void order(std::int64_t k, TDateTime emission, std::int64_t count)
    {
        // Numbers run on across the years and do not restart, so the number alone identifies an
        // order. The workflow history relies on this, as it stores no year.
        const std::int64_t number = k + 1;
        const int year = emission.year();
        const double age = today_.days - emission.days;
        // Not const: a late order emitted today is changed to Aguardando further down.
        Situation sit = situation(k, count, age);
        const DemoCompany& company = cat_.companies[r_.weighted(companyWeights_)];

        // Category and items.
        static const std::vector<double> categoryWeights = {60, 8, 12, 5, 15};
        // The clamp guards against a catalog with fewer categories than the five weights; the
        // surplus weight then falls on the last category.
        const DemoCategory& category = cat_.categories[std::min(r_.weighted(categoryWeights),
                                                                cat_.categories.size() - 1)];
        // Services are drawn only for categories of application 'D'. The other categories stop one
        // class earlier, which works only while kServices stands directly before kClassCount.
        MaterialClass cls = MaterialClass(r_.between(0, category.aplicacao == 'D' ? kClassCount - 1
                                                                                   : kClassCount - 2));
        // An empty class falls back to the general one, so the catalog must offer at least one
        // available general material.
        if (byClass_[cls].empty())
            cls = kGeneral;
        // One to five items, with one the most likely; never more than the class has materials.
        static const std::vector<double> itemWeights = {35, 30, 20, 10, 5};
        const std::size_t itemCount = std::min(r_.weighted(itemWeights) + 1, byClass_[cls].size());
        std::vector<Item> items;
        std::size_t first = std::size_t(r_.between(0, std::int64_t(byClass_[cls].size()) - 1));
        for (std::size_t i = 0; i < itemCount; ++i) {
            Item it;
            // Steps of 7 spread the picks over the class: with 10 materials and first at 3 the
            // indexes are 3, 0, 7, 4, 1. In a class of 7 each step would hit the same material, so
            // the next line tries the neighbour at first + i instead.
            it.material = byClass_[cls][(first + i * 7) % byClass_[cls].size()];
            if (std::any_of(items.begin(), items.end(),
                            [&](const Item& o) { return o.material == it.material; }))
                it.material = byClass_[cls][(first + i) % byClass_[cls].size()];
            // If the neighbour is taken too, the line is dropped, so an order may have fewer items
            // than drawn. The first item can never collide, which guarantees at least one item for
            // the code below that uses items.front().
            if (std::any_of(items.begin(), items.end(),
                            [&](const Item& o) { return o.material == it.material; }))
                continue;
            // Category 'D' and services ask for direct application; in category 'A' it is drawn
            // for materials that allow direct purchase. The two checks below then take it back
            // where it is not permitted.
            it.direct = category.aplicacao == 'D' || cls == kServices
                || (category.aplicacao == 'A' && it.material->directPurchase && r_.chance(0.3));
            if (category.aplicacao == 'E')
                it.direct = false;
            // The material has the last word: without directPurchase the item goes to stock
            // whatever the category says.
            if (it.direct && !it.material->directPurchase)
                it.direct = false;
            item(it, company);
            items.push_back(it);
        }

        // Supplier: the traceable classes go to suppliers with a current homologation.
        int supplier = 0;
        // The codes are fixed and not looked up in the catalog, so the master data must keep
        // suppliers under these three numbers.
        if (cls == kTraceablePackaging || cls == kRawMaterial) {
            static const int homologated[] = {509, 527, 545};
            supplier = homologated[r_.between(0, 2)];
        } else {
            const bool closing = sit != Situation::Pendente;
            supplier = closing ? r_.pick(completeSuppliers_) : r_.pick(allSuppliers_);
        }

        // Dates.
        const TDateTime created = emission.addDays(double(r_.between(8 * 60, 18 * 60)) / 1440.0);
        TDateTime expected = emission.addDays(double(r_.between(3, 45)));
        // Only a pending order may lack an expected date.
        bool hasExpected = !(sit == Situation::Pendente && r_.chance(0.3));
        // A late order needs an expected date in the past, but not before its emission. Emitted 4
        // days ago with 9 drawn, it is expected on the emission date itself. Emitted today, it
        // still is not in the past, and the second check catches that.
        if (sit == Situation::Atraso) {
            if (expected.days >= today_.days)
                expected = TDateTime(std::max(emission.days, today_.days - double(r_.between(1, 10))));
            if (expected.days >= today_.days)
                sit = Situation::Aguardando;  // emitted today: it cannot be late yet
        }
        // These flags must be derived after the possible change of the situation above, or a
        // downgraded order would keep the marks of a late one.
        const bool approved = sit == Situation::Aprovado || sit == Situation::Aguardando
            || sit == Situation::Atraso;
        const bool sent = sit == Situation::Aguardando || sit == Situation::Atraso;
        const bool inWorkflow = sit == Situation::Liberado || sit == Situation::Reprovado
            || sit == Situation::Aprovado;

        // Totals as the order editor computes them.
        double subtotal = 0, ipi = 0, st = 0;
        // Item totals come without taxes, so IPI and ST are summed separately and added to form
        // the base for the discounts.
        for (const Item& it : items) {
            subtotal += it.total;
            ipi += it.ipiValue;
            st += it.st;
        }
        const double base = subtotal + ipi + st;
        double discount = 0, addition = 0, freight = 0;
        bool discountPercent = true, additionPercent = true;
        // One order in five has a discount of its own: usually 2 to 10 percent, otherwise a fixed
        // amount equal to 2 percent of the base.
        if (r_.chance(0.2)) {
            discountPercent = r_.chance(0.7);
            discount = discountPercent ? double(r_.between(2, 10)) : R2(base * 0.02);
        }
        if (r_.chance(0.07))
            addition = double(r_.between(1, 3));
        // Scaled by the company's price factor to stay in proportion to its item prices. Freight
        // is not part of the discount base.
        if (r_.chance(0.35))
            freight = R2(r_.real(20.0, 500.0) * company.priceFactor);

        // Conditions with supplier 0 are open to every supplier; others count only for their own.
        // At least one must match, as the pick below needs a candidate.
        std::vector<const DemoCondition*> conditions;
        for (const DemoCondition& c : cat_.conditions)
            if (c.supplier == 0 || c.supplier == supplier)
                conditions.push_back(&c);
        // Only a pending order can be without a payment condition, and it always is when it has no
        // expected date. A null condition later means no condition id and no installments.
        const DemoCondition* condition =
            (sit == Situation::Pendente && (!hasExpected || r_.chance(0.3))) ? nullptr
                                                                             : r_.pick(conditions);
        const double conditionDiscount = condition ? condition->discount : 0.0;
        double discountValue = 0, additionValue = 0;
        orderDiscounts(base, discount, discountPercent, conditionDiscount, addition, additionPercent,
                       discountValue, additionValue);
        // For example, items of 1000, IPI of 50, freight of 30 and a 10 percent discount: the
        // discount is 105, from the base of 1050, and the total is 1000 + 30 - 105 + 50 = 975.
        const double total = R2(subtotal + freight - discountValue + additionValue + ipi + st);

        // Who created and who approved.
        const bool secondBuyer = r_.chance(0.3);
        const QByteArray creator = secondBuyer ? "COMPRADOR2" : "COMPRADOR";
        // The first buyer approves alone when the order is sent and its total is within the limit.
        // Anything else that is approved, including every order still in Aprovado, carries
        // APROVADOR and gets a workflow answer.
        const bool direct = sent && !secondBuyer && total <= directLimit(company.code);
        const QByteArray approver = direct ? creator : QByteArray("APROVADOR");
        // Up to a little over two days after creation, but never later than the current moment.
        TDateTime approvedAt = created.addDays(double(r_.between(0, 2)) + r_.real(0.01, 0.3));
        if (approvedAt.days > now_.days)
            approvedAt = now_;
        // A direct approval is sent the same day, others the same or the next day, capped at
        // today.
        TDateTime sentAt = approvedAt.datePart().addDays(direct ? 0.0 : double(r_.between(0, 1)));
        if (sentAt.days > today_.days)
            sentAt = today_;

        // Receipts: late orders lack part of an item; older sent orders are received in full.
        if (sent) {
            // An order that is not late counts as fully received once its expected date has
            // passed, and as not received at all before that.
            const bool due = expected.days < today_.days;
            for (std::size_t i = 0; i < items.size(); ++i) {
                Item& it = items[i];
                // The first item of a late order gets half its quantity rounded down, 5 giving 2
                // and 1 giving 0. Quantities start at 1, so this item is always short and the
                // order remains incomplete.
                if (sit == Situation::Atraso)
                    it.received = i == 0 ? std::floor(it.quantity / 2.0) : (r_.chance(0.5) ? it.quantity : 0.0);
                else
                    it.received = due ? it.quantity : 0.0;
            }
        }

        // Header.
        BulkTable& o = orders_;
        o.set(oAno, std::int64_t(year));
        o.set(oNumero, number);
        o.set(oSequencial, number);
        o.set(oNumeroOrdem, QByteArray::number(year) + '/' + QByteArray::number(number));
        o.set(oEmpresa, std::int64_t(company.code));
        o.set(oFornecedor, std::int64_t(supplier));
        o.set(oCategoria, std::int64_t(category.id));
        // About 3 percent of company 1's orders use index 2; the rest use the company's own
        // currency.
        o.set(oIndice, std::int64_t(company.code == 1 && r_.chance(0.03) ? 2 : company.currency));
        o.set(oEmissao, emission.days);
        // The invoice is dated the day before the expected delivery, and only for sent orders
        // whose delivery date has passed.
        if (sent && expected.days < today_.days)
            o.set(oFaturamento, expected.addDays(-1).days);
        if (hasExpected) {
            o.set(oPrevisao, expected.days);
            // Whole days between creation and expected delivery. Creation has a time of day, so
            // noon on day 0 to day 10 is 9.5 and gives 9. fabs keeps the value from going negative
            // when delivery is expected on the day of creation.
            o.set(oPrazo, std::int64_t(std::floor(std::fabs(expected.days - created.days))));
        }
        o.set(oLocal, std::int64_t(company.deliveryPlace));
        if (r_.chance(0.6))
            o.set(oTransportadora, std::int64_t(r_.pick(cat_.carriers)));
        // Repeated entries act as weights: C has three chances in six, F two and R one.
        static const char* freightTypes[] = {"C", "C", "C", "F", "F", "R"};
        o.set(oTipoFrete, freightTypes[r_.between(0, 5)]);
        o.set(oFrete, freight);
        o.set(oDesconto, discount);
        o.set(oTipoDesconto, discountPercent ? "P" : "V");
        // The condition's discount is stored apart from the order's own, while the discount value
        // below holds both combined.
        o.set(oDesconto2, conditionDiscount);
        o.set(oAcrescimos, addition);
        o.set(oTipoAcrescimo, additionPercent ? "P" : "V");
        o.set(oIpi, std::int64_t(0));
        o.set(oValorTotal, total);
        o.set(oValorDescontos, discountValue);
        o.set(oValorAcrescimos, additionValue);
        if (condition)
            o.set(oCondicao, std::int64_t(condition->id));
        if (category.justification)
            o.set(oObservacao, QByteArray("Compra necessária para manter a operação da unidade "
                                          "sem interrupções; orçamento aprovado pela gerência."));
        else if (r_.chance(0.1))
            o.set(oObservacao, QByteArray("Entregar aos cuidados do almoxarifado.\nLigar antes."));
        const bool salesOrder = r_.chance(0.02);
        o.set(oOrigem, salesOrder ? "O" : "C");
        if (salesOrder)
            o.set(oOrdemVenda, r_.between(10000, 99999));
        o.set(oDireta, std::int64_t(1));
        // Set when the order is in the workflow or has been through it; pending orders and those
        // the buyer approved directly stay at 0.
        o.set(oWorkflow, std::int64_t(inWorkflow || (approved && !direct) ? 1 : 0));
        if (approved) {
            o.set(oAprovado, "S");
            o.set(oDataAprovado, approvedAt.days);
        }
        o.set(oEnviada, std::int64_t(sent ? 1 : 0));
        if (sent)
            o.set(oDataEnvio, sentAt.days);
        o.set(oRedespacho, r_.chance(0.05) ? "1" : "0");
        if (r_.chance(0.1)) {
            o.set(oAnoProcesso, std::int64_t(year));
            o.set(oNumeroProcesso, r_.between(1, 5000));
        }
        o.set(oUsuario, creator);
        o.set(oDataCriacao, created.days);
        o.insert();
        // Numbers start at 1 without gaps, so the last number is also the count of orders.
        keys_.orders = number;

        // Items with their distribution and purchase requests.
        for (const Item& it : items) {
            // Item ids run on across all orders. Distribution and request rows refer to this id.
            const std::int64_t id = ++keys_.items;
            BulkTable& t = items_;
            t.set(iId, id);
            t.set(iAno, std::int64_t(year));
            t.set(iNumero, number);
            t.set(iMaterial, std::int64_t(it.material->code));
            t.set(iQuantidade, it.quantity);
            t.set(iGerada, it.quantity);
            t.set(iRecebida, it.received);
            t.set(iUnidade, it.material->unit);
            t.set(iUnitario, it.unit);
            t.set(iTipoIpi, it.ipiAsValue ? "V" : "P");
            t.set(iPercIpi, it.ipiPercent);
            t.set(iValorIpi, it.ipiValue);
            t.set(iPercIcms, it.icms);
            t.set(iSt, it.st);
            t.set(iDescPerc, 0.0);
            t.set(iDescValor, it.discount);
            t.set(iDescPromo, 0.0);
            t.set(iDescOutros, 0.0);
            t.set(iAcrPerc, 0.0);
            t.set(iAcrValor, it.addition);
            t.set(iTotal, it.total);
            t.set(iAplicacao, it.direct ? "A" : "E");
            if (r_.chance(0.4))
                t.set(iMarca, r_.chance(0.5) ? "DEFAULT" : "TRAMONTINA");
            if (approved) {
                t.set(iAprovado, std::int64_t(it.quantity == 0 ? 0 : 1));
                t.set(iUsuario, approver);
                t.set(iDataAprovado, approvedAt.days);
            }
            t.insert();
            // Both stay 0 for stock items, which have no distribution. For direct items
            // distribute() fills them, so it must run before request(), which copies them.
            int objectOfItem = 0;
            std::int64_t accountOfItem = 0;
            if (it.direct)
                distribute(id, it.total, objectOfItem, accountOfItem);
            if (r_.chance(0.2))
                request(year, company.code, it, id, emission, objectOfItem, accountOfItem);
        }

        // Installments that add up to the total.
        if (condition) {
            std::vector<double> percentages;
            for (const DemoConditionRow& row : condition->rows)
                percentages.push_back(row.percent);
            // values[i] belongs to rows[i] of the condition, so the percentages must be passed in
            // row order.
            const std::vector<double> values = distributeByPercentages(total, percentages);
            const TDateTime dueBase = hasExpected ? expected : emission;
            for (std::size_t i = 0; i < values.size(); ++i) {
                const DemoConditionRow& row = condition->rows[i];
                // Advances count their days from the emission, other installments from the
                // expected delivery. The result is then moved according to the holidays of the
                // ordering company.
                const TDateTime due = nextBusinessDay(
                    (row.advance ? emission : dueBase).addDays(row.days),
                    [&](const QDate& day) { return cat_.isHoliday(company.code, day); });
                BulkTable& p = installments_;
                p.set(0, ++keys_.installments);
                p.set(1, std::int64_t(year));
                p.set(2, number);
                p.set(3, std::int64_t(row.form));
                p.set(4, row.percent);
                p.set(5, due.days);
                p.set(6, values[i]);
                p.set(7, std::int64_t(row.advance ? 1 : 0));
                p.insert();
            }
        }

        // The workflow's answers.
        if (sit == Situation::Reprovado)
            answer(number, "R", created.addDays(1.0));
        else if (approved && !direct)
            answer(number, "A", approvedAt);

        // Items are never empty here, because the first one drawn is always kept.
        if (sent && company.code == 1 && r_.chance(0.03))
            divergence(year, number, items.front(), expected);
    }

    // The largest total the first buyer may approve alone, by company code; a total equal to the
    // limit still passes. Companies other than 1 and 2 share the highest value.
    double directLimit(int company) const
    {
        return company == 1 ? 50000.0 : company == 2 ? 30000.0 : 250000000.0;
    }

    // Draws quantity, price, taxes and discounts of an item whose material is already set. Taxes,
    // discount and addition are each taken from gross. 4 units at 25 give 100; with 10 percent IPI
    // and the 3 percent discount, ipiValue is 10 and total is 97, the tax staying outside.
    void item(Item& it, const DemoCompany& company)
    {
        const DemoMaterial& m = *it.material;
        if (m.family == 6)
            it.quantity = 1;
        else if (m.fractional)
            it.quantity = std::round(r_.real(1.0, 500.0) * 1000.0) / 1000.0;
        else
            it.quantity = double(r_.between(1, 60));
        const double factor = company.priceFactor;
        // A price factor above 1 scales the price and rounds it to whole units; otherwise four
        // decimals are kept. A base price of 12.5 with factor 1500 and a draw of 1.0 gives 18750.
        it.unit = factor > 1 ? std::round(m.basePrice * factor * r_.real(0.9, 1.1))
                             : std::round(m.basePrice * r_.real(0.9, 1.1) * 10000.0) / 10000.0;
        it.gross = R2(it.quantity * it.unit);
        // Zero is listed twice, so two items in five carry no IPI.
        static const double ipiRates[] = {0, 0, 5, 10, 15};
        it.ipiPercent = ipiRates[r_.between(0, 4)];
        it.ipiValue = R2(it.gross * it.ipiPercent / 100.0);
        if (it.ipiPercent > 0 && r_.chance(0.1))
            it.ipiAsValue = true;
        static const double icmsRates[] = {7, 12, 17, 18};
        it.icms = icmsRates[r_.between(0, 3)];
        it.st = r_.chance(0.12) ? R2(it.gross * 0.05) : 0.0;
        it.discount = r_.chance(0.15) ? R2(it.gross * 0.03) : 0.0;
        it.addition = r_.chance(0.05) ? R2(it.gross * 0.01) : 0.0;
        it.total = R2(it.gross + it.addition - it.discount);
    }

    // Splits an item's total over one to three accounts. Its two output parameters return the cost
    // object and account of the first row, for use in the item's purchase request.
    void distribute(std::int64_t item, double total, int& object, std::int64_t& account)
    {
        const std::vector<DemoAccount>& pool = r_.chance(0.7) ? accountsA_ : accountsB_;
        const std::size_t rows = std::size_t(r_.between(1, 3));
        std::vector<double> percentages;
        if (rows == 1)
            percentages = {100.0};
        else if (rows == 2)
            percentages = {60.0, 40.0};
        else
            percentages = {33.33, 33.33, 33.34};
        const std::vector<double> values = distributeByPercentages(total, percentages);
        // Takes neighbouring accounts from a random start and wraps at the end of the pool. With
        // at least three accounts in the pool, no account repeats within an item.
        const std::size_t start = std::size_t(r_.between(0, std::int64_t(pool.size()) - 1));
        for (std::size_t i = 0; i < rows; ++i) {
            const DemoAccount& a = pool[(start + i) % pool.size()];
            BulkTable& d = distributions_;
            d.set(0, ++keys_.distributions);
            d.set(1, item);
            d.set(2, a.empenho);
            // A cost object of 0 means none, so the column is not set; the account is always
            // written.
            if (a.costObject)
                d.set(3, std::int64_t(a.costObject));
            d.set(4, values[i]);
            d.set(5, percentages[i]);
            d.insert();
            if (i == 0) {
                object = a.costObject;
                account = a.empenho;
            }
        }
    }

    // Writes the purchase request that an item came from. It is generated after the item but dated
    // 1 to 10 days before the order's emission, and it points back to the item by id.
    void request(int year, int company, const Item& it, std::int64_t item, TDateTime emission, int object,
                 std::int64_t account)
    {
        BulkTable& q = requests_;
        q.set(0, std::int64_t(year));
        q.set(1, ++keys_.requests);
        q.set(2, std::int64_t(company));
        q.set(3, std::int64_t(it.material->code));
        q.set(4, it.quantity);
        q.set(5, std::int64_t(it.direct ? 2 : 1));
        // 0 stands for no value in both parameters, as happens for stock items.
        if (object)
            q.set(6, std::int64_t(object));
        if (account)
            q.set(7, account);
        q.set(8, std::int64_t(r_.pick(cat_.requesters)));
        q.set(9, emission.addDays(-double(r_.between(1, 10))).days);
        if (r_.chance(0.3))
            q.set(10, "Urgente: estoque abaixo do mínimo.");
        q.set(11, item);
        q.insert();
    }

    // Records the approver's response to an order in the workflow history. response must be a
    // non-empty string, since its first character decides whether a reason is added.
    void answer(std::int64_t order, const char* response, TDateTime when)
    {
        BulkTable& h = history_;
        h.set(0, ++keys_.history);
        h.set(1, std::int64_t(1));
        h.set(2, std::int64_t(2));
        h.set(3, order);
        h.set(4, "APROVADOR");
        h.set(5, response);
        h.set(6, std::int64_t(1));
        // The rejection time is passed as creation plus one day, which for the newest orders lies
        // ahead; the cap keeps history out of the future.
        h.set(7, std::min(when.days, now_.days));
        if (*response == 'R')
            h.set(8, "Valor acima do orçado para o período.");
        h.insert();
    }

    // Writes an occurrence with one item and one log entry. As each table gets exactly one row per
    // call, the same id serves as the key of all three.
    void divergence(int year, std::int64_t order, const Item& it, TDateTime expected)
    {
        const std::int64_t id = ++occurrences_count_;
        const double when = std::min(expected.days, today_.days);
        occurrences_.set(0, id);
        occurrences_.set(1, std::int64_t(year));
        occurrences_.set(2, order);
        occurrences_.set(3, r_.between(1000, 999999));
        // Every third occurrence is a closed one, and the item below uses the same test so that
        // both agree. Id 3 gives R here and A with an approval there; id 4 gives P in both.
        occurrences_.set(4, id % 3 == 0 ? "R" : "P");
        occurrences_.set(5, "COMPRADOR");
        occurrences_.set(6, when);
        occurrences_.insert();
        occurrenceItems_.set(0, id);
        occurrenceItems_.set(1, id);
        // Cycles through 1 to 3, so the divergence and occurrence types need rows with these ids.
        occurrenceItems_.set(2, std::int64_t(1 + id % 3));
        occurrenceItems_.set(3, std::int64_t(1 + id % 3));
        occurrenceItems_.set(4, std::int64_t(it.material->code));
        occurrenceItems_.set(5, id % 2 ? "NO" : "NF");
        occurrenceItems_.set(6, id % 3 == 0 ? "A" : "P");
        occurrenceItems_.set(7, "Quantidade entregue menor que a da nota.");
        occurrenceItems_.set(8, "COMPRADOR");
        occurrenceItems_.set(9, when);
        if (id % 3 == 0) {
            occurrenceItems_.set(10, "APROVADOR");
            occurrenceItems_.set(11, when + 1);
        }
        occurrenceItems_.insert();
        occurrenceLog_.set(0, id);
        occurrenceLog_.set(1, id);
        occurrenceLog_.set(2, std::int64_t(1 + id % 3));
        occurrenceLog_.set(3, when);
        occurrenceLog_.set(4, "COMPRADOR");
        occurrenceLog_.set(5, id % 2 ? "NO" : "NF");
        occurrenceLog_.set(6, "I");
        occurrenceLog_.set(7, "ALMOX-01");
        occurrenceLog_.set(8, "Ocorrência registrada no recebimento.");
        occurrenceLog_.insert();
    }

    const DemoCatalog& cat_;
    TDateTime today_;
    TDateTime now_;
    DemoRandom& r_;
    BulkTable& orders_;
    BulkTable& items_;
    BulkTable& installments_;
    BulkTable& distributions_;
    BulkTable& history_;
    BulkTable& requests_;
    BulkTable& occurrences_;
    BulkTable& occurrenceItems_;
    BulkTable& occurrenceLog_;
    // Indexed by MaterialClass, with kClassCount as its size.
    std::array<std::vector<const DemoMaterial*>, kClassCount> byClass_;
    std::vector<double> companyWeights_;
    std::vector<int> allSuppliers_;
    std::vector<int> completeSuppliers_;
    std::vector<DemoAccount> accountsA_;
    std::vector<DemoAccount> accountsB_;
    // Holds the last id used in each table. Ids are raised before use, so after the run these are
    // the highest ids written.
    DemoOrderKeys keys_;
    // Counted outside keys_, so the caller does not receive it.
    std::int64_t occurrences_count_ = 0;
};

}  // namespace

// The catalog must describe master data that is already written, since the orders refer to its
// codes. The Generator lives only for this call, so each call numbers its orders from 1 again and
// is meant for empty order tables.
DemoOrderKeys writeDemoOrders(BulkWriter& writer, const DemoCatalog& catalog, std::int64_t count,
                              TDateTime today, DemoRandom& random)
{
    Generator generator(writer, catalog, today, random);
    return generator.run(count);
}

}  // namespace erp::erpdb::schema
