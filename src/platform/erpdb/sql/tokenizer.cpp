/*
 * Cuts SQL text into tokens in one left-to-right pass. Blanks and comments are dropped, and each
 * token carries its offset, line and column. Unquoted names are upper-cased and, when short and
 * ASCII, looked up in a per-thread pool whose characters lie in blocks shared by the whole process
 * under a lock, so tokens can outlive the thread that made them. Symbols refer to static
 * constants, while literals, numbers and binds own their text. Malformed input throws an
 * EngineError at the start of the offending token; otherwise the result ends with a token that
 * marks the end position.
 */
#include "token.h"

#include "platform/erpdb/engine_error.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace erp::erpdb::sql {
namespace {

// Words that end an expression or a FROM item, so they are never taken as an alias.
bool isReservedWord(QStringView word)
{
    // The comparison is exact, so the word must already be upper-case. The search is linear, which
    // is affordable because the pool keeps the answer beside each name; only names outside the
    // pool ask again for each token.
    static constexpr std::u16string_view kWords[] = {
        u"FROM",   u"WHERE", u"GROUP",  u"ORDER",  u"UNION", u"MINUS",  u"INTERSECT", u"HAVING",
        u"CONNECT", u"START", u"INTO",  u"ON",     u"JOIN",  u"LEFT",   u"RIGHT",     u"FULL",
        u"INNER",  u"CROSS", u"AND",    u"OR",     u"NOT",   u"THEN",   u"ELSE",      u"END",
        u"WHEN",   u"AS",    u"USING",  u"FOR",    u"SET",   u"VALUES", u"RETURNING", u"LOOP",
        u"SELECT", u"IS",    u"IN",     u"LIKE",   u"BETWEEN", u"WITH", u"OUTER",     u"NATURAL",
        u"ASC",    u"DESC",  u"NULLS",  u"BY",     u"DISTINCT", u"ALL", u"EXISTS",    u"CASE",
        u"PRIOR",  u"OVER",  u"WITHIN", u"KEEP",   u"FETCH", u"OFFSET", u"ELSIF",     u"BEGIN",
        u"DECLARE", u"EXCEPTION", u"IF", u"WHILE", u"NULL"};
    const std::u16string_view w(word.utf16(), std::size_t(word.size()));
    return std::find(std::begin(kWords), std::end(kWords), w) != std::end(kWords);
}

// Where the pooled names keep their characters: blocks that live as long as the process, since
// a name may be held by a statement cached on another thread long after its pool's thread ended.
const char16_t* keepCharacters(const char16_t* text, std::size_t length)
{
    // These statics are shared by all threads, and the lock also covers the copy below, so two
    // threads never write the same stretch of a block.
    static std::mutex mutex;
    static std::vector<std::unique_ptr<char16_t[]>> blocks;
    static std::size_t lastSize = 0;
    static std::size_t lastUsed = 0;
    constexpr std::size_t kBlock = 16384;
    const std::lock_guard lock(mutex);
    // A name is never split: if the tail of the last block is too short it is given up. With 16380
    // characters used, a name of 10 starts a new block at position 0. The very first call has 0 -
    // 0 < length and so allocates before blocks.back() is used; this needs a length of at least 1,
    // which a name has.
    if (lastSize - lastUsed < length) {
        lastSize = std::max(kBlock, length);
        lastUsed = 0;
        // Growing the vector moves only the owning pointers, not the arrays, so addresses handed
        // out earlier stay valid.
        blocks.push_back(std::make_unique<char16_t[]>(lastSize));
    }
    char16_t* kept = blocks.back().get() + lastUsed;
    std::copy(text, text + length, kept);
    lastUsed += length;
    return kept;
}

// A pooled name, and whether it is a reserved word.
struct PooledName {
    // A null name marks a free slot in the pool's table.
    QString name;
    bool reserved = false;
};

// FNV-1a over a name's characters, taken one by one as the name is read.
struct NameHash {
    // The hash is taken over upper-cased UTF-16 units, so emp and EMP give the same value.
    std::uint32_t value = 2166136261u;
    void add(char16_t c) { value = (value ^ c) * 16777619u; }
};

// Statements repeat the same names (keywords, schemas, tables, columns, aliases): each distinct
// upper-case spelling is kept once per thread and every token that has it refers to the kept
// characters, so a name token allocates nothing and its copies count no references. An
// open-addressing table with a power-of-two size: a lookup is a hash of the few characters and,
// mostly, one comparison. Past kMaxNames distinct names a thread's new names are plain texts.
class NamePool {
public:
    // text: the upper-case name; hash: its NameHash.
    PooledName intern(const char16_t* text, qsizetype length, std::uint32_t hash)
    {
        // The table is kept at most half full, so each probe meets a free slot and the loop below
        // ends. An empty table grows at once to 1024 slots; the 513th name (2 * 513 = 1026 > 1024)
        // doubles it to 2048.
        if (2 * (used_ + 1) > slots_.size()) {
            if (used_ >= kMaxNames) {
                const QStringView word(text, length);
                return {word.toString(), isReservedWord(word)};
            }
            grow();
        }
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            // Names are never removed, so reaching a free slot proves that the name is not in the
            // table.
            if (slot.name.name.isNull()) {
                slot.hash = hash;
                // The text lies in the caller's stack buffer, so it has to be copied before the
                // pool can refer to it.
                const char16_t* kept = keepCharacters(text, std::size_t(length));
                slot.name.name = QString::fromRawData(reinterpret_cast<const QChar*>(kept), length);
                slot.name.reserved = isReservedWord(QStringView(kept, length));
                ++used_;
                return slot.name;
            }
            // Hash and length reject nearly all other names before the characters are compared.
            if (slot.hash == hash && slot.name.name.size() == length
                && std::equal(text, text + length, reinterpret_cast<const char16_t*>(slot.name.name.constData())))
                return slot.name;
        }
    }

private:
    struct Slot {
        std::uint32_t hash = 0;
        PooledName name;
    };
    static constexpr std::size_t kMaxNames = 65536;

    void grow()
    {
        // The old slots are taken out first, so that resize makes a table of nothing but free
        // slots.
        std::vector<Slot> old = std::exchange(slots_, {});
        slots_.resize(old.empty() ? 1024 : old.size() * 2);
        const std::size_t mask = slots_.size() - 1;
        for (Slot& s : old) {
            if (s.name.name.isNull())
                continue;
            // A slot's place depends on the mask, so each name is probed anew from its stored
            // hash. No comparison is needed, since the old names are already distinct.
            std::size_t i = s.hash & mask;
            while (!slots_[i].name.name.isNull())
                i = (i + 1) & mask;
            slots_[i] = std::move(s);
        }
    }

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};

NamePool& namePool()
{
    // One pool per thread makes lookups lock-free; only storing a new name takes the lock in
    // keepCharacters.
    thread_local NamePool pool;
    return pool;
}

// Texts over the pieces of a constant, each `width` characters long.
template <std::size_t N>
std::vector<QString> rawTexts(const char16_t (&characters)[N], qsizetype width)
{
    std::vector<QString> texts;
    // N counts the closing null, and the strict comparison leaves it out: 16 characters in pairs
    // give N = 17, so k runs from 0 to 14 and yields 8 texts. The texts do not own their
    // characters, so the array must outlive them.
    for (std::size_t k = 0; k + std::size_t(width) < N; k += std::size_t(width))
        texts.push_back(QString::fromRawData(reinterpret_cast<const QChar*>(characters + k), width));
    return texts;
}

bool isIdentStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isIdentPart(QChar c)
{
    // Digits, $ and # may continue a name but not start it.
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$')
           || c == QLatin1Char('#');
}

class Cutter {
public:
    // Only a reference is kept, so the text must outlive the Cutter.
    explicit Cutter(const QString& text) : s_(text) {}

    std::vector<Token> run()
    {
        std::vector<Token> out;
        out.reserve(size_t(s_.size() / 4 + 4));
        for (;;) {
            skipBlanks();
            Token t;
            t.offset = i_;
            t.line = line_;
            t.column = i_ - lineStart_ + 1;
            if (i_ >= s_.size()) {
                out.push_back(t);
                return out;
            }
            cut(t);
            out.push_back(std::move(t));
        }
    }

private:
    // Past the end this gives a null character, which matches none of the tests, so looking ahead
    // needs no bounds check.
    QChar at(int k) const { return k < s_.size() ? s_[k] : QChar(); }

    // Everything that may hold a line break must be passed through here, or the lines and columns
    // of later tokens would be wrong. Requires i_ to be inside the text.
    void advance()
    {
        if (s_[i_] == QLatin1Char('\n')) {
            ++line_;
            lineStart_ = i_ + 1;
        }
        ++i_;
    }

    [[noreturn]] void fail(const Token& t, const char* code, const char* text) const
    {
        throw EngineError(QLatin1String(code), QLatin1String(text), t.line, t.column);
    }

    void skipBlanks()
    {
        while (i_ < s_.size()) {
            const QChar c = s_[i_];
            if (c.isSpace()) {
                advance();
            } else if (c == QLatin1Char('-') && at(i_ + 1) == QLatin1Char('-')) {
                while (i_ < s_.size() && s_[i_] != QLatin1Char('\n')) advance();
            } else if (c == QLatin1Char('/') && at(i_ + 1) == QLatin1Char('*')) {
                // Remembers where the comment opens, so that an unclosed one is reported there and
                // not at the end of the text.
                Token t;
                t.line = line_;
                t.column = i_ - lineStart_ + 1;
                advance();
                advance();
                while (i_ < s_.size() && !(s_[i_] == QLatin1Char('*') && at(i_ + 1) == QLatin1Char('/')))
                    advance();
                if (i_ >= s_.size()) fail(t, "ORA-01742", "comment not terminated properly");
                advance();
                advance();
            } else {
                return;
            }
        }
    }

    // Expects i_ on the first character of a token and leaves it just past the last. The order of
    // the tests matters: .5 must be tried as a number and :x as a bind before the symbols, and
    // two-character symbols before single ones.
    void cut(Token& t)
    {
        const QChar c = s_[i_];
        if (isIdentStart(c)) {
            // One pass over an ASCII name reads, upper-cases and hashes it, with no Unicode
            // tables; other names take the general way.
            const int start = i_;
            const QChar* text = s_.constData();
            const int n = int(s_.size());
            char16_t upper[128];
            NameHash hash;
            bool ascii = true;
            int k = i_;
            for (; k < n; ++k) {  // identifiers hold no line breaks
                if (!isIdentPart(text[k])) break;
                const char16_t ch = text[k].unicode();
                if (ch >= 128) {
                    // The loop goes on to find the end of the name; buffer and hash are no longer
                    // used for it.
                    ascii = false;
                    continue;
                }
                const char16_t u = ch >= u'a' && ch <= u'z' ? char16_t(ch - 32) : ch;
                if (k - start < int(std::size(upper))) upper[k - start] = u;
                hash.add(u);
            }
            i_ = k;
            t.kind = TokenKind::Identifier;
            if (ascii && i_ - start <= int(std::size(upper))) {
                PooledName name = namePool().intern(upper, i_ - start, hash.value);
                t.text = std::move(name.name);
                t.reserved = name.reserved;
            } else {
                t.text = s_.mid(start, i_ - start).toUpper();
                t.reserved = isReservedWord(t.text);
            }
            return;
        }
        if (c.isDigit() || (c == QLatin1Char('.') && at(i_ + 1).isDigit())) {
            const int start = i_;
            while (i_ < s_.size() && s_[i_].isDigit()) advance();
            // A dot followed by another dot is left alone, so 1..10 gives the number 1, two dot
            // symbols and the number 10.
            if (at(i_) == QLatin1Char('.') && at(i_ + 1) != QLatin1Char('.')) {
                advance();
                while (i_ < s_.size() && s_[i_].isDigit()) advance();
            }
            // The exponent is taken only if a digit follows it, directly or after a sign. 1e5 is
            // one number, while 1e is the number 1 followed by the name E.
            if ((at(i_) == QLatin1Char('e') || at(i_) == QLatin1Char('E'))
                && (at(i_ + 1).isDigit()
                    || ((at(i_ + 1) == QLatin1Char('+') || at(i_ + 1) == QLatin1Char('-'))
                        && at(i_ + 2).isDigit()))) {
                advance();
                advance();
                while (i_ < s_.size() && s_[i_].isDigit()) advance();
            }
            t.kind = TokenKind::Number;
            t.text = s_.mid(start, i_ - start);
            return;
        }
        if (c == QLatin1Char('\'')) {
            advance();
            // Most literals hold no doubled quote: taken whole from the text.
            const qsizetype close = s_.indexOf(QLatin1Char('\''), i_);
            // A quote right after the closing one means a doubled quote, as in 'it''s', and an
            // unclosed literal gives close = -1. Both go to the slower loop below, which starts
            // again just after the opening quote.
            if (close >= 0 && at(int(close) + 1) != QLatin1Char('\'')) {
                const int start = i_;
                while (i_ <= int(close)) advance();
                t.kind = TokenKind::String;
                t.text = s_.mid(start, int(close) - start);
                return;
            }
            QString value;
            for (;;) {
                if (i_ >= s_.size()) fail(t, "ORA-01756", "quoted string not properly terminated");
                if (s_[i_] == QLatin1Char('\'')) {
                    if (at(i_ + 1) == QLatin1Char('\'')) {
                        value += QLatin1Char('\'');
                        advance();
                        advance();
                        continue;
                    }
                    advance();
                    break;
                }
                value += s_[i_];
                advance();
            }
            t.kind = TokenKind::String;
            t.text = value;
            return;
        }
        if (c == QLatin1Char('"')) {
            advance();
            const int start = i_;
            while (i_ < s_.size() && s_[i_] != QLatin1Char('"')) advance();
            if (i_ >= s_.size()) fail(t, "ORA-01740", "missing double quote in identifier");
            // The text keeps its case and is not checked against the reserved words.
            t.kind = TokenKind::QuotedIdentifier;
            t.text = s_.mid(start, i_ - start);
            advance();
            if (t.text.isEmpty()) fail(t, "ORA-01741", "illegal zero-length identifier");
            return;
        }
        // Takes :name and :1 but leaves := to the symbols. The text is stored without the colon
        // and in upper case, so :id and :ID are the same bind.
        if (c == QLatin1Char(':') && (isIdentStart(at(i_ + 1)) || at(i_ + 1).isDigit())) {
            advance();
            const int start = i_;
            while (i_ < s_.size() && isIdentPart(s_[i_])) advance();
            t.kind = TokenKind::Bind;
            t.text = s_.mid(start, i_ - start).toUpper();
            return;
        }
        // Symbol texts refer to these constants: a symbol token allocates and counts nothing.
        static constexpr char16_t kTwo[] = u"||<>!=^=<=>=:==>";
        static constexpr char16_t kSingles[] = u"(),.;+-*/=<>%";
        static const std::vector<QString> twoTexts = rawTexts(kTwo, 2);
        static const std::vector<QString> singleTexts = rawTexts(kSingles, 1);
        for (std::size_t k = 0; k + 1 < std::size(kTwo); k += 2) {
            if (c == QChar(kTwo[k]) && at(i_ + 1) == QChar(kTwo[k + 1])) {
                advance();
                advance();
                t.kind = TokenKind::Symbol;
                // k steps through pairs, so != at k = 4 is text 2.
                t.text = twoTexts[k / 2];
                return;
            }
        }
        // The closing null is left out of the search, so a null character in the input is reported
        // as invalid and not taken for a symbol.
        const char16_t* which = std::char_traits<char16_t>::find(kSingles, std::size(kSingles) - 1, c.unicode());
        if (which) {
            advance();
            t.kind = TokenKind::Symbol;
            t.text = singleTexts[std::size_t(which - kSingles)];
            return;
        }
        fail(t, "ORA-00911", "invalid character");
    }

    const QString& s_;
    int i_ = 0;
    int line_ = 1;
    // Offset of the first character of the current line, from which columns are counted.
    int lineStart_ = 0;
};

}  // namespace

std::vector<Token> tokenize(const QString& text) { return Cutter(text).run(); }

}  // namespace erp::erpdb::sql
