/*
 * Turns the text of one Oracle statement or PL/SQL block into a syntax tree by recursive descent.
 * The text is cut into tokens once, and the rules then walk that list through peek and next,
 * sharing one cursor and a pointer to the token consumed last. The first word picks the
 * statement's rule, which calls further rules for queries, types and blocks and reaches
 * expressions through one chain of precedence levels. Syntax that no rule accepts throws an
 * EngineError with an Oracle code and the position at the cursor, so a caller gets a whole tree or
 * none. Two small helpers classify raw text by its first word without parsing it.
 */
#include "parser.h"

#include "platform/erpdb/engine_error.h"
#include "token.h"


namespace erp::erpdb::sql {
namespace {

// A parser serves one text, once. The cursor moves forward and is never set back, so wherever two
// forms begin alike the rule must look ahead with peek before it consumes anything.
class Parser {
public:
    // The text is kept by reference, because headings, token extents and role passwords are read
    // from the source again later. It must stay alive and unchanged as long as the parser does.
    explicit Parser(const QString& text) : text_(text), toks_(tokenize(text)) {}

    // Parses the whole text as one statement: a single trailing semicolon is allowed, and whatever
    // follows it is an error.
    Statement statement()
    {
        Statement st;
        const Token& t = peek();
        if (t.isWord("SELECT") || t.isWord("WITH") || t.isSymbol("(")) {
            st.body = query();
        } else if (t.isWord("INSERT")) {
            st.body = insert();
        } else if (t.isWord("UPDATE")) {
            st.body = update();
        } else if (t.isWord("DELETE")) {
            st.body = deleteStmt();
        } else if (t.isWord("CREATE")) {
            st.body = create();
        } else if (t.isWord("GRANT")) {
            st.body = grant();
        } else if (t.isWord("DROP")) {
            st.body = drop();
        } else if (t.isWord("SET")) {
            st.body = setRole();
        } else if (t.isWord("COMMIT") || t.isWord("ROLLBACK")) {
            next();
            if (peek().isWord("WORK")) next();
            // t still refers to the COMMIT or ROLLBACK token although the cursor has moved on,
            // since the token list does not change while parsing.
            st.body = TransactionStmt{t.text == QLatin1String("COMMIT")};
        } else if (t.isWord("BEGIN") || t.isWord("DECLARE")) {
            // block() consumes the semicolon after its END itself, so this path returns early and
            // skips the optional one below. A slash after the block, as scripts write it, is
            // accepted here.
            st.body = block();
            if (peek().isSymbol("/")) next();
            expectEnd();
            return st;
        } else {
            fail("ORA-00900", "invalid SQL statement");
        }
        if (peek().isSymbol(";")) next();
        expectEnd();
        return st;
    }

private:
    // --- token access -------------------------------------------------------------------
    const Token& peek(int ahead = 0) const
    {
        // Looking past the end yields the last token again, so rules may peek several tokens ahead
        // without checking how many are left.
        const size_t k = std::min(i_ + ahead, toks_.size() - 1);
        return toks_[k];
    }
    const Token& next()
    {
        // The cursor stops on the last token instead of running off the list. last_ remembers what
        // was consumed, which endOfLast needs to find where a node's text ends.
        const Token& t = toks_[i_];
        if (i_ + 1 < toks_.size()) ++i_;
        last_ = &t;
        return t;
    }
    bool acceptWord(const char* w)
    {
        if (peek().isWord(w)) {
            next();
            return true;
        }
        return false;
    }
    bool acceptSymbol(const char* s)
    {
        if (peek().isSymbol(s)) {
            next();
            return true;
        }
        return false;
    }
    // The position reported is that of the token at the cursor, so a rule that wants to point at
    // an unwanted token has to fail before consuming it.
    [[noreturn]] void fail(const char* code, const char* text) const
    {
        const Token& t = peek();
        throw EngineError(QLatin1String(code), QLatin1String(text), t.line, t.column);
    }
    void expectWord(const char* w, const char* code = "ORA-00905", const char* text = "missing keyword")
    {
        if (!acceptWord(w)) fail(code, text);
    }
    // The missing symbol selects Oracle's code: a closing parenthesis gives ORA-00907, an opening
    // one ORA-00906, a comma ORA-00917, and other symbols the general ORA-00933.
    void expectSymbol(const char* s)
    {
        if (acceptSymbol(s)) return;
        if (QLatin1String(s) == QLatin1String(")")) fail("ORA-00907", "missing right parenthesis");
        if (QLatin1String(s) == QLatin1String("(")) fail("ORA-00906", "missing left parenthesis");
        if (QLatin1String(s) == QLatin1String(",")) fail("ORA-00917", "missing comma");
        fail("ORA-00933", "SQL command not properly ended");
    }
    void expectEnd()
    {
        if (peek().kind != TokenKind::End) fail("ORA-00933", "SQL command not properly ended");
    }
    Pos pos() const
    {
        const Token& t = peek();
        return Pos{t.offset, t.line, t.column};
    }
    // Gives the source offset just behind the token consumed last, or 0 before the first one.
    // Blanks and comments after that token are not counted.
    int endOfLast() const
    {
        if (!last_) return 0;
        // A token's length in the source: recompute from the next token's offset is not
        // possible across blanks, so scan the source for the token's extent.
        return last_->offset + sourceLength(*last_);
    }
    // A token's text may be shorter than its spelling in the source, so the length is worked out
    // by kind. It is used for the end offsets of expressions and for column headings.
    int sourceLength(const Token& t) const
    {
        switch (t.kind) {
        case TokenKind::String: {
            // The scan starts behind the opening quote and steps over doubled quotes as a pair.
            // For 'it''s' it passes the pair at 3 and 4, meets the closing quote at 6 and returns
            // 7.
            int k = t.offset + 1;
            while (k < text_.size()) {
                if (text_[k] == QLatin1Char('\'')) {
                    if (k + 1 < text_.size() && text_[k + 1] == QLatin1Char('\'')) {
                        k += 2;
                        continue;
                    }
                    return k + 1 - t.offset;
                }
                ++k;
            }
            return k - t.offset;
        }
        // The text leaves out the two double quotes, so "Ab" has length 2 + 2 = 4. A bind name
        // likewise leaves out its leading colon, hence the 1 added below.
        case TokenKind::QuotedIdentifier: return int(t.text.size()) + 2;
        case TokenKind::Bind: return int(t.text.size()) + 1;
        default: return int(t.text.size());
        }
    }

    bool isIdentifier(const Token& t) const
    {
        return t.kind == TokenKind::Identifier || t.kind == TokenKind::QuotedIdentifier;
    }
    // Takes the next name, quoted or not, and fails with the code the caller chose. Reserved words
    // pass as well, because only the token's kind is tested here.
    QString identifier(const char* code = "ORA-00904", const char* text = "invalid identifier")
    {
        const Token& t = peek();
        if (!isIdentifier(t)) fail(code, text);
        next();
        return t.text;
    }
    QStringList dottedName()
    {
        QStringList parts;
        parts.reserve(2);  // most names are a column or an alias and a column
        parts.append(identifier());
        // The dot is consumed only together with a name behind it. Otherwise it stays at the
        // cursor for the caller to accept or refuse.
        while (peek().isSymbol(".") && isIdentifier(peek(1))) {
            next();
            parts << next().text;
        }
        return parts;
    }
    // An unquoted reserved word is not an alias. This is what stops the word that opens the next
    // clause from being swallowed, so a new clause keyword has to be marked reserved if it can
    // stand where an alias may.
    bool aliasFollows() const
    {
        const Token& t = peek();
        if (t.kind == TokenKind::QuotedIdentifier) return true;
        return t.kind == TokenKind::Identifier && !t.reserved;
    }

    // --- queries ------------------------------------------------------------------------
    std::unique_ptr<Query> query()
    {
        auto q = std::make_unique<Query>();
        q->pos = pos();
        if (peek().isWord("WITH")) fail("ORA-00900", "WITH clause is not supported");
        // The operands are kept as a flat list in written order: setOps[k] stands between
        // selects[k] and selects[k + 1], so there is one SELECT more than there are operators.
        q->selects.push_back(selectCore(*q));
        for (;;) {
            if (acceptWord("UNION")) {
                q->setOps << (acceptWord("ALL") ? QStringLiteral("UNION ALL") : QStringLiteral("UNION"));
            } else if (acceptWord("MINUS")) {
                q->setOps << QStringLiteral("MINUS");
            } else if (acceptWord("INTERSECT")) {
                q->setOps << QStringLiteral("INTERSECT");
            } else {
                break;
            }
            q->selects.push_back(selectCore(*q));
        }
        // selectCore stops before ORDER, so the sort list belongs to the whole compound and not to
        // its last SELECT.
        if (acceptWord("ORDER")) {
            expectWord("BY");
            q->orderBy = orderList();
        }
        // Only the fact of FOR UPDATE is recorded. A column after OF and the word NOWAIT are read
        // and dropped.
        if (acceptWord("FOR")) {
            expectWord("UPDATE");
            q->forUpdate = true;
            if (acceptWord("OF")) dottedName();
            acceptWord("NOWAIT");
        }
        return q;
    }

    // One SELECT of a (possibly compound) query; a parenthesised query is accepted as an
    // operand of a compound when it carries no ORDER BY of its own.
    Select selectCore(Query& owner)
    {
        if (peek().isSymbol("(")) {
            next();
            auto inner = query();
            expectSymbol(")");
            // The flat operand list has no place for nested grouping, so (A UNION B) MINUS C is
            // refused, while (A) MINUS C simply loses its parentheses.
            if (inner->selects.size() != 1 || !inner->orderBy.empty())
                fail("ORA-00907", "parenthesised compound queries are not supported here");
            (void)owner;
            return std::move(inner->selects.front());
        }
        Select s;
        s.pos = pos();
        expectWord("SELECT", "ORA-00928", "missing SELECT keyword");
        // UNIQUE is Oracle's older spelling of DISTINCT, and ALL is the default, so it leaves no
        // trace in the tree.
        if (acceptWord("DISTINCT") || acceptWord("UNIQUE")) s.distinct = true;
        else acceptWord("ALL");
        do {
            s.items.push_back(selectItem());
        } while (acceptSymbol(","));
        // INTO is read for any SELECT, as a list of plain variable names. plStatement is the rule
        // that insists on it inside a block.
        if (acceptWord("INTO")) {
            do {
                s.into << identifier();
            } while (acceptSymbol(","));
        }
        // Oracle requires FROM even for a constant, which is selected from DUAL, so leaving it out
        // is an error here.
        if (!acceptWord("FROM")) fail("ORA-00923", "FROM keyword not found where expected");
        s.from = fromList();
        if (acceptWord("WHERE")) s.where = expr();
        // Hierarchical queries are recognised just to give a clear message; left alone, these
        // words would end in a vague complaint about the statement's end.
        if (peek().isWord("CONNECT") || peek().isWord("START"))
            fail("ORA-00900", "hierarchical queries are not supported");
        if (acceptWord("GROUP")) {
            expectWord("BY");
            do {
                s.groupBy.push_back(expr());
            } while (acceptSymbol(","));
        }
        if (acceptWord("HAVING")) s.having = expr();
        return s;
    }

    SelectItem selectItem()
    {
        SelectItem item;
        if (acceptSymbol("*")) {
            item.star = true;
            return item;
        }
        // T.* or S.T.*
        {
            // k steps over pairs of name and dot without consuming them. For S.T.* it goes 0, 2, 4
            // and finds the star at 4, so names 0 and 2 are kept and five tokens consumed. For T.C
            // it stops at 2 on a name, and the item is parsed as an expression instead.
            size_t k = 0;
            while (isIdentifier(peek(int(k))) && peek(int(k) + 1).isSymbol(".")) k += 2;
            if (k > 0 && peek(int(k)).isSymbol("*")) {
                for (size_t j = 0; j < k; j += 2) item.starOf << peek(int(j)).text;
                for (size_t j = 0; j <= k; ++j) next();
                item.star = true;
                return item;
            }
        }
        const int start = peek().offset;
        item.expr = expr();
        // The end has to be taken before an alias is consumed, or the alias would become part of
        // the heading.
        const int end = endOfLast();
        if (acceptWord("AS")) {
            // After AS even a reserved word is accepted as the alias, whereas without AS
            // aliasFollows turns reserved words away.
            const Token& t = peek();
            if (!isIdentifier(t)) fail("ORA-00923", "FROM keyword not found where expected");
            next();
            item.alias = t.text;
            item.aliasQuoted = t.kind == TokenKind::QuotedIdentifier;
        } else if (aliasFollows()) {
            const Token& t = next();
            item.alias = t.text;
            item.aliasQuoted = t.kind == TokenKind::QuotedIdentifier;
        }
        // Only an unaliased expression that is not a plain name is named after its text.
        if (item.alias.isEmpty() && !(item.expr->kind == ExprKind::Name && !item.expr->hasParens))
            item.heading = heading(start, end);
        return item;
    }

    // Oracle names an unaliased expression column after its text: blanks removed, upper case
    // outside quotes.
    QString heading(int from, int to) const
    {
        // Examples: count( * ) becomes COUNT(*), a || 'x y' becomes A||'x y', and "Ab" + 1 becomes
        // Ab+1, since double quotes are dropped but single ones kept.
        QString out;
        out.reserve(std::max(0, to - from));
        bool inString = false;
        bool inQuoted = false;
        for (int k = from; k < to && k < text_.size(); ++k) {
            const QChar c = text_[k];
            // A doubled quote inside a text closes and reopens it at once, so the state is right
            // again on the next character. A quote of the other kind inside a quoted part changes
            // nothing.
            if (c == QLatin1Char('\'') && !inQuoted) inString = !inString;
            else if (c == QLatin1Char('"') && !inString) {
                inQuoted = !inQuoted;
                continue;
            }
            if (inString || inQuoted) out += c;
            else if (!c.isSpace()) out += c.toUpper();
        }
        return out;
    }

    // Every item carries the way it is attached to what stands before it. The first one has
    // nothing before it and is marked Comma, which the FROM writer prints as nothing.
    std::vector<TableRef> fromList()
    {
        std::vector<TableRef> items;
        items.push_back(tableRef(JoinKind::Comma));
        for (;;) {
            if (acceptSymbol(",")) {
                items.push_back(tableRef(JoinKind::Comma));
                continue;
            }
            JoinKind kind;
            if (acceptWord("JOIN")) kind = JoinKind::Inner;
            else if (peek().isWord("INNER") && peek(1).isWord("JOIN")) {
                next();
                next();
                kind = JoinKind::Inner;
            } else if (peek().isWord("CROSS") && peek(1).isWord("JOIN")) {
                next();
                next();
                kind = JoinKind::Cross;
            } else if (peek().isWord("LEFT") || peek().isWord("RIGHT") || peek().isWord("FULL")) {
                // The word is copied because the direction is decided only after the optional
                // OUTER and the required JOIN have been consumed.
                const QString w = next().text;
                acceptWord("OUTER");
                expectWord("JOIN");
                kind = w == QLatin1String("LEFT") ? JoinKind::Left
                       : w == QLatin1String("RIGHT") ? JoinKind::Right
                                                     : JoinKind::Full;
            } else {
                break;
            }
            TableRef ref = tableRef(kind);
            // A CROSS JOIN takes no condition; the other joins must have ON or USING, and leaving
            // both out is an error.
            if (kind != JoinKind::Cross) {
                if (acceptWord("ON")) {
                    ref.on = expr();
                } else if (acceptWord("USING")) {
                    expectSymbol("(");
                    do {
                        ref.usingColumns << identifier();
                    } while (acceptSymbol(","));
                    expectSymbol(")");
                } else {
                    fail("ORA-00905", "missing keyword");
                }
            }
            items.push_back(std::move(ref));
        }
        return items;
    }

    TableRef tableRef(JoinKind join)
    {
        // Reads a parenthesised query or a table name, followed by an optional alias. A join
        // condition is not read here but by fromList, which knows the kind of join.
        TableRef ref;
        ref.join = join;
        ref.pos = pos();
        if (acceptSymbol("(")) {
            ref.subquery = query();
            expectSymbol(")");
        } else {
            ref.name = dottedName();
        }
        if (aliasFollows()) ref.alias = next().text;
        return ref;
    }

    // Shared by a query's ORDER BY, by WITHIN GROUP and by OVER. The caller has already consumed
    // ORDER BY.
    std::vector<OrderItem> orderList()
    {
        std::vector<OrderItem> list;
        do {
            OrderItem o;
            o.expr = expr();
            if (acceptWord("DESC")) o.descending = true;
            else acceptWord("ASC");
            // nulls becomes 1 for NULLS FIRST and 2 for NULLS LAST; when neither is written it
            // keeps its default, and so the choice stays open for later stages.
            if (acceptWord("NULLS")) {
                if (acceptWord("FIRST")) o.nulls = 1;
                else if (acceptWord("LAST")) o.nulls = 2;
                else fail("ORA-00905", "missing keyword");
            }
            list.push_back(std::move(o));
        } while (acceptSymbol(","));
        return list;
    }

    // --- expressions (Oracle's precedence) ------------------------------------------------
    ExprPtr make(ExprKind kind, const Pos& p)
    {
        // Starts a node at a given position. Its end is not known yet, so a rule passes the node
        // through finish once its last token is consumed.
        auto e = std::make_unique<Expr>();
        e->kind = kind;
        e->pos = p;
        return e;
    }
    ExprPtr finish(ExprPtr e)
    {
        // The end offset comes from the token consumed last, so this must run before the rule
        // reads anything that no longer belongs to the node.
        e->endOffset = endOfLast();
        return e;
    }

public:
    // Entry to the precedence chain, loosest first: OR, AND, NOT, comparisons, then plus, minus
    // and ||, then times and divide, signs, and primaries. Each level reads its operands through
    // the next tighter one, so a + b * c = d OR e groups as ((a + (b * c)) = d) OR e.
    ExprPtr expr() { return orExpr(); }

private:
    // The new node starts where its left operand starts, not at the operator, and ends with the
    // right operand. args[0] is the left side and args[1] the right.
    ExprPtr binary(const QString& op, ExprPtr l, ExprPtr r)
    {
        auto e = make(ExprKind::Binary, l->pos);
        e->text = op;
        e->args.reserve(2);
        e->args.push_back(std::move(l));
        e->args.push_back(std::move(r));
        return finish(std::move(e));
    }

    ExprPtr orExpr()
    {
        auto l = andExpr();
        while (acceptWord("OR")) l = binary(QStringLiteral("OR"), std::move(l), andExpr());
        return l;
    }
    ExprPtr andExpr()
    {
        auto l = notExpr();
        while (acceptWord("AND")) l = binary(QStringLiteral("AND"), std::move(l), notExpr());
        return l;
    }
    // NOT takes a whole comparison but stops before AND: NOT a = 1 AND b = 2 means (NOT (a = 1))
    // AND (b = 2). Calling itself allows repeated NOTs.
    ExprPtr notExpr()
    {
        if (peek().isWord("NOT")) {
            const Pos p = pos();
            next();
            auto e = make(ExprKind::Unary, p);
            e->text = QStringLiteral("NOT");
            e->args.push_back(notExpr());
            return finish(std::move(e));
        }
        return predicate();
    }

    ExprPtr predicate()
    {
        if (peek().isWord("EXISTS")) {
            const Pos p = pos();
            next();
            expectSymbol("(");
            auto e = make(ExprKind::Exists, p);
            e->query = query();
            expectSymbol(")");
            return finish(std::move(e));
        }
        // The operand read here becomes the left side of whatever test follows, and the loop goes
        // on until no further test is found. An expression without a test is returned unchanged.
        auto l = concatExpr();
        for (;;) {
            const Token& t = peek();
            static const char* const cmp[] = {"=", "<>", "!=", "^=", "<", ">", "<=", ">="};
            bool isCmp = false;
            for (const char* c : cmp) isCmp = isCmp || t.isSymbol(c);
            if (isCmp) {
                QString op = next().text;
                // The three spellings of not equal are stored as one, so later stages need to know
                // only <>.
                if (op == QLatin1String("!=") || op == QLatin1String("^=")) op = QStringLiteral("<>");
                if (peek().isWord("ANY") || peek().isWord("SOME") || peek().isWord("ALL"))
                    fail("ORA-00900", "ANY/ALL comparisons are not supported");
                l = binary(op, std::move(l), concatExpr());
                continue;
            }
            bool negated = false;
            // NOT is consumed only when IN, LIKE or BETWEEN follows. In a column definition such
            // as DEFAULT 0 NOT NULL it therefore stays for the rule that handles NOT NULL.
            if (t.isWord("NOT") && (peek(1).isWord("IN") || peek(1).isWord("LIKE") || peek(1).isWord("BETWEEN"))) {
                next();
                negated = true;
            }
            if (acceptWord("IS")) {
                auto e = make(ExprKind::IsNull, l->pos);
                // Here NOT comes after IS, so negated is taken from this place and not from the
                // check above.
                e->negated = acceptWord("NOT");
                expectWord("NULL");
                e->args.push_back(std::move(l));
                l = finish(std::move(e));
                continue;
            }
            if (acceptWord("LIKE")) {
                auto e = make(ExprKind::Binary, l->pos);
                e->text = QStringLiteral("LIKE");
                e->negated = negated;
                e->args.push_back(std::move(l));
                e->args.push_back(concatExpr());
                // args holds the value and the pattern, plus a third entry only if ESCAPE is
                // written. Its presence is the sole sign of an escape character.
                if (acceptWord("ESCAPE")) e->args.push_back(concatExpr());
                l = finish(std::move(e));
                continue;
            }
            if (acceptWord("BETWEEN")) {
                auto e = make(ExprKind::Between, l->pos);
                e->negated = negated;
                e->args.reserve(3);
                e->args.push_back(std::move(l));
                // The bounds are read below the level of AND, since the first AND belongs to
                // BETWEEN. In x BETWEEN 1 AND 5 AND y = 2 the second AND is left for andExpr.
                e->args.push_back(concatExpr());
                expectWord("AND");
                e->args.push_back(concatExpr());
                l = finish(std::move(e));
                continue;
            }
            if (acceptWord("IN")) {
                expectSymbol("(");
                // Both forms keep the tested value in args[0]. A subquery goes into the query
                // member, while the values of a list follow as args[1] onwards.
                if (peek().isWord("SELECT") || peek().isWord("WITH")) {
                    auto e = make(ExprKind::InQuery, l->pos);
                    e->negated = negated;
                    e->args.push_back(std::move(l));
                    e->query = query();
                    expectSymbol(")");
                    l = finish(std::move(e));
                } else {
                    auto e = make(ExprKind::InList, l->pos);
                    e->negated = negated;
                    e->args.reserve(4);
                    e->args.push_back(std::move(l));
                    do {
                        e->args.push_back(expr());
                    } while (acceptSymbol(","));
                    expectSymbol(")");
                    l = finish(std::move(e));
                }
                continue;
            }
            if (negated) fail("ORA-00920", "invalid relational operator");
            return l;
        }
    }

    // Plus, minus and || share one level and group from the left: 10 - 4 - 3 is (10 - 4) - 3 = 3,
    // and 'a' || 1 + 2 is ('a' || 1) + 2.
    ExprPtr concatExpr()
    {
        auto l = mulExpr();
        for (;;) {
            if (peek().isSymbol("+") || peek().isSymbol("-") || peek().isSymbol("||")) {
                const QString op = next().text;
                l = binary(op, std::move(l), mulExpr());
            } else {
                return l;
            }
        }
    }
    ExprPtr mulExpr()
    {
        auto l = unary();
        // Grouping is from the left here too, so 12 / 3 * 2 is (12 / 3) * 2 = 8.
        while (peek().isSymbol("*") || peek().isSymbol("/")) {
            const QString op = next().text;
            l = binary(op, std::move(l), unary());
        }
        return l;
    }
    ExprPtr unary()
    {
        // A sign binds tighter than the operators around it: -a * b is (-a) * b, and 2 * -3 needs
        // no parentheses.
        if (peek().isSymbol("-") || peek().isSymbol("+")) {
            const Pos p = pos();
            const QString op = next().text;
            auto e = make(ExprKind::Unary, p);
            e->text = op;
            e->args.push_back(unary());
            return finish(std::move(e));
        }
        return primary();
    }

    // Reads one operand: a literal, bind, name, call, CASE or something in parentheses. If the
    // token starts none of these, the rule falls through to the missing expression error with that
    // token still at the cursor.
    ExprPtr primary()
    {
        const Token& t = peek();
        const Pos p = pos();
        switch (t.kind) {
        case TokenKind::Number: {
            next();
            auto e = make(ExprKind::Number, p);
            e->text = t.text;
            return finish(std::move(e));
        }
        case TokenKind::String: {
            next();
            // Oracle's empty text is NULL.
            auto e = make(t.text.isEmpty() ? ExprKind::Null : ExprKind::String, p);
            e->text = t.text;
            return finish(std::move(e));
        }
        case TokenKind::Bind: {
            next();
            auto e = make(ExprKind::Bind, p);
            e->text = t.text;
            return finish(std::move(e));
        }
        case TokenKind::Symbol:
            if (t.isSymbol("(")) {
                next();
                // After the opening parenthesis, SELECT or WITH means a scalar subquery, a comma
                // after the first expression means a tuple such as (a, b), and anything else is
                // plain grouping.
                if (peek().isWord("SELECT") || peek().isWord("WITH")) {
                    auto e = make(ExprKind::ScalarQuery, p);
                    e->query = query();
                    expectSymbol(")");
                    return finish(std::move(e));
                }
                auto first = expr();
                if (peek().isSymbol(",")) {
                    auto e = make(ExprKind::Tuple, p);
                    e->args.push_back(std::move(first));
                    while (acceptSymbol(",")) e->args.push_back(expr());
                    expectSymbol(")");
                    return finish(std::move(e));
                }
                expectSymbol(")");
                // The node was finished before its closing parenthesis was read, so its end is
                // moved past it.
                first->endOffset = endOfLast();
                // Grouping is remembered because it changes a heading: selectItem names the column
                // (ename) after its text, but plain ename after the column. On a Call the flag
                // already stands for its argument list, so grouping does not set it.
                first->hasParens = first->hasParens || first->kind != ExprKind::Call;
                return first;
            }
            break;
        case TokenKind::Identifier:
            // These words count only when unquoted; the same word in double quotes is a different
            // token kind and goes straight to nameOrCall.
            if (t.text == QLatin1String("NULL")) {
                next();
                return finish(make(ExprKind::Null, p));
            }
            if (t.text == QLatin1String("CASE")) return caseExpr();
            // DATE opens a literal only when a text follows, as in DATE '2020-01-31'. The text is
            // stored as written and not checked here.
            if (t.text == QLatin1String("DATE") && peek(1).kind == TokenKind::String) {
                next();
                auto e = make(ExprKind::DateLiteral, p);
                e->text = next().text;
                return finish(std::move(e));
            }
            if (t.text == QLatin1String("CAST") && peek(1).isSymbol("(")) return castExpr();
            if (t.text == QLatin1String("TRIM") && peek(1).isSymbol("(")) return trimExpr();
            if (t.reserved && t.text != QLatin1String("PRIOR"))
                fail("ORA-00936", "missing expression");
            return nameOrCall();
        case TokenKind::QuotedIdentifier: return nameOrCall();
        case TokenKind::End: break;
        }
        fail("ORA-00936", "missing expression");
    }

    // The value is the only argument; the target type sits in castType, read by the same rule as
    // the type of a table column.
    ExprPtr castExpr()
    {
        const Pos p = pos();
        next();
        expectSymbol("(");
        auto e = make(ExprKind::Cast, p);
        e->args.push_back(expr());
        expectWord("AS");
        e->castType = typeSpec();
        expectSymbol(")");
        return finish(std::move(e));
    }

    // TRIM([LEADING | TRAILING | BOTH] [c] FROM s), or TRIM(s): as LTRIM(s, c), RTRIM(s, c) or
    // TRIM(s, c), a blank when c is left out.
    ExprPtr trimExpr()
    {
        // Examples: TRIM(LEADING '0' FROM x) becomes LTRIM(x, '0'), TRIM(BOTH FROM x) becomes
        // TRIM(x, ' '), and TRIM(x) keeps its single argument.
        const Pos p = pos();
        next();
        expectSymbol("(");
        auto e = make(ExprKind::Call, p);
        e->parts = QStringList{QStringLiteral("TRIM")};
        e->hasParens = true;
        QString side;
        if (peek().isWord("LEADING") || peek().isWord("TRAILING") || peek().isWord("BOTH")) side = next().text;
        ExprPtr set;
        ExprPtr source;
        if (!side.isEmpty() && acceptWord("FROM")) {
            source = expr();
        } else {
            // Whether this is the character to strip or the text itself shows only afterwards:
            // with FROM behind it, it was the character.
            ExprPtr first = expr();
            if (acceptWord("FROM")) {
                set = std::move(first);
                source = expr();
            } else {
                // A side such as LEADING requires the FROM form, so TRIM(LEADING x) is refused.
                if (!side.isEmpty()) fail("ORA-00907", "missing right parenthesis");
                source = std::move(first);
            }
        }
        expectSymbol(")");
        if (side == QLatin1String("LEADING")) e->parts[0] = QStringLiteral("LTRIM");
        if (side == QLatin1String("TRAILING")) e->parts[0] = QStringLiteral("RTRIM");
        // The source goes first although it is written last, because LTRIM and RTRIM take the text
        // before the characters.
        e->args.push_back(std::move(source));
        if (set || !side.isEmpty()) {
            if (!set) {
                set = make(ExprKind::String, p);
                set->text = QStringLiteral(" ");
            }
            e->args.push_back(std::move(set));
        }
        return finish(std::move(e));
    }

    // Everything goes into one flat args list: the operand if hasOperand, then pairs of WHEN and
    // THEN, then the ELSE value if hasElse. CASE a WHEN 1 THEN 'x' ELSE 'y' END gives a, 1, 'x',
    // 'y', so (4 - 1 - 1) / 2 = 1 pair.
    ExprPtr caseExpr()
    {
        const Pos p = pos();
        next();
        auto e = make(ExprKind::Case, p);
        if (!peek().isWord("WHEN")) {
            e->hasOperand = true;
            e->args.push_back(expr());
        }
        // At least one WHEN is required, with or without an operand before it.
        if (!peek().isWord("WHEN")) fail("ORA-00905", "missing keyword");
        while (acceptWord("WHEN")) {
            e->args.push_back(expr());
            expectWord("THEN");
            e->args.push_back(expr());
        }
        if (acceptWord("ELSE")) {
            e->hasElse = true;
            e->args.push_back(expr());
        }
        expectWord("END");
        return finish(std::move(e));
    }

    ExprPtr nameOrCall()
    {
        const Pos p = pos();
        QStringList parts = dottedName();
        // A parenthesis after a name opens a call unless it is exactly the outer join mark (+).
        // Three tokens must be compared, as f(+1) begins in the same way but is a call.
        if (peek().isSymbol("(") && !(peek(1).isSymbol("+") && peek(2).isSymbol(")"))) {
            next();
            auto e = make(ExprKind::Call, p);
            e->parts = std::move(parts);
            e->hasParens = true;
            if (!peek().isSymbol(")")) {
                e->args.reserve(4);  // most calls take up to four arguments
                if (acceptWord("DISTINCT")) e->distinct = true;
                else acceptWord("ALL");
                do {
                    // A star stands as an argument node of its own, for calls such as COUNT(*). It
                    // takes the position of the call, not that of the star.
                    if (peek().isSymbol("*")) {
                        next();
                        e->args.push_back(finish(make(ExprKind::Star, p)));
                    } else {
                        e->args.push_back(expr());
                    }
                } while (acceptSymbol(","));
            }
            expectSymbol(")");
            if (peek().isWord("WITHIN")) {
                next();
                expectWord("GROUP");
                expectSymbol("(");
                expectWord("ORDER");
                expectWord("BY");
                e->withinGroup = true;
                e->orderBy = orderList();
                expectSymbol(")");
            }
            // PARTITION BY and ORDER BY are both optional, so OVER () is valid. The analytic flag
            // tells it apart from a plain call, since both lists may be empty.
            if (peek().isWord("OVER")) {
                next();
                expectSymbol("(");
                e->analytic = true;
                if (acceptWord("PARTITION")) {
                    expectWord("BY");
                    do {
                        e->partitionBy.push_back(expr());
                    } while (acceptSymbol(","));
                }
                if (acceptWord("ORDER")) {
                    expectWord("BY");
                    e->orderBy = orderList();
                }
                if (peek().isWord("ROWS") || peek().isWord("RANGE"))
                    fail("ORA-00900", "window frames are not supported");
                expectSymbol(")");
            }
            return finish(std::move(e));
        }
        auto e = make(ExprKind::Name, p);
        e->parts = std::move(parts);
        // The mark is stored on the name itself, and the FROM clause later uses it to find the
        // optional table. This is the one rule that consumes it.
        if (peek().isSymbol("(") && peek(1).isSymbol("+") && peek(2).isSymbol(")")) {
            next();
            next();
            next();
            e->outerJoin = true;
        }
        return finish(std::move(e));
    }

    // --- DML ------------------------------------------------------------------------------
    InsertStmt insert()
    {
        next();
        expectWord("INTO");
        InsertStmt s;
        s.tablePos = pos();
        s.table = dottedName();
        if (aliasFollows()) s.alias = next().text;
        // A parenthesis may open the column list or a query that supplies the rows; a SELECT right
        // behind it decides for the query.
        if (peek().isSymbol("(") && !(peek(1).isWord("SELECT"))) {
            next();
            do {
                s.columns << identifier();
            } while (acceptSymbol(","));
            expectSymbol(")");
        }
        // The rows come from VALUES or from a query, so one of the two members stays empty. VALUES
        // takes a single row.
        if (acceptWord("VALUES")) {
            expectSymbol("(");
            do {
                s.values.push_back(expr());
            } while (acceptSymbol(","));
            expectSymbol(")");
        } else if (peek().isWord("SELECT") || peek().isSymbol("(")) {
            s.query = query();
        } else {
            fail("ORA-00926", "missing VALUES keyword");
        }
        return s;
    }

    UpdateStmt update()
    {
        next();
        UpdateStmt s;
        s.tablePos = pos();
        s.table = dottedName();
        if (aliasFollows()) s.alias = next().text;
        expectWord("SET", "ORA-00971", "missing SET keyword");
        do {
            Assignment a;
            // In SET (a, b) = (SELECT x, y ...) the whole group is one assignment with two columns
            // and a single subquery as its value. A plain column makes an assignment with one
            // column, so later stages can treat both alike.
            if (acceptSymbol("(")) {
                do {
                    a.columns << columnName();
                } while (acceptSymbol(","));
                expectSymbol(")");
                if (!acceptSymbol("=")) fail("ORA-00927", "missing equal sign");
                expectSymbol("(");
                auto e = make(ExprKind::ScalarQuery, pos());
                e->query = query();
                expectSymbol(")");
                a.value = finish(std::move(e));
            } else {
                a.columns << columnName();
                if (!acceptSymbol("=")) fail("ORA-00927", "missing equal sign");
                a.value = expr();
            }
            s.sets.push_back(std::move(a));
        } while (acceptSymbol(","));
        if (acceptWord("WHERE")) s.where = expr();
        return s;
    }

    // A SET target may be qualified by the table alias; only the column name matters.
    QString columnName()
    {
        // For e.salary this returns salary; the qualifier is dropped without being compared with
        // the table or its alias.
        QStringList parts = dottedName();
        return parts.last();
    }

    DeleteStmt deleteStmt()
    {
        next();
        // FROM is optional in Oracle's DELETE, so DELETE emp is accepted as well.
        acceptWord("FROM");
        DeleteStmt s;
        s.tablePos = pos();
        s.table = dottedName();
        if (aliasFollows()) s.alias = next().text;
        if (acceptWord("WHERE")) s.where = expr();
        return s;
    }

    // --- DDL ------------------------------------------------------------------------------
    TypeSpec typeSpec()
    {
        // Reads a type for table columns, CAST and block variables, and maps Oracle's many names
        // onto a few storage types. A name outside the list is refused.
        TypeSpec t;
        t.name = identifier("ORA-00902", "invalid datatype");
        ColumnInfo& info = t.info;
        // a is the length or precision and b the scale, with -1 meaning not written. NUMBER(*)
        // counts as 38, Oracle's greatest precision.
        int a = -1;
        int b = -1;
        if (acceptSymbol("(")) {
            if (peek().isSymbol("*")) {
                next();
                a = 38;
            } else if (peek().kind == TokenKind::Number) {
                a = next().text.toInt();
            } else {
                fail("ORA-00910", "specified length too long for its datatype");
            }
            if (acceptSymbol(",")) {
                if (peek().kind == TokenKind::Number) b = next().text.toInt();
                else if (acceptSymbol("-") && peek().kind == TokenKind::Number) b = -next().text.toInt();
                else fail("ORA-00910", "invalid scale");
            }
            // The unit of a length is read and dropped, so VARCHAR2(20 BYTE) and VARCHAR2(20 CHAR)
            // both give length 20.
            acceptWord("BYTE");
            acceptWord("CHAR");
            expectSymbol(")");
        }
        const QString& n = t.name;
        if (n == QLatin1String("NUMBER") || n == QLatin1String("NUMERIC") || n == QLatin1String("DECIMAL")) {
            info.type = DbType::Number;
            // NUMBER(10) means precision 10 and scale 0, and NUMBER(10,2) has scale 2. NUMBER
            // alone leaves both at their defaults, which must stay distinguishable from a whole
            // number type.
            if (a >= 0) {
                info.precision = a;
                info.scale = b >= 0 ? b : 0;
            }
        } else if (n == QLatin1String("INTEGER") || n == QLatin1String("INT") || n == QLatin1String("SMALLINT")) {
            info.type = DbType::Number;
            info.precision = 38;
            info.scale = 0;
        } else if (n == QLatin1String("FLOAT") || n == QLatin1String("BINARY_DOUBLE") || n == QLatin1String("BINARY_FLOAT")) {
            info.type = DbType::Number;
        } else if (n == QLatin1String("VARCHAR2") || n == QLatin1String("VARCHAR") || n == QLatin1String("NVARCHAR2")) {
            info.type = DbType::Text;
            // Without a length a text column gets 4000, Oracle's usual limit, while CHAR below
            // gets 1, which is Oracle's default.
            info.length = a > 0 ? a : 4000;
        } else if (n == QLatin1String("CHAR") || n == QLatin1String("NCHAR")) {
            info.type = DbType::FixedChar;
            info.length = a > 0 ? a : 1;
        } else if (n == QLatin1String("DATE") || n == QLatin1String("TIMESTAMP")) {
            info.type = DbType::Date;
        } else if (n == QLatin1String("CLOB") || n == QLatin1String("NCLOB") || n == QLatin1String("LONG")) {
            info.type = DbType::Clob;
        } else if (n == QLatin1String("BLOB") || n == QLatin1String("RAW") || n == QLatin1String("LONG RAW")) {
            info.type = DbType::Blob;
        } else if (n == QLatin1String("PLS_INTEGER") || n == QLatin1String("BINARY_INTEGER")) {
            info.type = DbType::Number;
            info.precision = 38;
            info.scale = 0;
        } else if (n == QLatin1String("BOOLEAN")) {
            info.type = DbType::Number;
        } else {
            fail("ORA-00902", "invalid datatype");
        }
        return t;
    }

    // Consumes CREATE and the words before the object kind, then hands over with the cursor on
    // TABLE, INDEX, SEQUENCE or VIEW, which the called rule consumes.
    StatementBody create()
    {
        next();
        bool orReplace = false;
        if (acceptWord("OR")) {
            expectWord("REPLACE");
            orReplace = true;
        }
        if (acceptWord("GLOBAL")) {
            expectWord("TEMPORARY");
            if (!peek().isWord("TABLE")) fail("ORA-00901", "invalid CREATE command");
            return createTable(true);
        }
        if (peek().isWord("TABLE")) return createTable(false);
        // UNIQUE is only looked at here and left for createIndex, which records it.
        if (peek().isWord("UNIQUE") || peek().isWord("INDEX")) return createIndex();
        if (peek().isWord("SEQUENCE")) return createSequence();
        if (acceptWord("FORCE") || acceptWord("NOFORCE")) {}
        if (peek().isWord("VIEW")) return createView(orReplace);
        fail("ORA-00901", "invalid CREATE command");
    }

    CreateTableStmt createTable(bool temporary)
    {
        next();
        CreateTableStmt s;
        s.temporary = temporary;
        s.pos = pos();
        s.name = dottedName();
        expectSymbol("(");
        do {
            // The first word decides between a table constraint and a column, so a column with one
            // of these names has to be quoted.
            if (peek().isWord("CONSTRAINT") || peek().isWord("PRIMARY") || peek().isWord("UNIQUE")
                || peek().isWord("FOREIGN") || peek().isWord("CHECK")) {
                s.constraints.push_back(tableConstraint());
            } else {
                s.columns.push_back(columnDef());
            }
        } while (acceptSymbol(","));
        expectSymbol(")");
        // ON COMMIT is read for temporary tables only. PRESERVE clears the flag; DELETE, or no
        // clause at all, leaves the default in place.
        if (temporary && acceptWord("ON")) {
            expectWord("COMMIT");
            if (acceptWord("PRESERVE")) s.deleteRowsOnCommit = false;
            else expectWord("DELETE");
            expectWord("ROWS");
        }
        // Storage placement has no meaning for this engine's tree, so the tablespace name is read
        // and dropped.
        while (peek().isWord("TABLESPACE")) {
            next();
            identifier();
        }
        return s;
    }

    ColumnDef columnDef()
    {
        ColumnDef c;
        c.name = identifier();
        c.type = typeSpec();
        // Constraints may follow the type in any order. The column ends at the first word that
        // starts none of them, normally a comma or the closing parenthesis.
        for (;;) {
            if (acceptWord("DEFAULT")) {
                // The default is read at the level of plus and ||, below comparisons and AND.
                // DEFAULT 0 NOT NULL stops after the 0, and the next round of the loop handles NOT
                // NULL.
                c.defaultValue = concatExpr();
            } else if (acceptWord("NOT")) {
                expectWord("NULL");
                c.notNull = true;
            } else if (acceptWord("NULL")) {
            } else if (acceptWord("CONSTRAINT")) {
                // The name is dropped, and the constraint it introduces is read by the next round.
                identifier();
            } else if (acceptWord("PRIMARY")) {
                expectWord("KEY");
                c.primaryKey = true;
            } else if (acceptWord("UNIQUE")) {
                c.unique = true;
            } else if (acceptWord("REFERENCES")) {
                c.references = dottedName();
                if (peek().isSymbol("(")) {
                    c.referencedColumns = nameList();
                    // A column refers to exactly one column. If no list is given,
                    // referencedColumns stays empty and the check is skipped.
                    if (c.referencedColumns.size() != 1)
                        fail("ORA-02256", "number of referencing columns must match referenced columns");
                }
                c.onDelete = onDeleteRule();
            } else if (acceptWord("CHECK")) {
                // Checked by the ERP's own code, as a table's CHECK constraint is.
                expectSymbol("(");
                expr();
                expectSymbol(")");
            } else {
                return c;
            }
        }
    }

    QStringList nameList()
    {
        // Reads the parentheses too, and needs at least one name, so an empty list fails in
        // identifier().
        QStringList names;
        expectSymbol("(");
        do {
            names << identifier();
        } while (acceptSymbol(","));
        expectSymbol(")");
        return names;
    }

    TableConstraint tableConstraint()
    {
        // An optional constraint name is read and dropped; the tree identifies a constraint by its
        // kind and columns.
        if (acceptWord("CONSTRAINT")) identifier();
        TableConstraint k;
        if (acceptWord("PRIMARY")) {
            expectWord("KEY");
            k.kind = TableConstraint::Kind::PrimaryKey;
            k.columns = nameList();
        } else if (acceptWord("UNIQUE")) {
            k.kind = TableConstraint::Kind::Unique;
            k.columns = nameList();
        } else if (acceptWord("FOREIGN")) {
            expectWord("KEY");
            k.kind = TableConstraint::Kind::ForeignKey;
            k.columns = nameList();
            expectWord("REFERENCES");
            k.references = dottedName();
            if (peek().isSymbol("(")) k.referencedColumns = nameList();
            k.onDelete = onDeleteRule();
        } else if (acceptWord("CHECK")) {
            k.kind = TableConstraint::Kind::Check;
            expectSymbol("(");
            // In contrast to the CHECK of a single column, the condition is kept in the tree.
            k.check = expr();
            expectSymbol(")");
        } else {
            fail("ORA-00902", "invalid constraint");
        }
        return k;
    }

    // [ON DELETE CASCADE | ON DELETE SET NULL] after a foreign key's REFERENCES clause.
    QString onDeleteRule()
    {
        // No rule gives an empty text. Once ON is read the clause must be complete, so any action
        // other than CASCADE or SET NULL is an error.
        if (!acceptWord("ON")) return QString();
        expectWord("DELETE");
        if (acceptWord("CASCADE")) return QStringLiteral("CASCADE");
        expectWord("SET");
        expectWord("NULL");
        return QStringLiteral("SET NULL");
    }

    CreateIndexStmt createIndex()
    {
        CreateIndexStmt s;
        // The cursor is on UNIQUE or INDEX here, as create() consumed neither. CREATE UNIQUE
        // followed by another word fails on the next line.
        s.unique = acceptWord("UNIQUE");
        expectWord("INDEX");
        s.pos = pos();
        s.name = dottedName();
        expectWord("ON");
        s.table = dottedName();
        expectSymbol("(");
        do {
            s.columns << identifier();
            // descending gets one entry per column, so both lists share an index: (a, b DESC)
            // gives a, b with false, true. ASC is the default and leaves no trace.
            s.descending.push_back(acceptWord("DESC"));
            if (!s.descending.back()) acceptWord("ASC");
        } while (acceptSymbol(","));
        expectSymbol(")");
        while (peek().isWord("TABLESPACE")) {
            next();
            identifier();
        }
        return s;
    }

    CreateSequenceStmt createSequence()
    {
        next();
        CreateSequenceStmt s;
        s.pos = pos();
        s.name = dottedName();
        // Options come in any order, and the first unknown word ends the statement. Only START
        // WITH and INCREMENT BY are kept; limits, cache size and the remaining flags are read so
        // that scripts parse, then dropped.
        for (;;) {
            if (acceptWord("START")) {
                expectWord("WITH");
                s.start = signedInteger();
            } else if (acceptWord("INCREMENT")) {
                expectWord("BY");
                s.increment = signedInteger();
                // A step of zero would hand out the same number again and again, so it is refused
                // as Oracle does.
                if (s.increment == 0) fail("ORA-04002", "INCREMENT must be a non-zero integer");
            } else if (acceptWord("MINVALUE") || acceptWord("MAXVALUE") || acceptWord("CACHE")) {
                signedInteger();
            } else if (acceptWord("NOCACHE") || acceptWord("NOCYCLE") || acceptWord("NOORDER")
                       || acceptWord("ORDER") || acceptWord("NOMINVALUE") || acceptWord("NOMAXVALUE")
                       || acceptWord("CYCLE")) {
            } else {
                return s;
            }
        }
    }

    qint64 signedInteger()
    {
        // The minus is a token of its own, so the digits are converted first and negated after. A
        // fraction or a number beyond 9223372036854775807 fails the conversion and gives
        // ORA-01722.
        const bool minus = acceptSymbol("-");
        if (peek().kind != TokenKind::Number) fail("ORA-01722", "invalid number");
        bool ok = false;
        const qint64 v = next().text.toLongLong(&ok);
        if (!ok) fail("ORA-01722", "invalid number");
        return minus ? -v : v;
    }

    CreateViewStmt createView(bool orReplace)
    {
        next();
        CreateViewStmt s;
        s.orReplace = orReplace;
        s.pos = pos();
        s.name = dottedName();
        // Column names are optional; without them the list stays empty, and the names have to come
        // from the query itself.
        if (peek().isSymbol("(")) s.columns = nameList();
        expectWord("AS");
        s.query = query();
        // WITH READ ONLY is accepted but not recorded.
        if (acceptWord("WITH")) {
            expectWord("READ");
            expectWord("ONLY");
        }
        return s;
    }

    GrantStmt grant()
    {
        next();
        GrantStmt s;
        s.pos = pos();
        do {
            QString p = identifier("ORA-00990", "missing or invalid privilege");
            // ALL and ALL PRIVILEGES mean the same and are both stored as ALL.
            if (p == QLatin1String("ALL")) acceptWord("PRIVILEGES");
            s.privileges << p;
        } while (acceptSymbol(","));
        expectWord("ON", "ORA-00969", "missing ON keyword");
        s.object = dottedName();
        expectWord("TO", "ORA-00905", "missing keyword");
        do {
            s.grantees << identifier();
        } while (acceptSymbol(","));
        // WITH GRANT OPTION must be complete, but leaves nothing in the tree.
        if (acceptWord("WITH")) {
            expectWord("GRANT");
            expectWord("OPTION");
        }
        return s;
    }

    DropStmt drop()
    {
        next();
        DropStmt s;
        const Token& w = peek();
        // The kind is checked before it is consumed, so the error points at the wrong word. The
        // accepted word is stored in what for the stage that carries out the drop.
        if (!(w.isWord("TABLE") || w.isWord("VIEW") || w.isWord("SEQUENCE") || w.isWord("INDEX")))
            fail("ORA-00950", "invalid DROP option");
        s.what = next().text;
        s.pos = pos();
        s.name = dottedName();
        // CASCADE CONSTRAINTS and PURGE are read and dropped.
        if (acceptWord("CASCADE")) acceptWord("CONSTRAINTS");
        acceptWord("PURGE");
        return s;
    }

    // The password is a secret: errors here never quote the statement's text.
    SetRoleStmt setRole()
    {
        next();
        expectWord("ROLE", "ORA-00922", "missing or invalid option");
        SetRoleStmt s;
        s.role = identifier("ORA-01919", "invalid role name");
        expectWord("IDENTIFIED", "ORA-01979", "missing or invalid password for role");
        expectWord("BY", "ORA-01979", "missing or invalid password for role");
        const Token& t = peek();
        // A password may be written as a word, a quoted name, a number or a text. Its kind is
        // tested before it is consumed, and the message is fixed and carries just a position.
        if (!isIdentifier(t) && t.kind != TokenKind::Number && t.kind != TokenKind::String)
            fail("ORA-01979", "missing or invalid password for role");
        next();
        // Passwords are case-sensitive: take an unquoted one as written, not folded.
        s.password = t.kind == TokenKind::Identifier ? text_.mid(t.offset, int(t.text.size())) : t.text;
        return s;
    }

    // --- blocks ---------------------------------------------------------------------------
    std::unique_ptr<Block> block()
    {
        // Reads an optional DECLARE part, then BEGIN to END with its semicolon. plStatement calls
        // it again for nested blocks.
        auto b = std::make_unique<Block>();
        if (acceptWord("DECLARE")) {
            while (!peek().isWord("BEGIN")) {
                VarDecl d;
                d.pos = pos();
                d.name = identifier();
                acceptWord("CONSTANT");
                // Four tokens are examined to recognise emp.sal%TYPE before typeSpec would take
                // emp for a type name and report an invalid datatype.
                if (isIdentifier(peek()) && peek(1).isSymbol(".") && isIdentifier(peek(2))
                    && peek(3).isSymbol("%")) {
                    fail("ORA-00900", "%TYPE declarations are not supported");
                }
                d.type = typeSpec();
                // NOT NULL and CONSTANT are accepted but not recorded, so nothing after the parser
                // can enforce them.
                if (acceptWord("NOT")) expectWord("NULL");
                if (acceptSymbol(":=") || acceptWord("DEFAULT")) d.init = expr();
                expectSymbol(";");
                b->declarations.push_back(std::move(d));
                // Text that ends inside the declarations is reported as a missing BEGIN, not as an
                // invalid variable name in the next round.
                if (peek().kind == TokenKind::End) fail("ORA-06550", "BEGIN expected");
            }
        }
        expectWord("BEGIN");
        b->body = plBody({"END"});
        if (peek().isWord("EXCEPTION")) fail("ORA-06550", "exception handlers are not supported");
        expectWord("END");
        // A block's name may follow END. It is skipped without being compared with anything.
        if (isIdentifier(peek()) && !peek().isSymbol(";")) next();
        expectSymbol(";");
        return b;
    }

    bool atAnyWord(const std::initializer_list<const char*>& words) const
    {
        // The end of the text counts as a match, so a loop over statements stops on a truncated
        // block and the caller reports the missing word.
        for (const char* w : words)
            if (peek().isWord(w)) return true;
        return peek().kind == TokenKind::End;
    }

    PlBody plBody(std::initializer_list<const char*> terminators)
    {
        // Collects statements up to one of the given words and leaves that word for the caller. An
        // empty body is refused as in PL/SQL, where NULL; serves as the statement that does
        // nothing.
        PlBody body;
        while (!atAnyWord(terminators) && !peek().isWord("EXCEPTION")) body.push_back(plStatement());
        if (body.empty()) fail("ORA-06550", "a block needs at least one statement");
        return body;
    }

    // Reads one statement with its semicolon. Keywords are tested before plain names, since a call
    // or an assignment starts with a name and would otherwise take them.
    PlStmt plStatement()
    {
        PlStmt s;
        s.pos = pos();
        const Token& t = peek();
        if (t.isWord("NULL")) {
            next();
            s.kind = PlStmt::Kind::Null;
        } else if (t.isWord("COMMIT") || t.isWord("ROLLBACK")) {
            next();
            acceptWord("WORK");
            s.kind = t.text == QLatin1String("COMMIT") ? PlStmt::Kind::Commit : PlStmt::Kind::Rollback;
        } else if (t.isWord("BEGIN") || t.isWord("DECLARE")) {
            s.kind = PlStmt::Kind::Block;
            s.block = block();
            // Returns early because block() has already consumed its semicolon, and the check at
            // the end would demand a second.
            return s;
        } else if (t.isWord("IF")) {
            next();
            s.kind = PlStmt::Kind::If;
            IfBranch first;
            first.condition = expr();
            expectWord("THEN");
            // A nested IF or loop consumes its own END inside plStatement, so an END seen at this
            // level closes this IF.
            first.body = plBody({"ELSIF", "ELSE", "END"});
            s.branches.push_back(std::move(first));
            while (acceptWord("ELSIF")) {
                IfBranch b;
                b.condition = expr();
                expectWord("THEN");
                b.body = plBody({"ELSIF", "ELSE", "END"});
                // The first condition and every ELSIF share one list in written order, while ELSE
                // is held apart with a flag.
                s.branches.push_back(std::move(b));
            }
            if (acceptWord("ELSE")) {
                s.hasElse = true;
                s.elseBody = plBody({"END"});
            }
            expectWord("END");
            expectWord("IF");
        } else if (t.isWord("FOR")) {
            next();
            s.kind = PlStmt::Kind::ForQuery;
            s.loopVar = identifier();
            expectWord("IN");
            // The parenthesis tells a query loop from a numeric range such as 1..10, which is
            // refused here.
            if (!peek().isSymbol("(")) fail("ORA-06550", "only cursor FOR loops over a query are supported");
            next();
            s.loopQuery = query();
            expectSymbol(")");
            expectWord("LOOP");
            s.body = plBody({"END"});
            expectWord("END");
            expectWord("LOOP");
        } else if (t.isWord("SELECT") || t.isWord("INSERT") || t.isWord("UPDATE") || t.isWord("DELETE")) {
            s.kind = PlStmt::Kind::Sql;
            s.sql = std::make_unique<Statement>();
            if (t.isWord("SELECT")) {
                auto q = query();
                // A SELECT in a block must put its row somewhere, so INTO is required, and a
                // compound query, which has no single INTO list, is refused.
                if (q->selects.size() != 1 || q->selects.front().into.isEmpty())
                    fail("ORA-06550", "an INTO clause is expected in this SELECT statement");
                s.sql->body = std::move(q);
            } else if (t.isWord("INSERT")) {
                s.sql->body = insert();
            } else if (t.isWord("UPDATE")) {
                s.sql->body = update();
            } else {
                s.sql->body = deleteStmt();
            }
        } else if (isIdentifier(t) && peek(1).isSymbol(":=")) {
            // Assignment is tested before a call, because both begin with a name and only the :=
            // behind it differs. The target is a single name without a qualifier.
            s.kind = PlStmt::Kind::Assign;
            s.target = next().text;
            next();
            s.expr = expr();
        } else if (isIdentifier(t)) {
            s.kind = PlStmt::Kind::Call;
            // A call without parentheses, such as do_work; comes back as a Name node and not a
            // Call, so later stages must accept both. The mark (+) makes no sense here and is
            // refused.
            s.expr = nameOrCall();
            if (s.expr->outerJoin) fail("ORA-06550", "invalid statement");
        } else {
            fail("ORA-06550", "invalid statement in block");
        }
        expectSymbol(";");
        return s;
    }

    const QString& text_;
    // The list must not change after construction: last_ and the references returned by peek and
    // next point into it, and the rules hold on to them while the cursor moves.
    std::vector<Token> toks_;
    size_t i_ = 0;
    // Null until the first token is consumed; endOfLast checks for that.
    const Token* last_ = nullptr;
};

}  // namespace

// The parser lives just for this call, and text need not outlive it. A statement that does not
// parse throws EngineError and returns nothing.
Statement parseStatement(const QString& text) { return Parser(text).statement(); }

QString leadingKeyword(const QString& text)
{
    int k = 0;
    const int n = int(text.size());
    for (;;) {
        while (k < n && (text[k].isSpace() || text[k] == QLatin1Char('('))) ++k;
        if (k + 1 < n && text[k] == QLatin1Char('-') && text[k + 1] == QLatin1Char('-')) {
            while (k < n && text[k] != QLatin1Char('\n')) ++k;
            // Starts over, because blanks or another comment may follow this one.
            continue;
        }
        if (k + 1 < n && text[k] == QLatin1Char('/') && text[k + 1] == QLatin1Char('*')) {
            const int end = int(text.indexOf(QLatin1String("*/"), k + 2));
            if (end < 0) return QString();
            k = end + 2;
            continue;
        }
        break;
    }
    // The word ends at the first character that is neither a letter nor an underscore, so a digit
    // or a parenthesis cuts it off.
    int e = k;
    while (e < n && (text[e].isLetter() || text[e] == QLatin1Char('_'))) ++e;
    return text.mid(k, e - k).toUpper();
}

// A quick guess from the first word and no promise that the text parses. WITH counts as a query
// although query() refuses it, so such text still fails as a query with its own message.
bool looksLikeQuery(const QString& text)
{
    const QString word = leadingKeyword(text);
    return word == QLatin1String("SELECT") || word == QLatin1String("WITH");
}

}  // namespace erp::erpdb::sql
