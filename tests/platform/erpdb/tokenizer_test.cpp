// Cutting statements into tokens: names folded to upper case whatever their length or alphabet,
// reserved words told apart from aliases, text literals with and without doubled quotes,
// symbols, and the refusals with their codes.

#include "platform/erpdb/engine_error.h"
#include "platform/erpdb/sql/token.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace erp::erpdb::sql {
namespace {

// Checks how SQL text is cut into tokens: the kind, the text after folding or unquoting, and
// whether a word is reserved. The cut helper runs the tokenizer and keeps these three values per
// token. One suite feeds it single tokens of each kind; the other tests check a full statement, a
// large number of distinct names, and the error codes for text that can't be cut.
struct Cut {
    TokenKind kind;
    QString text;
    bool reserved;
};

std::vector<Cut> cut(const QString& sql)
{
    std::vector<Cut> out;
    for (const Token& t : tokenize(sql))
        if (t.kind != TokenKind::End)
            out.push_back({t.kind, t.text, t.reserved});
    return out;
}

struct OneToken {
    const char* name;
    QString sql;
    TokenKind kind;
    QString text;
    bool reserved;
};

class OneTokenTest : public ::testing::TestWithParam<OneToken> {};

TEST_P(OneTokenTest, CutsAsOracleReadsIt)
{
    const OneToken& c = GetParam();
    const auto tokens = cut(c.sql);
    // Stops on a wrong count, since an empty result would make the reads of tokens[0] invalid. It
    // also catches input cut into pieces, such as != read as two symbols.
    ASSERT_EQ(tokens.size(), 1u) << c.sql.toStdString();
    EXPECT_EQ(tokens[0].kind, c.kind);
    EXPECT_EQ(tokens[0].text, c.text);
    EXPECT_EQ(tokens[0].reserved, c.reserved);
}

// 203 characters with the ending, long enough to outgrow a small fixed buffer; the digit and the
// underscore show that the end is still read correctly.
const QString kLongName = QString(200, QLatin1Char('a')) + QStringLiteral("_b1");

// Unquoted names fold to upper case, accents included, while quoted ones keep their case and are
// never reserved, so "FROM" in quotes is a plain name. A word is reserved just when it matches
// whole: FROMAGE isn't. Texts lose their outer quotes and each doubled quote becomes one, so 'x'''
// gives x'. A bind drops its colon and folds, and a number keeps its spelling.
INSTANTIATE_TEST_SUITE_P(
    Tokens, OneTokenTest,
    ::testing::Values(
        OneToken{"MixedCaseName", QStringLiteral("Valor_Total"), TokenKind::Identifier, QStringLiteral("VALOR_TOTAL"), false},
        OneToken{"NameWithDollarAndHash", QStringLiteral("sq$x#1"), TokenKind::Identifier, QStringLiteral("SQ$X#1"), false},
        OneToken{"NameLongerThanAnyBuffer", kLongName, TokenKind::Identifier, kLongName.toUpper(), false},
        OneToken{"AccentedName", QStringLiteral("descrição"), TokenKind::Identifier, QStringLiteral("DESCRIÇÃO"), false},
        OneToken{"ReservedWord", QStringLiteral("where"), TokenKind::Identifier, QStringLiteral("WHERE"), true},
        OneToken{"ReservedWordInCapitals", QStringLiteral("NULL"), TokenKind::Identifier, QStringLiteral("NULL"), true},
        OneToken{"WordStartingAsReserved", QStringLiteral("FROMAGE"), TokenKind::Identifier, QStringLiteral("FROMAGE"), false},
        OneToken{"QuotedNameKeepsItsCase", QStringLiteral("\"Código\""), TokenKind::QuotedIdentifier, QStringLiteral("Código"), false},
        OneToken{"QuotedReservedWordIsAName", QStringLiteral("\"FROM\""), TokenKind::QuotedIdentifier, QStringLiteral("FROM"), false},
        OneToken{"Text", QStringLiteral("'Pendente'"), TokenKind::String, QStringLiteral("Pendente"), false},
        OneToken{"TextWithDoubledQuote", QStringLiteral("'d''água'"), TokenKind::String, QStringLiteral("d'água"), false},
        OneToken{"TextEndingInDoubledQuote", QStringLiteral("'x'''"), TokenKind::String, QStringLiteral("x'"), false},
        OneToken{"TextOverLines", QStringLiteral("'a\nb'"), TokenKind::String, QStringLiteral("a\nb"), false},
        OneToken{"Bind", QStringLiteral(":Codigo_Empresa"), TokenKind::Bind, QStringLiteral("CODIGO_EMPRESA"), false},
        OneToken{"Number", QStringLiteral("1.5e3"), TokenKind::Number, QStringLiteral("1.5e3"), false},
        OneToken{"Concatenation", QStringLiteral("||"), TokenKind::Symbol, QStringLiteral("||"), false},
        OneToken{"NotEqual", QStringLiteral("!="), TokenKind::Symbol, QStringLiteral("!="), false},
        OneToken{"Assignment", QStringLiteral(":="), TokenKind::Symbol, QStringLiteral(":="), false},
        OneToken{"Percent", QStringLiteral("%"), TokenKind::Symbol, QStringLiteral("%"), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TokenizerTest, NamesKeepTheirPlaceAmongOtherTokens)
{
    // Spaces yield no token, a dot is a symbol of its own, and names need no space before an
    // operator. The x stays in lower case because it is a text, while the names around it fold.
    const auto tokens = cut(QStringLiteral("SELECT ic.Valor||'x' total FROM taura_mat.item_compra ic"));
    QStringList texts;
    for (const Cut& t : tokens)
        texts << t.text;
    EXPECT_EQ(texts, (QStringList{QStringLiteral("SELECT"), QStringLiteral("IC"), QStringLiteral("."), QStringLiteral("VALOR"),
                                  QStringLiteral("||"), QStringLiteral("x"), QStringLiteral("TOTAL"), QStringLiteral("FROM"),
                                  QStringLiteral("TAURA_MAT"), QStringLiteral("."), QStringLiteral("ITEM_COMPRA"),
                                  QStringLiteral("IC")}));
}

// Names are shared between statements: many distinct ones, read again, still come back right.
TEST(TokenizerTest, ManyDistinctNamesReadTwiceComeBackRight)
{
    // The second round reads names that the first has already met, so a shared name handed out for
    // the wrong spelling would show up there. The fatal checks stop at the first wrong name
    // instead of reporting thousands.
    for (int round = 0; round < 2; ++round)
        for (int k = 0; k < 5000; ++k) {
            const auto tokens = cut(QStringLiteral("coluna_%1").arg(k));
            ASSERT_EQ(tokens.size(), 1u);
            ASSERT_EQ(tokens[0].text, QStringLiteral("COLUNA_%1").arg(k));
        }
}

// The tokenizer is called directly because the refusal comes from the cutting itself, before any
// table or column is looked up.
TEST(TokenizerTest, RefusalsCarryOraclesCodes)
{
    // In the second case the two quotes after the a are one quote inside the text, so the text is
    // still open at the end and gets the same code as the first. An empty quoted name has a code
    // of its own, different from an unclosed one.
    const struct {
        QString sql;
        const char* code;
    } cases[] = {
        {QStringLiteral("SELECT 'open"), "ORA-01756"},
        {QStringLiteral("SELECT 'a''"), "ORA-01756"},
        {QStringLiteral("SELECT \"open"), "ORA-01740"},
        {QStringLiteral("SELECT \"\""), "ORA-01741"},
        {QStringLiteral("SELECT /* open"), "ORA-01742"},
        {QStringLiteral("SELECT @"), "ORA-00911"},
    };
    for (const auto& c : cases) {
        try {
            tokenize(c.sql);
            // Not fatal, so the remaining cases still run, and the statement in the message tells
            // which one was accepted.
            ADD_FAILURE() << "accepted: " << c.sql.toStdString();
        } catch (const EngineError& e) {
            EXPECT_EQ(e.code(), QLatin1String(c.code)) << c.sql.toStdString();
        }
    }
}

}  // namespace
}  // namespace erp::erpdb::sql
