#pragma once
// Tokens of the ERP's Oracle dialect, as the tokenizer cuts a statement text.

#include <QString>
#include <vector>

namespace erp::erpdb::sql {

enum class TokenKind {
    Identifier,        // unquoted, folded to upper case
    QuotedIdentifier,  // "Código": kept as written, quotes removed
    String,            // 'text' with '' undoubled
    Number,            // 12, 1.5, .5, 1e3
    Bind,              // :NAME or :1; text is the upper-cased name without the colon
    Symbol,            // ( ) , . ; + - * / || = <> != ^= < > <= >= := => %
    End,
};

struct Token {
    TokenKind kind = TokenKind::End;
    QString text;
    int offset = 0;  // in UTF-16 code units from the start of the statement
    int line = 1;
    int column = 1;
    // An identifier that ends an expression or a FROM item, so it is never taken as an alias.
    bool reserved = false;

    // The parser asks this for every keyword it might meet: the kind and the first character
    // turn most away at once, and the rest is compared in place, with no length count or
    // conversion of t.
    bool is(TokenKind k, const char* t) const
    {
        if (kind != k || text.isEmpty() || text.front().unicode() != char16_t(static_cast<unsigned char>(t[0])))
            return false;
        return restIs(t);
    }
    bool restIs(const char* t) const
    {
        const QChar* p = text.constData();
        const qsizetype n = text.size();
        for (qsizetype i = 1; i < n; ++i)
            if (t[i] == '\0' || p[i].unicode() != char16_t(static_cast<unsigned char>(t[i])))
                return false;
        return t[n] == '\0';
    }
    bool isSymbol(const char* t) const { return is(TokenKind::Symbol, t); }
    bool isWord(const char* t) const { return is(TokenKind::Identifier, t); }
};

// Cuts text into tokens, skipping blanks and comments; the list always ends with an End token.
// Raises EngineError (ORA-01756, ORA-00911) with the position for an unterminated quote or a
// character that belongs to no token.
std::vector<Token> tokenize(const QString& text);

}  // namespace erp::erpdb::sql
