/*
 * Writes the demo's master data through one Session and returns a DemoCatalog with the keys and
 * attributes the orders need, so that nothing is read back. The static tables at the top feed
 * writeDemoMasterData, which goes from settings and companies down to suppliers, limits and
 * workflow and writes a row before the rows that carry its key. Many keys come from counters or
 * list positions, so reordering a list renumbers what refers to it. The DemoRandom is the caller's
 * and is used on after the return: adding, dropping or moving a draw changes the values that
 * follow. The transaction is the caller's too.
 */
#include "platform/erpdb/schema/demo/demo_master_data.h"

#include "platform/erpdb/schema/demo/bitmap.h"
#include "platform/erpdb/schema/demo/demo_random.h"
#include "platform/erpdb/schema/routines/payment_data.h"
#include "platform/erpdb/session.h"

#include <initializer_list>
#include <map>
#include <tuple>
#include <utility>

namespace erp::erpdb::schema {

namespace {

using Column = std::pair<const char*, Variant>;

// INSERT through the session, in the ERP's dialect, with every value bound.
class Inserter {
public:
    // Holds a reference, so the session must outlive the inserter.
    explicit Inserter(Session& s) : s_(s) {}
    void operator()(const char* table, std::initializer_list<Column> columns)
    {
        // The binds are named by their position: columns A and B of table T give "INSERT INTO T
        // (A, B) VALUES (:1, :2)" with binds "1" and "2". Table and column names go into the text
        // unquoted, so they have to be literals of this code.
        QStringList names;
        QStringList marks;
        BindList binds;
        int i = 0;
        for (const Column& c : columns) {
            const QString mark = QString::number(++i);
            names.append(QLatin1String(c.first));
            marks.append(u':' + mark);
            binds.push_back({mark, c.second});
        }
        s_.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(QLatin1String(table), names.join(QStringLiteral(", ")),
                            marks.join(QStringLiteral(", "))),
                   binds);
    }

private:
    Session& s_;
};

// Gives whole numbers one type in the Variant, whether they come as int or as a 64-bit account
// code.
Variant num(std::int64_t v)
{
    return Variant(v);
}

// An empty Variant, for a column that is named in the INSERT but gets no value in this row.
Variant none()
{
    return Variant();
}

// Easter Sunday (anonymous Gregorian algorithm); Carnival, Good Friday and Corpus Christi
// follow from it.
QDate easter(int year)
{
    // Integer arithmetic throughout, so the divisions must stay truncating. For 2024: a = 10, h =
    // 4, l = 5 and m = 0, the sum h + l - 7m + 114 is 123, and 123 / 31 = 3 with remainder 30
    // gives 31 March.
    const int a = year % 19, b = year / 100, c = year % 100, d = b / 4, e = b % 4;
    const int f = (b + 8) / 25, g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int month = (h + l - 7 * m + 114) / 31, day = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(year, month, day);
}

// The three flags take rights away: 1 in noInsert is stored as NO_INSERT = 1, while 0 leaves the
// right in place.
struct UserSpec {
    const char* name;
    const char* fullName;
    int noInsert;
    int noUpdate;
    int noDelete;
};

// The order counts twice. The first user becomes the first account of the credentials, and the
// position gives the employee number, which the cost object rows further down repeat as 1 and 2.
// The user names are repeated as literals too, in the catalogue, the approval limits and the
// workflow, so a rename has to reach them as well.
constexpr UserSpec kUsers[] = {
    {"COMPRADOR", "Marina Souza Albuquerque", 0, 0, 0},
    {"COMPRADOR2", "Paulo Henrique Lima", 0, 0, 0},
    {"APROVADOR", "Ricardo Tavares Neto", 0, 0, 1},
    {"CONSULTA", "Ana Beatriz Costa", 1, 1, 1},
};

// A material group with its materials. Family and group are joined to one key as family * 10 +
// group, so a group number must stay below ten. The unit has to be one of the codes written to
// UNIDADE_MEDIDA.
struct GroupSpec {
    int family;
    int group;
    const char* name;
    const char* unit;
    bool fractional;
    bool traceable;
    std::vector<const char*> materials;
};

const std::vector<GroupSpec>& groupSpecs()
{
    // Built on the first call and shared afterwards. The 13 groups hold 61 materials, numbered in
    // this order from 1001; a material put in the middle moves the codes behind it and, through
    // two more draws, the random values that follow.
    static const std::vector<GroupSpec> groups = {
        {1, 1, "PAPELARIA", "UN", false, false,
         {"PAPEL A4 75G RESMA 500 FOLHAS", "CANETA ESFEROGRÁFICA AZUL", "GRAMPEADOR DE MESA",
          "PASTA SUSPENSA KRAFT", "ENVELOPE OFÍCIO BRANCO", "BLOCO DE ANOTAÇÕES 50 FOLHAS",
          "CLIPS NIQUELADO 2/0", "MARCA-TEXTO AMARELO"}},
        {1, 2, "INFORMÁTICA", "UN", false, false,
         {"MOUSE ÓPTICO USB", "TECLADO ABNT2 USB", "CABO DE REDE CAT6 (METRO)", "TONER HP 85A",
          "PEN DRIVE 64GB", "MONITOR LED 24 POLEGADAS", "NOBREAK 1200VA"}},
        {2, 1, "ELÉTRICA", "UN", false, false,
         {"DISJUNTOR TRIPOLAR 63A", "CABO FLEXÍVEL 2,5MM (METRO)", "LÂMPADA LED TUBULAR 18W",
          "CONTATOR 25A 220V", "RELÉ TÉRMICO 12-18A", "TOMADA INDUSTRIAL 3P+T"}},
        {2, 2, "MECÂNICA", "UN", false, false,
         {"ROLAMENTO 6205 ZZ", "CORREIA EM V A-42", "RETENTOR 40X62X8", "PARAFUSO SEXTAVADO M10X40",
          "ENGRENAGEM Z-18 MÓDULO 2", "GRAXA DE LÍTIO (KG)"}},
        {2, 3, "HIDRÁULICA", "UN", false, false,
         {"VÁLVULA ESFERA 1 POLEGADA", "TUBO PVC 50MM (BARRA 6M)", "CONEXÃO JOELHO 90 GRAUS 50MM",
          "REGISTRO DE GAVETA 3/4", "MANGUEIRA DE PRESSÃO 1/2 (METRO)"}},
        {3, 1, "LIMPEZA", "LT", true, false,
         {"DETERGENTE NEUTRO", "DESINFETANTE CLORADO", "ÁLCOOL 70%", "SABONETE LÍQUIDO",
          "DESENGRAXANTE ALCALINO"}},
        {3, 2, "LABORATÓRIO", "UN", false, false,
         {"LUVA NITRÍLICA (CAIXA 100)", "PLACA DE PETRI DESCARTÁVEL", "REAGENTE ÁCIDO SULFÚRICO (LT)",
          "PIPETA GRADUADA 10ML"}},
        {4, 1, "CAIXAS", "UN", false, true,
         {"CAIXA DE PAPELÃO ONDULADO 40X30X20", "CAIXA MASTER EXPORTAÇÃO", "BANDEJA DE PAPELÃO"}},
        {4, 2, "FILMES", "KG", true, true,
         {"FILME STRETCH 25 MICRA", "FILME TERMOENCOLHÍVEL", "BOBINA PLÁSTICA IMPRESSA"}},
        {4, 3, "ETIQUETAS", "MIL", false, false,
         {"ETIQUETA TÉRMICA 100X50", "RIBBON DE CERA 110X450", "ETIQUETA ADESIVA LOTE/VALIDADE"}},
        {5, 1, "CONDIMENTOS", "KG", true, true,
         {"SAL REFINADO", "PIMENTA DO REINO MOÍDA", "ALHO DESIDRATADO", "COLORAU EM PÓ"}},
        {5, 2, "INGREDIENTES", "KG", true, true,
         {"PROTEÍNA TEXTURIZADA DE SOJA", "AMIDO DE MANDIOCA", "AÇÚCAR CRISTAL", "FÉCULA DE BATATA"}},
        {6, 1, "SERVIÇOS DE MANUTENÇÃO", "SV", false, false,
         {"MANUTENÇÃO PREVENTIVA DE CALDEIRA", "CALIBRAÇÃO DE BALANÇAS", "LIMPEZA DE CÂMARA FRIA"}},
    };
    return groups;
}

// The position plus one is the family code that GroupSpec uses: "EMBALAGENS", the fourth, is
// family 4.
constexpr const char* kFamilies[] = {"MATERIAIS DE ESCRITÓRIO", "MANUTENÇÃO", "PRODUTOS QUÍMICOS",
                                     "EMBALAGENS", "MATÉRIA-PRIMA", "SERVIÇOS"};

// Suppliers pick their names with i % 10 from this list and i % 4 from the suffixes; the second
// list is read modulo ten as well. The lists must keep at least ten, ten and four entries, and
// further ones stay unused until the divisors change.
constexpr const char* kSupplierFirst[] = {"COMERCIAL", "DISTRIBUIDORA", "INDÚSTRIA", "ATACADO",
                                          "METALÚRGICA", "QUÍMICA", "EMBALAGENS", "PAPELARIA",
                                          "ELETRO", "AGRO"};
constexpr const char* kSupplierSecond[] = {"SANTA CLARA", "OESTE", "VALE DO ITAJAÍ", "PARANÁ SUL",
                                           "SÃO CRISTÓVÃO", "BOA VISTA", "TRÊS FRONTEIRAS",
                                           "PLANALTO", "CATARINENSE", "GUARANI"};
constexpr const char* kSupplierSuffix[] = {"LTDA", "S.A.", "EIRELI", "LTDA ME"};
// The position plus one becomes CODIGO_CIDADE. Suppliers and carriers draw from the first six
// entries, so the Paraguayan city has to stay last, at index 6.
constexpr const char* kCities[][2] = {{"CHAPECÓ", "SC"},   {"CURITIBA", "PR"},  {"JOINVILLE", "SC"},
                                      {"PORTO ALEGRE", "RS"}, {"SÃO PAULO", "SP"}, {"CASCAVEL", "PR"},
                                      {"ASUNCIÓN", "PY"}};

// Takes four draws, left to right, for a number of the form 12.345.678/0001-90. The last two
// digits are drawn like the others, not computed from them.
QString cnpj(DemoRandom& r)
{
    return QStringLiteral("%1.%2.%3/0001-%4")
        .arg(r.between(10, 99))
        .arg(r.between(100, 999))
        .arg(r.between(100, 999))
        .arg(r.between(10, 99));
}

}  // namespace

bool DemoCatalog::isHoliday(int company, const QDate& day) const
{
    // Yearly holidays are compared without their year: 25 December is 1225 whatever the year,
    // while moveable ones are looked up by full date. The city's own day, 825, counts for company
    // 1 alone, so the same day can be a working day for company 2.
    const int monthDay = day.month() * 100 + day.day();
    if (holidays.contains(day) || yearlyHolidays.contains(monthDay))
        return true;
    return company == 1 && (companyHolidays.contains(day) || companyYearlyHolidays.contains(monthDay));
}

QStringList demoUserNames()
{
    // Keeps the order of kUsers, on which the credentials' first entry depends.
    QStringList names;
    for (const UserSpec& u : kUsers)
        names.append(QLatin1String(u.name));
    return names;
}

DemoCatalog writeDemoMasterData(Session& admin, TDateTime today, DemoRandom& r)
{
    DemoCatalog cat;
    Inserter insert(admin);
    // The years of the moveable holidays are counted from this day, and the homologations' dates
    // from today itself, so the data set depends on the creation day as well as on the seed.
    const QDate todayDate = today.toDate();

    // Installation settings, currencies, cities, banks.
    insert("TAURA.CONFIG_TAURA", {{"ID_CONFIG_TAURA", num(1)},
                                  {"CODIGO_PAIS_EMPRESA", num(1058)},
                                  {"MASCARA_CNPJ", "99.999.999/9999-99;0;"},
                                  {"PLANO_CONTAS_UNIFICADO", num(1)},
                                  {"UTILIZA_GRUPO_CONTAS", num(0)}});
    // Companies name their currency by these codes. Code 3, the guarani, also decides the price
    // factor in the company loop, so the numbers cannot be swapped freely.
    insert("TAURA_FIN.INDICE", {{"CODIGO_INDICE", num(1)}, {"DESCRICAO", "REAL"}, {"CIFRA", "R$"}, {"SIGLA_ISO", "BRL"}});
    insert("TAURA_FIN.INDICE", {{"CODIGO_INDICE", num(2)}, {"DESCRICAO", "DOLAR"}, {"CIFRA", "US$"}, {"SIGLA_ISO", "USD"}});
    insert("TAURA_FIN.INDICE", {{"CODIGO_INDICE", num(3)}, {"DESCRICAO", "GUARANI"}, {"CIFRA", "Gs"}, {"SIGLA_ISO", "PYG"}});
    // City codes start at 1, the array at 0: kCities[1] is city 2, the code that the branch's
    // delivery place carries.
    for (int i = 0; i < int(std::size(kCities)); ++i)
        insert("TAURA_FIN.CIDADE", {{"CODIGO_CIDADE", num(i + 1)},
                                    {"NOME", QString::fromUtf8(kCities[i][0])},
                                    {"UF", QString::fromUtf8(kCities[i][1])}});
    // Also read by the supplier loop, which takes banks[i % 6]; with fewer than six entries that
    // index would run past the end.
    const std::pair<int, const char*> banks[] = {{1, "BANCO DO BRASIL S.A."}, {104, "CAIXA ECONÔMICA FEDERAL"},
                                                 {237, "BANCO BRADESCO S.A."}, {341, "ITAÚ UNIBANCO S.A."},
                                                 {748, "BANCO COOPERATIVO SICREDI"}, {756, "BANCO SICOOB"}};
    for (const auto& [code, name] : banks)
        insert("TAURA_FIN.BANCO", {{"CODIGO_BANCO", num(code)}, {"NOME", QString::fromUtf8(name)}});

    // Companies: 1 the head office, 2 its branch, 3 a Paraguayan company in guaranis.
    struct CompanySpec {
        // The codes must be 1, 2 and 3 in this order: later loops count companies from 1 to 3, and
        // the catalogue's entries are addressed as 0 to 2.
        int code;
        const char* name;
        const char* trade;
        // An index into kCities, starting at 0, unlike the city codes of the delivery places,
        // which start at 1.
        int city;
        int currency;
        unsigned colour;
    };
    const CompanySpec companies[] = {
        {1, "TAURA ALIMENTOS S.A.", "TAURA", 0, 1, 0x1f4e9a},
        {2, "TAURA ALIMENTOS S.A. - FILIAL CURITIBA", "TAURA CURITIBA", 1, 1, 0x2e7d32},
        {3, "TAURA PARAGUAY S.A.", "TAURA PY", 6, 3, 0xc62828},
    };
    // Numbers the holidays across the three blocks below: 8 yearly ones, 24 moveable ones and the
    // city's day make 33.
    int id = 0;
    for (const CompanySpec& c : companies) {
        // A braced list is evaluated from left to right, so the CNPJ is drawn before the state
        // registration; changing places between the two columns would change both values.
        insert("TAURA_FIS.EMPRESA",
               {{"CODIGO_EMPRESA", num(c.code)},
                {"RAZAO_SOCIAL", QString::fromUtf8(c.name)},
                {"NOME_FANTASIA", QString::fromUtf8(c.trade)},
                {"CGC", cnpj(r)},
                {"INSCRICAO_ESTADUAL", QString::number(r.between(100000000, 999999999))},
                {"ENDERECO", c.code == 3 ? QStringLiteral("AVENIDA MARISCAL LÓPEZ") : QStringLiteral("RUA JOÃO PESSOA")},
                {"NUMERO", QString::number(100 * c.code + 15)},
                {"BAIRRO", "CENTRO"},
                {"CIDADE", QString::fromUtf8(kCities[c.city][0])},
                {"UF", QString::fromUtf8(kCities[c.city][1])},
                {"CEP", QStringLiteral("89%1-000").arg(800 + c.code)},
                {"FONE", QStringLiteral("(49) 3321-%1").arg(1000 + c.code)},
                {"FAX", QStringLiteral("(49) 3321-%1").arg(2000 + c.code)},
                {"E_MAIL", QStringLiteral("contato%1@taura.com.br").arg(c.code)},
                {"E_MAIL_COMPRADOR", QStringLiteral("compras%1@taura.com.br").arg(c.code)},
                {"SMTP", "smtp.taura.com.br"},
                {"PORTA", num(587)},
                {"CODIGO_INDICE", num(c.currency)},
                {"LOGOTIPO", makeLogoBitmap(160, 60, c.colour)}});
        // The weights 6, 3 and 1 stand for 60, 30 and 10 percent of the orders. The delivery place
        // stays 0 until the places have been written. The factor 1200 brings prices to the scale
        // of the guarani, and 1 leaves those in reais alone.
        cat.companies.push_back({c.code, c.currency, 0, c.code == 1 ? 6.0 : c.code == 2 ? 3.0 : 1.0,
                                 c.currency == 3 ? 1200.0 : 1.0});
    }
    insert("TAURA_FIS.FILIAL", {{"CODIGO_EMPRESA", num(1)}, {"CODIGO_EMPRESA_FILIAL", num(2)}});

    // Holidays: national ones every year, the moveable ones of the years the orders span, and
    // the head office city's anniversary.
    const std::pair<int, const char*> yearly[] = {{101, "CONFRATERNIZAÇÃO UNIVERSAL"}, {421, "TIRADENTES"},
                                                  {501, "DIA DO TRABALHO"}, {907, "INDEPENDÊNCIA"},
                                                  {1012, "NOSSA SENHORA APARECIDA"}, {1102, "FINADOS"},
                                                  {1115, "PROCLAMAÇÃO DA REPÚBLICA"}, {1225, "NATAL"}};
    // The number holds month and day: 421 gives 421 / 100 = 4 and 421 % 100 = 21, so 21 April. The
    // row needs a full date and gets the year 2000 with FIXO 1, while the catalogue keeps 421
    // alone.
    for (const auto& [md, name] : yearly) {
        insert("TAURA_FIN.FERIADO", {{"ID_FERIADO", num(++id)},
                                     {"DATA", TDateTime::fromParts(2000, md / 100, md % 100)},
                                     {"DESCRICAO", QString::fromUtf8(name)},
                                     {"FIXO", num(1)}});
        cat.yearlyHolidays.insert(md);
    }
    // Six years: for a creation day in 2024 they run from 2020 to 2025, so dates some years back
    // and early in the next year find their holidays.
    for (int year = todayDate.year() - 4; year <= todayDate.year() + 1; ++year) {
        const QDate e = easter(year);
        // Offsets in days from Easter Sunday. With Easter on 31 March 2024 they give 12 and 13
        // February for Carnival, 29 March for Good Friday and 30 May for Corpus Christi.
        const std::pair<QDate, const char*> moveable[] = {{e.addDays(-48), "CARNAVAL"},
                                                          {e.addDays(-47), "CARNAVAL"},
                                                          {e.addDays(-2), "SEXTA-FEIRA SANTA"},
                                                          {e.addDays(60), "CORPUS CHRISTI"}};
        for (const auto& [day, name] : moveable) {
            insert("TAURA_FIN.FERIADO", {{"ID_FERIADO", num(++id)},
                                         {"DATA", TDateTime::fromDate(day)},
                                         {"DESCRICAO", QString::fromUtf8(name)},
                                         {"FIXO", num(0)}});
            cat.holidays.insert(day);
        }
    }
    // This row carries a company and the ones above do not. It therefore goes into the company's
    // own set, as 825, and isHoliday() does not apply it to the other companies.
    insert("TAURA_FIN.FERIADO", {{"ID_FERIADO", num(++id)},
                                 {"CODIGO_EMPRESA", num(1)},
                                 {"DATA", TDateTime::fromParts(2000, 8, 25)},
                                 {"DESCRICAO", "ANIVERSÁRIO DE CHAPECÓ"},
                                 {"FIXO", num(1)}});
    cat.companyYearlyHolidays.insert(825);

    // Users: logons, rights, companies, employees with their entities and e-mail addresses.
    int entity = 0;
    // Employee numbers run on from the users, 1 to 4, to the requesters, 5 to 8. The entity
    // counter does the same over users, requesters, suppliers and carriers and ends at 74, so
    // entity keys stay unique across these four kinds.
    int employee = 0;
    int email = 0;
    for (const UserSpec& u : kUsers) {
        const QString name = QLatin1String(u.name);
        insert("TAURA.USUARIO", {{"USERNAME", name},
                                 {"NOME", QString::fromUtf8(u.fullName)},
                                 {"NO_INSERT", num(u.noInsert)},
                                 {"NO_UPDATE", num(u.noUpdate)},
                                 {"NO_DELETE", num(u.noDelete)}});
        // CONSULTA is admitted to company 1 alone, which leaves a user with a single company to
        // try; the other three users get all three companies.
        for (int company = 1; company <= 3; ++company)
            if (name != u"CONSULTA" || company == 1)
                insert("TAURA.USUARIO_EMPRESA", {{"USERNAME", name}, {"CODIGO_EMPRESA", num(company)}});
        // One person becomes three linked rows: the entity holds the name, the e-mail row points
        // to the entity, and the employee row ties the entity to the logon. The counters are
        // raised in the first use and read again in the rows that refer to them, so these inserts
        // must stay in this order.
        insert("TAURA_VEN.ENTIDADE", {{"ID_ENTIDADE", num(++entity)},
                                      {"NOME", QString::fromUtf8(u.fullName)},
                                      {"TIPO_PESSOA", "F"}});
        insert("TAURA_VEN.ENTIDADE_EMAIL", {{"ID_ENTIDADE_EMAIL", num(++email)},
                                            {"ID_ENTIDADE", num(entity)},
                                            {"E_MAIL", name.toLower() + QStringLiteral("@taura.com.br")},
                                            {"TIPO", "CP"}});
        insert("TAURA_RH.FUNCIONARIO", {{"CODIGO_FUNCIONARIO", num(++employee)},
                                        {"NOME", QString::fromUtf8(u.fullName)},
                                        {"ID_ENTIDADE", num(entity)},
                                        {"USERNAME", name},
                                        {"CODIGO_EMPRESA", num(1)}});
    }
    // Must match the names in kUsers; nothing derives one from the other.
    cat.buyer = QStringLiteral("COMPRADOR");
    cat.buyerWithoutLimit = QStringLiteral("COMPRADOR2");
    cat.approver = QStringLiteral("APROVADOR");
    const char* requesters[] = {"Carlos Eduardo Ribeiro", "Fernanda Martins", "Joaquim Pereira Lopes",
                                "Luciana Ferraz"};
    // These people file requests but do not log on, so their employee rows have no USERNAME and
    // they get no row in USUARIO.
    for (const char* n : requesters) {
        insert("TAURA_VEN.ENTIDADE", {{"ID_ENTIDADE", num(++entity)}, {"NOME", QString::fromUtf8(n)}, {"TIPO_PESSOA", "F"}});
        insert("TAURA_RH.FUNCIONARIO", {{"CODIGO_FUNCIONARIO", num(++employee)},
                                        {"NOME", QString::fromUtf8(n)},
                                        {"ID_ENTIDADE", num(entity)},
                                        {"CODIGO_EMPRESA", num(1)}});
        // The counter still holds the number just written, so the catalogue receives the keys 5 to
        // 8.
        cat.requesters.push_back(employee);
    }

    // Accounts: commitment groups, commitments, cost objects and the chart of accounts of each
    // company (synthetic parents 3 > 31 > 3101 over the leaves).
    insert("TAURA_GER.GRUPO_EMPENHO", {{"CODIGO_GRUPO_EMPENHO", num(1)}, {"DESCRICAO", "DESPESAS OPERACIONAIS"}, {"TIPO", "D"}});
    insert("TAURA_GER.GRUPO_EMPENHO", {{"CODIGO_GRUPO_EMPENHO", num(2)}, {"DESCRICAO", "INVESTIMENTOS"}, {"TIPO", "I"}});
    insert("TAURA_GER.GRUPO_EMPENHO", {{"CODIGO_GRUPO_EMPENHO", num(3)}, {"DESCRICAO", "RECEITAS"}, {"TIPO", "R"}});
    // One entry serves twice: as a commitment, written once for the installation, and as an
    // account in each company's chart, where it gets a key of its own.
    struct AccountSpec {
        std::int64_t code;
        const char* name;
        int group;
        int parent;  // index into the parent codes, -1 for a root
        bool leaf;
        int costCentre;
        int financial;
    };
    // Parents are named by their place in this list, so a parent has to come before its children
    // and a new entry in front shifts the indexes behind it. Accounts that are not leaves, or
    // whose costCentre is 0, get no cost object rows.
    const AccountSpec accounts[] = {
        {3, "DESPESAS", 1, -1, false, 0, 1},
        {31, "DESPESAS ADMINISTRATIVAS", 1, 0, false, 0, 1},
        {3101, "MATERIAIS DE CONSUMO", 1, 1, false, 0, 1},
        {3101001, "MATERIAL DE EXPEDIENTE", 1, 2, true, 1, 1},
        {3101002, "MATERIAL DE INFORMÁTICA", 1, 2, true, 1, 1},
        {3101003, "MATERIAL DE LIMPEZA", 1, 2, true, 0, 1},
        {3101004, "MANUTENÇÃO DE MÁQUINAS", 1, 2, true, 1, 1},
        {3101005, "MANUTENÇÃO PREDIAL", 1, 2, true, 1, 1},
        {3101006, "EMBALAGENS DE CONSUMO", 1, 2, true, 0, 1},
        {3101007, "INSUMOS DE LABORATÓRIO", 1, 2, true, 1, 1},
        {3101008, "SERVIÇOS DE TERCEIROS", 1, 2, true, 1, 1},
        {3101009, "DESPESAS NÃO FINANCEIRAS", 1, 2, true, 0, 0},
        {1301001, "MÁQUINAS E EQUIPAMENTOS", 2, -1, true, 1, 1},
    };
    // Commitment 3101009 is written as inactive and is the one with the financial flag at 0; it
    // has no cost centre either, so it does not reach the catalogue.
    for (const AccountSpec& a : accounts)
        insert("TAURA_GER.EMPENHO", {{"CODIGO_EMPENHO", num(a.code)},
                                     {"DESCRICAO", QString::fromUtf8(a.name)},
                                     {"CODIGO_GRUPO_EMPENHO", num(a.group)},
                                     {"ATIVO", num(a.code == 3101009 ? 0 : 1)},
                                     {"TIPO_EMPENHO_FINANCEIRO", num(a.financial)}});
    const char* costObjects[] = {"ADMINISTRAÇÃO", "PRODUÇÃO - ABATE", "PRODUÇÃO - INDUSTRIALIZADOS",
                                 "MANUTENÇÃO INDUSTRIAL", "LABORATÓRIO DE QUALIDADE", "EXPEDIÇÃO",
                                 "TECNOLOGIA DA INFORMAÇÃO", "COMERCIAL", "FILIAL CURITIBA",
                                 "PROJETO AMPLIAÇÃO CÂMARAS", "ANTIGO CENTRO DE CUSTO"};
    // The position gives the code, 101 to 111. The last one, index 10 and code 111, is inactive;
    // the lists of allowed objects below leave it out.
    for (int i = 0; i < int(std::size(costObjects)); ++i)
        insert("TAURA_GER.OBJETO_CUSTO", {{"CODIGO_OBJETO_CUSTO", num(101 + i)},
                                          {"DESCRICAO", QString::fromUtf8(costObjects[i])},
                                          {"ATIVO", num(i == 10 ? 0 : 1)}});
    // Account keys run on over the companies: with 13 accounts each, company 1 has keys 1 to 13,
    // company 2 has 14 to 26 and company 3 has 27 to 39.
    int accountKey = 0;
    for (int company = 1; company <= 3; ++company) {
        // The key of this company's first account, which turns a parent's index into a key. In
        // company 2 it is 14, so account 3101001 with parent index 2 points to key 16, that
        // company's own 3101.
        const int first = accountKey + 1;
        for (const AccountSpec& a : accounts) {
            ++accountKey;
            insert("TAURA_FIS.CONTA_CONTABIL",
                   {{"CODIGO_CONTA_CONTABIL", num(accountKey)},
                    {"CODIGO_EMPRESA", num(company)},
                    {"CONTA", num(a.code)},
                    {"DESCRICAO", QString::fromUtf8(a.name)},
                    {"CODIGO_CONTA_CONTABIL_PAI", a.parent < 0 ? none() : num(first + a.parent)},
                    {"CODIGO_GRUPO_EMPENHO", num(a.group)},
                    {"POSSUI_CENTRO_CUSTO", num(a.costCentre)}});
            // Parents collect their children and take no postings, and an account without a cost
            // centre has no object to allow.
            if (!a.leaf || a.costCentre == 0)
                continue;
            // Maintenance is charged to exactly one cost object; the others to several.
            std::vector<int> allowed;
            // Object 104 stands in this list alone and 105 in the laboratory's alone, so the three
            // kinds of account differ in what they accept: one object, two or eight.
            if (a.code == 3101004)
                allowed = {104};
            else if (a.code == 3101007)
                allowed = {105, 103};
            else
                allowed = {101, 102, 103, 106, 107, 108, 109, 110};
            for (int object : allowed) {
                insert("TAURA_FIS.CONTA_CONTABIL_OBJETO_CUSTO",
                       {{"CODIGO_CONTA_CONTABIL", num(accountKey)}, {"CODIGO_OBJETO_CUSTO", num(object)}});
                // Commitment and object pairs are written and collected for company 1 alone.
                // Collecting them in each round would put the same pair into the catalogue three
                // times.
                if (company == 1) {
                    insert("TAURA_GER.EMPENHO_CONTA", {{"CODIGO_EMPRESA", num(company)},
                                                       {"CODIGO_OBJETO_CUSTO", num(object)},
                                                       {"CODIGO_EMPENHO", num(a.code)}});
                    if (object != 104 || a.code == 3101004)
                        cat.accounts.push_back({a.code, object});
                }
            }
        }
    }
    // Two accounts without a cost centre join the pairs by hand, with object 0 for none, so that
    // orders also meet this case. With them the catalogue holds 45 accounts.
    cat.accounts.push_back({3101003, 0});
    cat.accounts.push_back({3101006, 0});
    // Employees 1 and 2 are COMPRADOR and COMPRADOR2 by their place in kUsers: the first is tied
    // to objects 101 and 107, the second to 104.
    insert("TAURA_GER.OBJETO_CUSTO_FUNCIONARIO", {{"CODIGO_OBJETO_CUSTO", num(101)}, {"CODIGO_FUNCIONARIO", num(1)}});
    insert("TAURA_GER.OBJETO_CUSTO_FUNCIONARIO", {{"CODIGO_OBJETO_CUSTO", num(107)}, {"CODIGO_FUNCIONARIO", num(1)}});
    insert("TAURA_GER.OBJETO_CUSTO_FUNCIONARIO", {{"CODIGO_OBJETO_CUSTO", num(104)}, {"CODIGO_FUNCIONARIO", num(2)}});

    // Distribution tables.
    const std::vector<std::tuple<int, const char*, std::vector<std::tuple<std::int64_t, int, double>>>> tables = {
        {1, "RATEIO ADMINISTRATIVO", {{3101001, 101, 50.0}, {3101001, 108, 30.0}, {3101002, 107, 20.0}}},
        {2, "RATEIO PRODUÇÃO", {{3101004, 104, 33.33}, {3101005, 102, 66.67}}},
        {3, "RATEIO EM TRÊS PARTES IGUAIS", {{3101001, 101, 33.33}, {3101001, 102, 33.33}, {3101001, 103, 33.34}}},
    };
    // Runs on over the tables, so the eight shares get the keys 1 to 8 rather than starting again
    // in each table.
    int tableRow = 0;
    for (const auto& [tableId, name, rows] : tables) {
        insert("TAURA_GER.TABELA_RATEIO", {{"ID_TABELA_RATEIO", num(tableId)}, {"DESCRICAO", QString::fromUtf8(name)}});
        // The shares of a table add up to 100. The table of three equal parts gives the odd
        // hundredth to its last row: 33.33 + 33.33 + 33.34.
        for (const auto& [empenho, object, percent] : rows)
            insert("TAURA_GER.TABELA_RATEIO_ITEM", {{"ID_TABELA_RATEIO_ITEM", num(++tableRow)},
                                                    {"ID_TABELA_RATEIO", num(tableId)},
                                                    {"CODIGO_EMPENHO", num(empenho)},
                                                    {"CODIGO_OBJETO_CUSTO", num(object)},
                                                    {"PERCENTUAL", percent}});
    }

    // Units, families, groups, materials.
    const std::pair<const char*, const char*> units[] = {{"UN", "UNIDADE"}, {"KG", "QUILOGRAMA"}, {"LT", "LITRO"},
                                                         {"MIL", "MILHEIRO"}, {"SV", "SERVIÇO"}, {"CX", "CAIXA"}};
    // Written before the materials, which carry these codes. CX is used by no group here and
    // exists as a further choice.
    for (const auto& [code, name] : units)
        insert("TAURA_MAT.UNIDADE_MEDIDA", {{"CODIGO_UNIDADE_MEDIDA", code}, {"DESCRICAO", QString::fromUtf8(name)}});
    for (int f = 0; f < int(std::size(kFamilies)); ++f)
        insert("TAURA_MAT.FAMILIA", {{"CODIGO_FAMILIA", num(f + 1)}, {"NOME", QString::fromUtf8(kFamilies[f])}});
    // The three ids are repeated as bare numbers below, by the materials of the traceable groups
    // and by the suppliers' homologations.
    insert("TAURA_MAT.BRC_TIPO_MATERIAL", {{"ID_TIPO_MATERIAL_BRC", num(1)}, {"DESCRICAO", "EMBALAGEM PRIMÁRIA"}});
    insert("TAURA_MAT.BRC_TIPO_MATERIAL", {{"ID_TIPO_MATERIAL_BRC", num(2)}, {"DESCRICAO", "INGREDIENTE"}});
    insert("TAURA_MAT.BRC_TIPO_MATERIAL", {{"ID_TIPO_MATERIAL_BRC", num(3)}, {"DESCRICAO", "EMBALAGEM SECUNDÁRIA"}});
    // The key is family * 10 + group, so 21 is family 2, group 1. A group listed here has one
    // account of its own; the others fall back on the rules after the insert.
    const std::map<int, std::int64_t> groupAccount = {{11, 3101001}, {12, 3101002}, {21, 3101004}, {22, 3101004},
                                                {31, 3101003}, {61, 3101008}};
    // Raised before use, so the first material is 1001.
    int material = 1000;
    int gccKey = 0;
    for (const GroupSpec& g : groupSpecs()) {
        // Family 5, group 1 gives 51. The same number is added to 1100000 for the stock account,
        // here 1100051.
        const int key = g.family * 10 + g.group;
        const auto own = groupAccount.find(key);
        // Three kinds of group come out of this: one with its own commitment, group 32 that
        // accepts any consumption account, and the rest, which have neither and need the list
        // written next.
        insert("TAURA_MAT.GRUPO", {{"CODIGO_FAMILIA", num(g.family)},
                                   {"CODIGO_GRUPO", num(g.group)},
                                   {"NOME", QString::fromUtf8(g.name)},
                                   {"CONTA_CONTABIL", num(1100000 + key)},
                                   {"CODIGO_EMPENHO", own == groupAccount.end() ? none() : num(own->second)},
                                   {"PERMITE_TODAS_CONTAS_CONSUMO", num(key == 32 ? 1 : 0)}});
        // Six groups end up here: 23, 41, 42, 43, 51 and 52. Each gets the same three permitted
        // commitments, so a group has its own account, the permission for all, or this list.
        if (own == groupAccount.end() && key != 32)
            for (std::int64_t e : {std::int64_t(3101005), std::int64_t(3101006), std::int64_t(3101007)})
                insert("TAURA_MAT.GRUPO_OBJETO_EMPENHO",
                       {{"CODIGO_FAMILIA", num(g.family)}, {"CODIGO_GRUPO", num(g.group)}, {"CODIGO_EMPENHO", num(e)}});
        insert("TAURA_MAT.GRUPO_CONTA_CONTABIL", {{"ID_GRUPO_CONTA_CONTABIL", num(++gccKey)},
                                                  {"CODIGO_FAMILIA", num(g.family)},
                                                  {"CODIGO_GRUPO", num(g.group)},
                                                  {"CONTA_ESTOQUE", num(1100000 + key)}});
        // Both buyers are given each group, but COMPRADOR2 may not buy directly from group 51,
        // which leaves one refused combination to meet in the demo.
        for (const char* user : {"COMPRADOR", "COMPRADOR2"})
            insert("TAURA_MAT.GRUPO_USUARIO", {{"CODIGO_FAMILIA", num(g.family)},
                                               {"CODIGO_GRUPO", num(g.group)},
                                               {"USUARIO", user},
                                               {"PERMITE_COMPRA_DIRETA", num(key == 51 && QByteArray(user) == "COMPRADOR2" ? 0 : 1)}});
        // Starts again in each group, unlike the material code, so the rules below depend on a
        // material's place in its group.
        int index = 0;
        for (const char* name : g.materials) {
            ++material;
            ++index;
            DemoMaterial m;
            m.code = material;
            m.unit = g.unit;
            m.family = g.family;
            m.group = g.group;
            m.fractional = g.fractional;
            m.traceable = g.traceable;
            m.available = index % 7 != 0;                 // some blocked or inactive
            // Holds for the first material of both groups of family 5, SAL REFINADO and PROTEÍNA
            // TEXTURIZADA DE SOJA, which are stored with FORMA_COMPRA CO.
            m.directPurchase = !(g.family == 5 && index == 1);  // one bought through quotations only
            // Drawn in hundredths so that the price has two decimals: 150 gives 1.50 and 250000
            // gives 2500.00. The NCM code takes two more draws in the insert, after this one.
            m.basePrice = double(r.between(150, 250000)) / 100.0;
            // Names the traceability type by its id: 2 for the ingredients of family 5, 3 for
            // group 41 and 1 for group 42. Materials that are not traceable get 0, which the
            // insert stores as no value.
            const int brc = g.traceable ? (g.family == 5 ? 2 : (g.group == 1 ? 3 : 1)) : 0;
            // Among the materials open to direct purchase, places 3 and 6 of a group are DI and
            // the others AM, so both forms occur in the catalogue.
            insert("TAURA_MAT.MATERIAL", {{"CODIGO_MATERIAL", num(m.code)},
                                          {"NOME", QString::fromUtf8(name)},
                                          {"CODIGO_UNIDADE_MEDIDA", QString::fromLatin1(m.unit)},
                                          {"CODIGO_FAMILIA", num(m.family)},
                                          {"CODIGO_GRUPO", num(m.group)},
                                          {"SITUACAO", m.available ? "D" : (index % 2 ? "B" : "I")},
                                          {"FORMA_COMPRA", m.directPurchase ? (index % 3 ? "AM" : "DI") : "CO"},
                                          {"ID_TIPO_MATERIAL_BRC", brc ? num(brc) : none()},
                                          {"CODIGO_NCM", QStringLiteral("%1.%2.00").arg(r.between(1000, 9999)).arg(r.between(10, 99))}});
            // The copy in the catalogue is made from the same object as the row, so the two cannot
            // differ.
            cat.materials.push_back(m);
        }
    }

    // Suppliers: every fourth lacks part of its payment data; their purchasing e-mails are
    // "CP" addresses of their entities (some have two, a few none).
    const int supplierCount = 60;
    int homolog = 0;
    for (int i = 1; i <= supplierCount; ++i) {
        // Codes run from 501 to 560. Payment condition 7 and the supplier references below name
        // 501 as a number and rely on this start.
        const int code = 500 + i;
        // Adding i / 10 shifts the second word after each ten suppliers. Suppliers with the same
        // first word and suffix lie 20 or 40 apart, where the shift differs by 2 or 4, so the 60
        // names are distinct. For i = 12 the result is INDÚSTRIA PARANÁ SUL LTDA.
        const QString name = QStringLiteral("%1 %2 %3")
                                 .arg(QString::fromUtf8(kSupplierFirst[i % 10]),
                                      QString::fromUtf8(kSupplierSecond[(i / 10 + i) % 10]),
                                      QString::fromUtf8(kSupplierSuffix[i % 4]));
        // The bounds keep to the first six cities and leave out the Paraguayan one at index 6.
        const int city = int(r.between(0, 5));
        insert("TAURA_VEN.ENTIDADE", {{"ID_ENTIDADE", num(++entity)}, {"NOME", name}, {"TIPO_PESSOA", "J"}});
        // The test for none comes first: supplier 55 is divisible by 11 and by 5 and has no
        // purchasing address. Supplier 5 has two, supplier 1 has one.
        const int emails = i % 11 == 0 ? 0 : (i % 5 == 0 ? 2 : 1);
        for (int e = 1; e <= emails; ++e)
            insert("TAURA_VEN.ENTIDADE_EMAIL", {{"ID_ENTIDADE_EMAIL", num(++email)},
                                                {"ID_ENTIDADE", num(entity)},
                                                {"E_MAIL", QStringLiteral("vendas%1@fornecedor%2.com.br").arg(e).arg(code)},
                                                {"TIPO", "CP"}});
        // A finance address exists for each supplier, so one without a CP address still has an
        // e-mail row, of a type that does not serve purchasing.
        insert("TAURA_VEN.ENTIDADE_EMAIL", {{"ID_ENTIDADE_EMAIL", num(++email)},
                                            {"ID_ENTIDADE", num(entity)},
                                            {"E_MAIL", QStringLiteral("financeiro@fornecedor%1.com.br").arg(code)},
                                            {"TIPO", "FI"}});
        // The random draws keep their order, so a seed gives the same data set as before.
        const QString cgc = cnpj(r);
        const QString inscricao = QString::number(r.between(100000000, 999999999));
        const QString numero = QString::number(r.between(10, 2500));
        const QString cep = QStringLiteral("%1-%2").arg(r.between(80000, 89999)).arg(r.between(100, 999));
        const QString fone = QStringLiteral("(%1) 3%2").arg(r.between(41, 49)).arg(r.between(1000000, 9999999));
        // Method and completeness follow from i with divisors 3 and 4, which share no factor, so
        // gaps occur with all three methods: supplier 12 is an incomplete deposit, 4 an incomplete
        // boleto and 8 an incomplete PIX.
        const bool complete = i % 4 != 0;
        const int method = i % 3;  // 0 deposit, 1 boleto, 2 PIX
        const char* forma = method == 0 ? "D" : method == 1 ? "B" : "P";
        SupplierPaymentData pay;
        // Suppliers with a number divisible by 8 lack the form itself, the other incomplete ones
        // lack a detail. Supplier 4 keeps its form B but has no bank, and supplier 8 has no form
        // at all.
        pay.formaLancamento = !complete && i % 8 == 0 ? none() : Variant(forma);
        // A PIX payment needs no bank here, so its absence is no gap there; for a boleto it is
        // what makes the data incomplete.
        pay.codigoBanco = method == 2 || (method == 1 && !complete) ? none() : num(banks[i % 6].first);
        // An incomplete deposit leaves out the account number and skips its draw. The number of
        // draws therefore differs between suppliers, but it depends on i alone and stays the same
        // from run to run.
        if (method == 0) {
            pay.codigoAgencia = num(r.between(100, 9999));
            pay.digitoAgencia = QString::number(r.between(0, 9));
            pay.contaCorrente = complete ? num(r.between(10000, 999999)) : none();
            pay.digitoConta = QString::number(r.between(0, 9));
        }
        if (method == 2) {
            // Every key type in turn: telephone, e-mail, CPF/CNPJ, random key.
            const int type = (i / 3 + i / 12) % 4;
            // Drawn for even i whichever key type is used, so a change to the type rule does not
            // move the later draws.
            const std::int64_t drawn = i % 2 == 0 ? r.between(1000000, 9999999) : 0;
            // All four keys are made and one is picked. The CNPJ joins seven drawn digits to seven
            // fixed ones; the CPF pads the supplier code to 11 digits, so 517 becomes 00000000517.
            const QString keys[] = {QStringLiteral("+55419%1").arg(80000000 + code),
                                    QStringLiteral("pix@fornecedor%1.com.br").arg(code),
                                    drawn ? QString::number(drawn) + QStringLiteral("0000190")  // a CNPJ, 14 digits
                                          : QStringLiteral("%1").arg(code, 11, 10, QLatin1Char('0')),  // a CPF
                                    QStringLiteral("7f3c9a2e-4b1d-4c3e-9f20-%1").arg(code, 12, 10, QLatin1Char('0'))};
            // An incomplete supplier keeps the key but lacks its type. Types are stored as 01 to
            // 04, one above the index into keys.
            pay.tipoChave = complete ? Variant(QStringLiteral("0%1").arg(type + 1)) : none();
            pay.chavePix = keys[type];
        }
        // The trade name is the first two words of the full one, so INDÚSTRIA VALE DO ITAJAÍ
        // EIRELI trades as INDÚSTRIA VALE; suppliers divisible by 6 have none. The payment columns
        // come from pay, the same object that is judged afterwards, so the catalogue's verdict
        // fits the stored row.
        insert("TAURA_MAT.FORNECEDOR",
               {{"CODIGO_FORNECEDOR", num(code)},
                {"ID_ENTIDADE", num(entity)},
                {"RAZAO_SOCIAL", name},
                {"NOME_FANTASIA", i % 6 == 0 ? none() : Variant(QString(name).section(u' ', 0, 1))},
                {"CGC", cgc},
                {"INSCRICAO_ESTADUAL", inscricao},
                {"ENDERECO", QStringLiteral("RUA DAS INDÚSTRIAS")},
                {"NUMERO", numero},
                {"BAIRRO", "DISTRITO INDUSTRIAL"},
                {"CIDADE", QString::fromUtf8(kCities[city][0])},
                {"UF", QString::fromUtf8(kCities[city][1])},
                {"CEP", cep},
                {"FONE", fone},
                {"E_MAIL_FORNECEDOR", QStringLiteral("contato@fornecedor%1.com.br").arg(code)},
                {"NOME_VENDEDOR", QStringLiteral("VENDEDOR %1").arg(i)},
                {"FORMA_ENVIO_COTACAO", i % 7 == 0 ? Variant("F") : i % 9 == 0 ? Variant("W") : i % 13 == 0 ? none() : Variant("E")},
                {"FORMA_LANCAMENTO", pay.formaLancamento},
                {"CODIGO_BANCO", pay.codigoBanco},
                {"CODIGO_AGENCIA", pay.codigoAgencia},
                {"DIGITO_AGENCIA", pay.digitoAgencia},
                {"CONTA_CORRENTE_FORNECEDOR", pay.contaCorrente},
                {"DIGITO_CONTA_CORRENTE", pay.digitoConta},
                {"TIPO_CHAVE", pay.tipoChave},
                {"CHAVE_PIX", pay.chavePix}});
        // Judged by the ERP's own rule, so that closed orders only go to suppliers it accepts.
        cat.suppliers.push_back({code, !paymentDataPending(pay)});
        // A third of the suppliers, 20 in number, have a homologation; the others have no row at
        // all, which is a case of its own beside expired and cancelled.
        if (i % 3 == 0) {
            // Traceability homologations: current, expired or cancelled.
            ++homolog;
            // Since i is divisible by 3, the state is 0, 3 or 6. Supplier 3 has one that ended 30
            // days before the creation day, supplier 6 a cancelled one, and supplier 9 one that
            // runs for another 300 days.
            const int state = i % 9;
            const TDateTime start = today.addDays(-400);
            insert("TAURA_MAT.BRC_HOMOLOG_FORNECEDOR",
                   {{"ID_HOMOLOG_FORNECEDOR", num(homolog)},
                    {"CODIGO_FORNECEDOR", num(code)},
                    {"DATA_INICIAL", start.datePart()},
                    {"DATA_FINAL", (state == 3 ? today.addDays(-30) : today.addDays(300)).datePart()},
                    {"SITUACAO", state == 6 ? "C" : "A"}});
            // Odd suppliers are homologated for the types 1 to 3, even ones for 1 and 2. An even
            // supplier with a current homologation thus still lacks type 3, which the boxes of
            // group 41 require.
            for (int type = 1; type <= (i % 2 ? 3 : 2); ++type)
                insert("TAURA_MAT.BRC_HOMOLOG_FORNEC_MATERIAL",
                       {{"ID_HOMOLOG_FORNECEDOR", num(homolog)}, {"ID_TIPO_MATERIAL_BRC", num(type)}});
        }
    }
    // Steps of 7 through 61 materials and of 13 through 60 suppliers share no factor with these
    // counts, so the 40 rounds meet 40 different materials and 40 different suppliers. Round 9
    // takes index 63 % 61 = 2, material 1003, and supplier 501 + 117 % 60 = 558.
    for (int k = 0; k < 40; ++k) {
        const DemoMaterial& m = cat.materials[std::size_t(k * 7 % int(cat.materials.size()))];
        const int supplier = 501 + (k * 13) % supplierCount;
        insert("TAURA_MAT.MATERIAL_FORNECEDOR", {{"CODIGO_MATERIAL", num(m.code)},
                                                 {"CODIGO_FORNECEDOR", num(supplier)},
                                                 {"NOME_MATERIAL_FORNECEDOR", QStringLiteral("REF. FORN. %1-%2").arg(supplier).arg(m.code)},
                                                 {"CODIGO_MATERIAL_FORNECEDOR", QStringLiteral("F%1").arg(m.code)}});
    }

    // Purchase categories: 1 reserved, 2 the default.
    struct CategorySpec {
        // The id also gives CODIGO, as id * 10, so category 3 is shown with code 30.
        int id;
        const char* description;
        char aplicacao;
        int justification;
    };
    const CategorySpec categories[] = {{1, "COMPRA INTERNA DO ERP (RESERVADA)", 'A', 0},
                                       {2, "COMPRA DIRETA", 'A', 0},
                                       {3, "MANUTENÇÃO EMERGENCIAL", 'D', 1},
                                       {4, "REPOSIÇÃO DE ESTOQUE", 'E', 0},
                                       {5, "INVESTIMENTO", 'D', 1},
                                       {6, "MATERIAL DE CONSUMO", 'A', 0}};
    for (const CategorySpec& c : categories) {
        insert("TAURA_MAT.CATEGORIA_COMPRA_DIRETA", {{"ID_CATEGORIA_COMPRA_DIRETA", num(c.id)},
                                                     {"CODIGO", num(c.id * 10)},
                                                     {"DESCRICAO", QString::fromUtf8(c.description)},
                                                     {"APLICACAO", QString(QChar::fromLatin1(c.aplicacao))},
                                                     {"SOLICITA_JUSTIFICATIVA", num(c.justification)}});
        // The reserved category is written to the table but kept from the catalogue, so the order
        // generator cannot choose it.
        if (c.id != 1)
            cat.categories.push_back({c.id, c.aplicacao, c.justification != 0});
    }

    // Delivery places (1 the default) and carriers.
    const std::tuple<int, const char*, int, int> places[] = {{1, "ALMOXARIFADO CENTRAL", 1, 1},
                                                             {2, "FÁBRICA - DOCA 2", 1, 1},
                                                             {3, "FILIAL CURITIBA - RECEBIMENTO", 2, 2},
                                                             {4, "DEPÓSITO ASUNCIÓN", 7, 3}};
    // The third number is a city code starting at 1 and the fourth the company. Place 3 is in city
    // 2 for company 2; place 1 alone is marked as the default.
    for (const auto& [seq, name, city, company] : places)
        insert("TAURA_MAT.LOCAL_ENTREGA", {{"SEQUENCIAL_LOCAL_ENTREGA", num(seq)},
                                           {"DESCRICAO_LOCAL", QString::fromUtf8(name)},
                                           {"ENDERECO", QStringLiteral("RODOVIA BR-282, KM %1").arg(seq * 7)},
                                           {"BAIRRO", "INDUSTRIAL"},
                                           {"CEP", QStringLiteral("8981%1-000").arg(seq)},
                                           {"CODIGO_CIDADE", num(city)},
                                           {"CODIGO_EMPRESA", num(company)},
                                           {"LOCAL_DEFAULT", num(seq == 1 ? 1 : 0)}});
    // Filled in now that the places exist. The indexes follow the order in which the companies
    // were added, and the chosen places, 1, 3 and 4, belong to the companies 1, 2 and 3.
    cat.companies[0].deliveryPlace = 1;
    cat.companies[1].deliveryPlace = 3;
    cat.companies[2].deliveryPlace = 4;
    const char* carriers[] = {"TRANSPORTES OESTE LTDA", "RODOVIÁRIO CATARINENSE S.A.", "EXPRESSO PLANALTO LTDA",
                              "LOGÍSTICA TRÊS FRONTEIRAS", "TRANSPORTADORA SUL CARGAS", "FRETES RÁPIDOS EIRELI"};
    // The carriers' cities follow from i % 6 and take no draw; the CNPJ does, so the length of
    // this list affects what is drawn later.
    for (int i = 0; i < int(std::size(carriers)); ++i) {
        insert("TAURA_VEN.ENTIDADE", {{"ID_ENTIDADE", num(++entity)}, {"NOME", QString::fromUtf8(carriers[i])}});
        insert("TAURA_VEN.TRANSPORTADORA", {{"SEQUENCIAL_TRANSPORTADORA", num(i + 1)},
                                            {"RAZAO_SOCIAL", QString::fromUtf8(carriers[i])},
                                            {"CGC", cnpj(r)},
                                            {"ID_ENTIDADE", num(entity)},
                                            {"CIDADE", QString::fromUtf8(kCities[i % 6][0])},
                                            {"UF", QString::fromUtf8(kCities[i % 6][1])}});
        cat.carriers.push_back(i + 1);
    }

    // Payment forms and conditions.
    const std::tuple<int, const char*, int> forms[] = {{1, "À VISTA", 0},  {2, "28 DIAS", 28}, {3, "30 DIAS", 30},
                                                       {4, "45 DIAS", 45}, {5, "60 DIAS", 60}, {6, "90 DIAS", 90},
                                                       {7, "ANTECIPADO", 0}, {8, "A COMBINAR", -1}};
    // The days of "A COMBINAR" are open: -1 marks this in the list and is stored as no value,
    // while 0 is a real term of no days.
    for (const auto& [code, name, days] : forms)
        insert("TAURA_MAT.FORMA_PAGAMENTO", {{"CODIGO_FORMA_PAGAMENTO", num(code)},
                                             {"DESCRICAO", QString::fromUtf8(name)},
                                             {"DIAS", days < 0 ? none() : num(days)}});
    // The days repeat those of the payment form in the same row: form 5 is 60 days. The
    // percentages add up to 100 except in condition 8, whose three parts of 30 make 90. Condition
    // 5 asks for an advance of 30 percent, and condition 7 is open to supplier 501 alone.
    cat.conditions = {
        {1, 0.0, 0, {{1, 0, 100.0, false}}},
        {2, 0.0, 0, {{3, 30, 100.0, false}}},
        {3, 0.0, 0, {{3, 30, 33.33, false}, {5, 60, 33.33, false}, {6, 90, 33.34, false}}},
        {4, 0.0, 0, {{3, 30, 50.0, false}, {5, 60, 50.0, false}}},
        {5, 0.0, 0, {{7, 0, 30.0, true}, {3, 30, 70.0, false}}},
        {6, 2.0, 0, {{2, 28, 100.0, false}}},
        {7, 0.0, 501, {{4, 45, 100.0, false}}},
        {8, 0.0, 0, {{3, 30, 30.0, false}, {5, 60, 30.0, false}, {6, 90, 30.0, false}}},
    };
    // Read as conditionNames[c.id - 1], so the ids must run from 1 without gaps and in the order
    // of these names.
    const char* conditionNames[] = {"À VISTA", "30 DIAS", "30/60/90 DIAS", "30/60 DIAS",
                                    "30% ANTECIPADO + 70% EM 30 DIAS", "28 DIAS COM 2% DE DESCONTO",
                                    "45 DIAS (EXCLUSIVA DO FORNECEDOR 501)", "30/60/90 DIAS (30% CADA)"};
    int conditionRow = 0;
    for (const DemoCondition& c : cat.conditions) {
        insert("TAURA_MAT.CONDICAO_PAGAMENTO_COMPRA",
               {{"ID_CONDICAO_PAGAMENTO_COMPRA", num(c.id)},
                {"DESCRICAO", QString::fromUtf8(conditionNames[c.id - 1])},
                {"DESCONTO", c.discount},
                {"CODIGO_FORNECEDOR", c.supplier ? num(c.supplier) : none()}});
        for (const DemoConditionRow& row : c.rows)
            insert("TAURA_MAT.CONDICAO_PAGAMENTO_COMPRA_ITEM",
                   {{"ID_CONDICAO_PAGAMENTO_ITEM", num(++conditionRow)},
                    {"ID_CONDICAO_PAGAMENTO_COMPRA", num(c.id)},
                    {"CODIGO_FORMA_PAGAMENTO", num(row.form)},
                    {"PERCENTUAL_PAGAMENTO", row.percent},
                    {"GERAR_ADIANTAMENTO", num(row.advance ? 1 : 0)}});
    }

    // Approval limits: the buyer approves up to a value per company; the approver holds the
    // special limit of the chemicals; COMPRADOR2 holds none and goes through the workflow.
    const std::tuple<int, int, double, int> limits[] = {{1, 1, 50000.0, 1}, {2, 1, 1000000.0, 0},
                                                        {3, 2, 30000.0, 0}, {4, 3, 250000000.0, 0}};
    // The second number is the company and the value is in its currency: the 250000000 of company
    // 3 are guaranis, which the factor 1200 puts near 208000 in reais.
    for (const auto& [seq, company, value, prints] : limits)
        insert("TAURA_MAT.ALCADA", {{"SEQUENCIAL_ALCADA", num(seq)},
                                    {"CODIGO_EMPRESA", num(company)},
                                    {"DESCRICAO", QStringLiteral("ALÇADA %1").arg(seq)},
                                    {"VALOR_LIMITE", value},
                                    {"IMPRIME", num(prints)}});
    // COMPRADOR holds one limit in each company, 1, 3 and 4, and APROVADOR the higher one of
    // company 1. In company 1 a value between 50000 and 1000000 is thus above the buyer's limit
    // and within the approver's.
    insert("TAURA_MAT.USUARIO_ALCADA", {{"SEQUENCIAL_ALCADA", num(1)}, {"CODIGO_USUARIO", "COMPRADOR"}, {"PRIORIDADE", num(1)}});
    insert("TAURA_MAT.USUARIO_ALCADA", {{"SEQUENCIAL_ALCADA", num(2)}, {"CODIGO_USUARIO", "APROVADOR"}, {"PRIORIDADE", num(1)}});
    insert("TAURA_MAT.USUARIO_ALCADA", {{"SEQUENCIAL_ALCADA", num(3)}, {"CODIGO_USUARIO", "COMPRADOR"}, {"PRIORIDADE", num(1)}});
    insert("TAURA_MAT.USUARIO_ALCADA", {{"SEQUENCIAL_ALCADA", num(4)}, {"CODIGO_USUARIO", "COMPRADOR"}, {"PRIORIDADE", num(1)}});
    // Applies to family 3, group 2 in company 1. Its 5000 lie far below the general limits, so an
    // order for these materials can exceed it while the buyer's own limit would still suffice.
    insert("TAURA_MAT.ALCADA_ESPECIAL", {{"SEQUENCIAL_ALCADA_ESPECIAL", num(1)},
                                         {"CODIGO_EMPRESA", num(1)},
                                         {"CODIGO_FAMILIA", num(3)},
                                         {"CODIGO_GRUPO", num(2)},
                                         {"VALOR_LIMITE", 5000.0},
                                         {"IMPRIME_CONDICOES", num(1)}});
    insert("TAURA_MAT.USUARIO_ALCADA_ESPECIAL", {{"SEQUENCIAL_ALCADA_ESPECIAL", num(1)}, {"CODIGO_USUARIO", "APROVADOR"}});
    const char* conditions[] = {"A MERCADORIA SERÁ CONFERIDA NO RECEBIMENTO; DIVERGÊNCIAS SERÃO DEVOLVIDAS.",
                                "A NOTA FISCAL DEVE CITAR O NÚMERO DESTA ORDEM DE COMPRA.",
                                "PRODUTOS QUÍMICOS DEVEM ACOMPANHAR FICHA DE SEGURANÇA (FISPQ).",
                                "ENTREGAS SOMENTE DE SEGUNDA A SEXTA, DAS 7H ÀS 16H."};
    // The numbering starts again in each company, so a condition is found by company and number
    // together. Company 3 gets none, which leaves a company without purchase conditions.
    for (int company = 1; company <= 2; ++company)
        for (int i = 0; i < int(std::size(conditions)); ++i)
            insert("TAURA_MAT.CONDICOES_COMPRA", {{"CODIGO_EMPRESA", num(company)},
                                                  {"CODIGO_CONDICAO", num(i + 1)},
                                                  {"DESCRICAO", QString::fromUtf8(conditions[i])}});

    // The purchase order workflow (base table 2) and its approval rules.
    insert("TAURA_GER.WORKFLOW", {{"ID_WORKFLOW", num(1)}, {"DESCRICAO", "APROVAÇÃO DE ORDEM DE COMPRA"}, {"ID_TABELA_BASE", num(2)}});
    // Base table 1 ties this workflow to purchase requests; the one for orders uses 2. The number,
    // not the description, tells them apart.
    insert("TAURA_GER.WORKFLOW", {{"ID_WORKFLOW", num(2)}, {"DESCRICAO", "APROVAÇÃO DE SOLICITAÇÃO DE COMPRA"}, {"ID_TABELA_BASE", num(1)}});
    // The order workflow names APROVADOR, COMPRADOR2 and, with ATIVO 0, CONSULTA; the request
    // workflow names COMPRADOR. The inactive item is there to show that a row alone does not make
    // a user take part.
    insert("TAURA_GER.WORKFLOW_ITEM", {{"ID_WORKFLOW_ITEM", num(1)}, {"ID_WORKFLOW", num(1)}, {"USERNAME", "APROVADOR"}, {"OPERACAO", "A"}});
    insert("TAURA_GER.WORKFLOW_ITEM", {{"ID_WORKFLOW_ITEM", num(2)}, {"ID_WORKFLOW", num(1)}, {"USERNAME", "COMPRADOR2"}, {"OPERACAO", "C"}});
    insert("TAURA_GER.WORKFLOW_ITEM", {{"ID_WORKFLOW_ITEM", num(3)}, {"ID_WORKFLOW", num(1)}, {"USERNAME", "CONSULTA"}, {"OPERACAO", "A"}, {"ATIVO", num(0)}});
    insert("TAURA_GER.WORKFLOW_ITEM", {{"ID_WORKFLOW_ITEM", num(4)}, {"ID_WORKFLOW", num(2)}, {"USERNAME", "COMPRADOR"}, {"OPERACAO", "A"}});
    // Runs on over the companies: 12 groups have a rule, so the keys go from 1 to 36.
    int rule = 0;
    for (int company = 1; company <= 3; ++company) {
        // The rule set takes the company's number as its key, which the group and cost object
        // rules below use as their parent.
        insert("TAURA_GER.ALCADA_WF", {{"ID_ALCADA_WF", num(company)},
                                       {"CODIGO_EMPRESA", num(company)},
                                       {"DESCRICAO", QStringLiteral("REGRAS DE ALÇADA DA EMPRESA %1").arg(company)}});
        for (const GroupSpec& g : groupSpecs()) {
            if (g.family == 6)
                continue;  // services have no group rule
            // Families 1 to 3 share one rule; packaging and raw materials have their own.
            const double value = g.family <= 3 ? 10000.0 : g.family == 4 ? 50000.0 : 100000.0;
            // Group 11 gets 10000 with a first level alone, group 41 gets 50000 and group 51 gets
            // 100000, the last two with both levels.
            insert("TAURA_GER.ALCADA_WF_GRUPO", {{"ID_ALCADA_WF_GRUPO", num(++rule)},
                                                 {"ID_ALCADA_WF", num(company)},
                                                 {"CODIGO_FAMILIA", num(g.family)},
                                                 {"CODIGO_GRUPO", num(g.group)},
                                                 {"ALCADA_VALOR", value},
                                                 {"NIVEL_1", num(1)},
                                                 {"NIVEL_2", g.family <= 3 ? none() : num(1)}});
        }
        // Keys are company * 100 plus a number that starts again in each company: 201 to 209 for
        // company 2. More than 99 rules in a company would run into the next one's keys.
        int costRule = 0;
        for (int object = 101; object <= 110; ++object) {
            if (object == 110)
                continue;  // the expansion project has no rule
            // Objects 101 to 105 are limited to 20000, and 106 to 109 to 80000. The skipped object
            // 110 is still allowed for several accounts, so orders can be charged to an object
            // without a rule.
            insert("TAURA_GER.ALCADA_WF_CUSTO", {{"ID_ALCADA_WF_CUSTO", num(company * 100 + ++costRule)},
                                                 {"ID_ALCADA_WF", num(company)},
                                                 {"CODIGO_OBJETO_CUSTO", num(object)},
                                                 {"ALCADA_VALOR", object <= 105 ? 20000.0 : 80000.0},
                                                 {"NIVEL_1", num(1)}});
        }
    }

    // Notifications: process 2 sends purchase orders from its default sender.
    insert("TAURA.PROCESSO_NOTIFICACAO", {{"ID_PROCESSO_NOTIFICACAO", num(1)}, {"DESCRICAO", "ENVIO DE COTAÇÃO"}, {"REMETENTE_DEFAULT", "cotacoes@taura.com.br"}});
    // The id 2 is repeated by the order text below, which is tied to this process through it.
    insert("TAURA.PROCESSO_NOTIFICACAO", {{"ID_PROCESSO_NOTIFICACAO", num(2)}, {"DESCRICAO", "ENVIO DE ORDEM DE COMPRA"}, {"REMETENTE_DEFAULT", "compras@taura.com.br"}});
    // The names in angle brackets are stored as they stand, to be filled in when a message is
    // made. The parameters of companies 1 and 2 refer to this text by its id 1.
    insert("TAURA.AUTO_TEXTO", {{"ID_AUTO_TEXTO", num(1)},
                                {"DESCRICAO", "ORDEM DE COMPRA AO FORNECEDOR"},
                                {"ID_PROCESSO_NOTIFICACAO", num(2)},
                                {"ASSUNTO", "Ordem de Compra <NUMERO_ORDEM_COMPRA> - <RAZAO_SOCIAL_EMPRESA>"},
                                {"MENSAGEM", QStringLiteral(
                                     "Prezado(a) <NOME_VENDEDOR>,\n\n"
                                     "Segue em anexo a Ordem de Compra <NUMERO_ORDEM_COMPRA> da empresa "
                                     "<RAZAO_SOCIAL_EMPRESA> para <RAZAO_SOCIAL_FORNECEDOR>.\n"
                                     "Anexos: <LISTA_ANEXO>\n\n"
                                     "Atenciosamente,\n<NOME_COMPRADOR>\n<E_MAIL_COMPRADOR>\n"
                                     "<ENDERECO_EMPRESA> - Fone <FONE_EMPRESA>\n")}});
    insert("TAURA.AUTO_TEXTO", {{"ID_AUTO_TEXTO", num(2)},
                                {"DESCRICAO", "COTAÇÃO WEB"},
                                {"ID_PROCESSO_NOTIFICACAO", num(1)},
                                {"ASSUNTO", "Cotação - <RAZAO_SOCIAL_EMPRESA>"},
                                {"MENSAGEM", "Acesse <LINK_COTACAO> para responder à cotação."}});
    // Texts 2 and 3 both belong to process 1, so a process does not identify a text; the
    // parameters name each text by its own id.
    insert("TAURA.AUTO_TEXTO", {{"ID_AUTO_TEXTO", num(3)},
                                {"DESCRICAO", "PROCESSO DE COMPRA"},
                                {"ID_PROCESSO_NOTIFICACAO", num(1)},
                                {"ASSUNTO", "Processo de compra"},
                                {"MENSAGEM", "Processo de compra em andamento."}});

    // Materials parameters: the head office uses every check; the branch none; the Paraguayan
    // company has no order e-mail text.
    for (int company = 1; company <= 3; ++company) {
        const bool head = company == 1;
        // Each company shows another setup. Company 1 has method E and terms printed as D, company
        // 2 has method A, P and no limit on attachments, and company 3 has no method and no order
        // text. Columns without a value are written as such, so the code that reads them must cope
        // with missing parameters.
        insert("TAURA_MAT.PARAMETRO_MATERIAIS",
               {{"ID_PARAMETRO_MATERIAIS", num(company)},
                {"CODIGO_EMPRESA", num(company)},
                {"UTILIZA_PROCESSO_WEB", num(head ? 1 : 0)},
                {"URL_PROCESSO_WEB", head ? Variant("https://compras.taura.com.br") : none()},
                {"LINK_COTACAO_WEB", head ? Variant("https://compras.taura.com.br/cotacao") : none()},
                {"UTILIZA_NORMATIVA_BRC", num(head ? 1 : 0)},
                {"ATIVA_VALIDACAO_PAGAMENTO_OC", num(head ? 1 : 0)},
                {"ATIVAR_ALCADAS_COMPRAS", num(head ? 1 : 0)},
                {"ID_AUTO_TEXTO_ORDEM_COMPRA", company == 3 ? none() : num(1)},
                {"ID_AUTO_TEXTO_COTACAO", num(2)},
                {"ID_AUTO_TEXTO_PROCESSO", num(3)},
                {"TAMANHO_MAXIMO_ANEXO", company == 2 ? none() : num(5)},
                {"IMPRIME_PRAZO_PGTO_OC", company == 2 ? "P" : "D"},
                {"FORMATO_CONDICAO_PAGAMENTO", num(company == 3 ? 1 : 0)},
                {"METODO_CALC_PRAZO_ENTREGA_OC", company == 1 ? Variant("E") : company == 2 ? Variant("A") : none()}});
        // The divergence console follows the same switch: on for the head office, off for the
        // other two.
        insert("TAURA_MAT.NOTA_ENTRADA_PARAMETROS", {{"CODIGO_EMPRESA", num(company)},
                                                     {"UTILIZA_CONSOLE_DIVERGENCIA", num(head ? 1 : 0)}});
    }
    const char* divergences[] = {"QUANTIDADE RECEBIDA DIFERENTE DA PEDIDA", "PREÇO DA NOTA DIFERENTE DO PEDIDO",
                                 "PRODUTO AVARIADO NO RECEBIMENTO"};
    for (int i = 0; i < 3; ++i)
        insert("TAURA_MAT.NOTA_ENTRADA_DIVERGENCIA", {{"ID_NOTA_ENTRADA_DIVERGENCIA", num(i + 1)}, {"DESCRICAO", QString::fromUtf8(divergences[i])}});
    const char* occurrences[] = {"ACEITAR COM DESCONTO", "DEVOLVER AO FORNECEDOR", "AGUARDAR COMPLEMENTO"};
    // The three occurrences cover three cases: the first asks for a justification, the second for
    // an approval and has operation D, and the third for neither.
    for (int i = 0; i < 3; ++i)
        insert("TAURA_MAT.OCORRENCIAS_COMPRAS", {{"ID_OCORRENCIAS_COMPRAS", num(i + 1)},
                                                 {"DESCRICAO", QString::fromUtf8(occurrences[i])},
                                                 {"NECESSITA_JUSTIFICATIVA", num(i == 0 ? 1 : 0)},
                                                 {"NECESSITA_APROVACAO", num(i == 1 ? 1 : 0)},
                                                 {"OPERACAO", i == 1 ? "D" : "A"}});
    // By now the catalogue is complete, but its rows become visible to other connections only when
    // the caller commits.
    return cat;
}

}  // namespace erp::erpdb::schema
