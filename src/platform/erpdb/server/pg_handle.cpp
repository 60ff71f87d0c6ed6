/*
 * Opens libpq connections, runs statements on them and turns what goes wrong into EngineError with
 * Oracle's codes. A connection from connect closes itself through ConnectionCloser; exec sends a
 * statement, lets collect gather the result and throws what serverError makes of a failure, while
 * run hands the result back unjudged. serverError reads the connection as well as the result, so
 * it has to be called before the connection is used for anything else.
 */
#include "pg_handle.h"

#include "connection_loss.h"
#include "server_wait.h"

#include "platform/core/datetime.h"
#include "platform/data/database_wait.h"
#include "platform/erpdb/settings.h"

#include <QElapsedTimer>
#include <poll.h>

#include <QLocale>
#include <QRegularExpression>
#include <QUrl>

namespace erp::erpdb::server {
namespace {

// A missing result or a field the server did not send both give a null string, so serverError can
// ask for every field without checking first.
QString field(const PGresult* r, int code)
{
    const char* v = r ? PQresultErrorField(r, code) : nullptr;
    return v ? QString::fromUtf8(v) : QString();
}

// Empty parts are left out together with their dot: schema S, table T and no column give "S"."T",
// with the quotes included.
QString quotedPath(const QString& schema, const QString& table, const QString& column)
{
    QString out;
    for (const QString& part : {schema, table, column})
        if (!part.isEmpty()) out += (out.isEmpty() ? QString() : QStringLiteral(".")) + QLatin1Char('"') + part + QLatin1Char('"');
    return out;
}

// The server's refusal of a logon, as libpq reports it in its verbose form ("FATAL:  53300:
// sorry, too many clients already"): its SQLSTATE and its message, or nothing when the refusal
// is libpq's own (no server answered).
struct Refusal {
    QString state;
    QString text;
};

// An empty state means no server refusal was recognised. The pattern depends on the verbose form
// that connect switches on; in the default form the message has no SQLSTATE to capture.
Refusal refusal(const QString& message)
{
    static const QRegularExpression verbose(QStringLiteral("(?:FATAL|ERROR):  ([0-9A-Z]{5}): ([^\\n]*)"));
    const auto m = verbose.match(message);
    if (!m.hasMatch()) return {};
    return {m.captured(1), m.captured(2)};
}

// Runs the logon's exchange with the server, waiting as any statement does.
void awaitLogon(PGconn* c, int timeoutMs, const QString& url)
{
    // The clock covers the whole logon and is not restarted between steps, so a server that
    // answers slowly at each step cannot stretch the timeout.
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<DatabaseWait> wait;
    // libpq asks that a new connection be treated as if PQconnectPoll had last asked to write, so
    // the first wait is for a writable socket.
    PostgresPollingStatusType state = PGRES_POLLING_WRITING;
    while (state != PGRES_POLLING_OK && state != PGRES_POLLING_FAILED) {
        // The socket is asked for anew on each pass because libpq may change it during a logon,
        // for instance when it tries the next address of a host.
        pollfd socket{PQsocket(c), short(state == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        // Without a socket there is nothing to wait on; connect then finds the status is not OK
        // and reports libpq's message.
        if (socket.fd < 0) return;
        // Waiting in slices of 50 ms is what lets the loop look at the user's wish to stop and at
        // the timeout while the server is silent.
        if (::poll(&socket, 1, 50) > 0) {
            state = PQconnectPoll(c);
            continue;
        }
        const qint64 elapsed = clock.elapsed();
        // The wait is announced only after a first silent slice, so a logon answered at once never
        // starts one.
        if (!wait) wait = databaseWaitService().start();
        if (!wait->waiting(elapsed))
            throw EngineError(QStringLiteral("ORA-01013"), QStringLiteral("user requested cancel of current operation"));
        if (elapsed >= timeoutMs)
            throw EngineError(QStringLiteral("ORA-12170"),
                              QStringLiteral("TNS:Connect timeout occurred (%1: no answer in %2 ms)").arg(displayUrl(url)).arg(timeoutMs));
    }
}

}  // namespace

// PQfinish frees the handle, so forgetConnection must get the pointer first. A later connection
// may be given the same address and must not inherit what was noted about this one.
void ConnectionCloser::operator()(PGconn* c) const
{
    forgetConnection(c);
    PQfinish(c);
}

bool isServerUrl(const QString& database)
{
    return database.startsWith(QLatin1String("postgresql://")) || database.startsWith(QLatin1String("postgres://"));
}

QString displayUrl(const QString& url)
{
    QUrl u(url);
    // A string that cannot be parsed is not echoed at all, since it might still hold the password.
    if (!u.isValid()) return QStringLiteral("(server)");
    u.setPassword(QString());
    QString out = u.toString();
    // A password may also travel as a query parameter.
    static const QRegularExpression password(QStringLiteral("([?&]password=)[^&]*"));
    // Only the value is masked: "?password=abc&x=1" becomes "?password=***&x=1".
    out.replace(password, QStringLiteral("\\1***"));
    return out;
}

// Starts the logon without blocking, waits for it in awaitLogon and returns a ready connection or
// throws. The PgConnection owns the handle from the start, so each throw below, awaitLogon's
// included, also closes it.
PgConnection connect(const QString& url, const QString& user, const QString& password, const QString& applicationName,
                     int timeoutMs)
{
    const QByteArray dbname = url.toUtf8();
    const QByteArray u = user.toUtf8();
    const QByteArray p = password.toUtf8();
    const QByteArray application = applicationName.isEmpty() ? QByteArray("erp") : applicationName.toUtf8();
    // These vectors hold bare pointers into the byte arrays above, which must therefore live until
    // PQconnectStartParams returns.
    std::vector<const char*> keys{"dbname", "client_encoding", "application_name"};
    std::vector<const char*> values{dbname.constData(), "UTF8", application.constData()};
    if (!user.isEmpty()) {
        keys.push_back("user");
        values.push_back(u.constData());
    }
    if (!password.isNull()) {
        keys.push_back("password");
        values.push_back(p.constData());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    // The final 1 makes libpq expand the URL given as dbname. Later keys override what the URL
    // set, which is why user and password come after it.
    PgConnection c(PQconnectStartParams(keys.data(), values.data(), 1));
    if (!c) throw EngineError(QStringLiteral("ORA-12541"), QStringLiteral("TNS:no listener (out of memory)"));
    // The server's refusal then carries its SQLSTATE, so that it is told by its class.
    PQsetErrorVerbosity(c.get(), PQERRORS_VERBOSE);
    // A connection that is already bad, for example because the URL could not be parsed, skips the
    // wait and goes straight to the error mapping.
    if (PQstatus(c.get()) != CONNECTION_BAD)
        awaitLogon(c.get(), timeoutMs > 0 ? timeoutMs : engineSettings().statementTimeoutMs, url);
    if (PQstatus(c.get()) == CONNECTION_OK) {
        // The server's notices (an object that exists already, skipped) are no one's business.
        PQsetNoticeProcessor(c.get(), [](void*, const char*) {}, nullptr);
        // Back to the default form, because the verbose one was wanted only for reading the
        // logon's refusal.
        PQsetErrorVerbosity(c.get(), PQERRORS_DEFAULT);
        return c;
    }
    // The text is copied here because libpq's buffer goes away with the connection when one of the
    // throws below unwinds it.
    const QString why = QString::fromUtf8(PQerrorMessage(c.get()));
    const Refusal refused = refusal(why);
    if (refused.state == QLatin1String("53300"))
        throw EngineError(QStringLiteral("ORA-00018"), QStringLiteral("maximum number of sessions exceeded (%1: %2)").arg(displayUrl(url), refused.text));
    if (refused.state == QLatin1String("57P03"))
        throw EngineError(QStringLiteral("ORA-01034"), QStringLiteral("ORACLE not available (%1: %2)").arg(displayUrl(url), refused.text));
    // The whole class 28 is folded into one answer, so 28P01 (wrong password) and 28000 (logon not
    // allowed) read the same to the user.
    if (refused.state.startsWith(QLatin1String("28")))
        throw EngineError(QStringLiteral("ORA-01017"), QStringLiteral("invalid username/password; logon denied"));
    if (refused.state == QLatin1String("3D000"))
        throw EngineError(QStringLiteral("ORA-12514"), QStringLiteral("TNS:listener does not currently know of service requested (%1)").arg(displayUrl(url)));
    // The server's own reasons name the user and the method; the module shows Oracle's words,
    // the same for an unknown user and a wrong password.
    if (why.contains(QLatin1String("password")) || why.contains(QLatin1String("authentication"))
        || why.contains(QLatin1String("role \"")))
        throw EngineError(QStringLiteral("ORA-01017"), QStringLiteral("invalid username/password; logon denied"));
    // From the password test above to here the message's wording is consulted, for refusals that
    // the SQLSTATE tests did not settle.
    if (why.contains(QLatin1String("database \"")) && why.contains(QLatin1String("does not exist")))
        throw EngineError(QStringLiteral("ORA-12514"), QStringLiteral("TNS:listener does not currently know of service requested (%1)").arg(displayUrl(url)));
    // Whatever is left is reported as an unreachable server, with libpq's reason trimmed of its
    // trailing newline.
    throw EngineError(QStringLiteral("ORA-12541"), QStringLiteral("TNS:no listener (%1: %2)").arg(displayUrl(url), why.trimmed()));
}

// The order of the tests matters: a lost connection outranks everything, then a code written in
// the text itself, and only then the SQLSTATE. The action is needed because the server reports a
// null in a NOT NULL column alike for inserts and updates, while Oracle has a code for each.
EngineError serverError(const PGresult* r, PGconn* connection, Action action)
{
    const QString state = field(r, PG_DIAG_SQLSTATE);
    QString text = field(r, PG_DIAG_MESSAGE_PRIMARY);
    // A null result, or one without a primary message, is explained by the connection's last error
    // instead.
    if (text.isEmpty()) text = QString::fromUtf8(PQerrorMessage(connection)).trimmed();
    const QString schema = field(r, PG_DIAG_SCHEMA_NAME);
    const QString table = field(r, PG_DIAG_TABLE_NAME);
    const QString column = field(r, PG_DIAG_COLUMN_NAME);
    const QString constraint = field(r, PG_DIAG_CONSTRAINT_NAME);

    if (isConnectionLoss(state, connection)) {
        // A connection shut because the server did not react to a cancel looks like any other
        // loss; only the recorded end of the last wait tells them apart.
        if (lastWaitEnd(connection) == WaitEnd::GivenUp)
            return EngineError(QStringLiteral("ORA-03113"), QStringLiteral("end-of-file on communication channel (the server "
                                                                           "answered no cancel; the connection was shut)"));
        return EngineError(QStringLiteral("ORA-03113"), QStringLiteral("end-of-file on communication channel (%1)").arg(text));
    }

    // The engine's own functions and the ERP's routines raise with Oracle's code in the text.
    static const QRegularExpression ora(QStringLiteral("^(ORA-\\d{5}): (.*)$"), QRegularExpression::DotMatchesEverythingOption);
    // A text "ORA-20001: abc" becomes code ORA-20001 with message "abc". This runs before the
    // SQLSTATE tests so that the raised code survives whatever state came with it.
    const auto m = ora.match(text);
    if (m.hasMatch()) return EngineError(m.captured(1), m.captured(2));

    if (state == QLatin1String("23502")) {
        const QString where = quotedPath(schema, table, column);
        // Action::Other falls through to the insert's code, so a caller that knows it is updating
        // has to say so.
        if (action == Action::Update || action == Action::Delete)
            return EngineError(QStringLiteral("ORA-01407"), QStringLiteral("cannot update (%1) to NULL").arg(where));
        return EngineError(QStringLiteral("ORA-01400"), QStringLiteral("cannot insert NULL into (%1)").arg(where));
    }
    if (state == QLatin1String("23505"))
        return EngineError(QStringLiteral("ORA-00001"), QStringLiteral("unique constraint violated (%1.%2)").arg(schema, constraint));
    if (state == QLatin1String("23503")) {
        // The server names the side that failed: a delete (or key update) of a parent with
        // children, or a child without its parent.
        if (action == Action::Delete || text.startsWith(QLatin1String("update or delete")))
            return EngineError(QStringLiteral("ORA-02292"), QStringLiteral("integrity constraint violated - child record found"));
        // This is the child's side: an insert or update naming a parent that does not exist.
        return EngineError(QStringLiteral("ORA-02291"), QStringLiteral("integrity constraint violated - parent key not found"));
    }
    if (state == QLatin1String("23514"))
        return EngineError(QStringLiteral("ORA-02290"), QStringLiteral("check constraint violated"));
    if (state == QLatin1String("22001"))
        return EngineError(QStringLiteral("ORA-12899"), QStringLiteral("value too large for column (%1)").arg(text));
    if (state == QLatin1String("22003"))
        return EngineError(QStringLiteral("ORA-01438"), QStringLiteral("value larger than specified precision allowed for this column"));
    if (state == QLatin1String("22012")) return EngineError(QStringLiteral("ORA-01476"), QStringLiteral("divisor is equal to zero"));
    if (state == QLatin1String("22P02")) return EngineError(QStringLiteral("ORA-01722"), QStringLiteral("invalid number"));
    if (state.startsWith(QLatin1String("22007")) || state == QLatin1String("22008"))
        return EngineError(QStringLiteral("ORA-01861"), QStringLiteral("literal does not match format string"));
    if (state == QLatin1String("40P01"))
        return EngineError(QStringLiteral("ORA-00060"), QStringLiteral("deadlock detected while waiting for resource"));
    if (state == QLatin1String("40001"))
        return EngineError(QStringLiteral("ORA-08177"), QStringLiteral("can't serialize access for this transaction"));
    if (state == QLatin1String("55P03"))
        return EngineError(QStringLiteral("ORA-00054"), QStringLiteral("resource busy and acquire with NOWAIT specified or timeout expired"));
    if (state == QLatin1String("57014")) {
        // Cancelled: by the user who stopped waiting, else by a timeout (the client's or the server's).
        if (lastWaitEnd(connection) == WaitEnd::Cancelled)
            return EngineError(QStringLiteral("ORA-01013"), QStringLiteral("user requested cancel of current operation"));
        return EngineError(QStringLiteral("ORA-03156"), QStringLiteral("OCI call timed out (%1 ms)").arg(statementTimeout(connection)));
    }
    if (state == QLatin1String("53100"))
        return EngineError(QStringLiteral("ORA-01653"), QStringLiteral("unable to extend table: the server's disk is full (%1)").arg(text));
    if (state == QLatin1String("42501")) return EngineError(QStringLiteral("ORA-01031"), QStringLiteral("insufficient privileges"));
    if (state == QLatin1String("42P01")) return EngineError(QStringLiteral("ORA-00942"), QStringLiteral("table or view does not exist"));
    if (state == QLatin1String("42P07") || state == QLatin1String("42710"))
        return EngineError(QStringLiteral("ORA-00955"), QStringLiteral("name is already used by an existing object"));
    // An unknown column and an unknown function share one code here, as they do in Oracle.
    if (state == QLatin1String("42703") || state == QLatin1String("42883"))
        return EngineError(QStringLiteral("ORA-00904"), QStringLiteral("invalid identifier (%1)").arg(text));
    if (state.startsWith(QLatin1String("28")))
        return EngineError(QStringLiteral("ORA-01017"), QStringLiteral("invalid username/password; logon denied"));
    // An unmapped state gets an empty code; the SQLSTATE stays in the text so the cause can still
    // be looked up.
    return EngineError(QString(), QStringLiteral("database error: %1 (%2)").arg(text, state));
}

// A statement that could not even be sent still yields a result with a fatal status, so callers
// can judge each outcome by PQresultStatus. It carries no SQLSTATE, and serverError takes that as
// libpq's own failure.
PgResult run(PGconn* c, const QByteArray& sql)
{
    if (!PQsendQuery(c, sql.constData())) return PgResult(PQmakeEmptyPGresult(c, PGRES_FATAL_ERROR));
    return collect(c);
}

PgResult exec(PGconn* c, const QByteArray& sql)
{
    PgResult r = run(c, sql);
    const auto status = PQresultStatus(r.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) throw serverError(r.get(), c);
    return r;
}

PgResult exec(PGconn* c, const QByteArray& sql, const std::vector<std::optional<QByteArray>>& values, Action action)
{
    std::vector<const char*> raw;
    raw.reserve(values.size());
    // The pointers refer to the caller's byte arrays, so values must not change until the
    // statement is sent. A null pointer is how libpq is told NULL.
    for (const auto& v : values) raw.push_back(v ? v->constData() : nullptr);
    PgResult r;
    // Passing no types leaves the server to infer them, and the last 0 asks for text results. If
    // sending fails, r stays null, which PQresultStatus reports as a fatal error.
    if (PQsendQueryParams(c, sql.constData(), int(raw.size()), nullptr, raw.data(), nullptr, nullptr, 0)) r = collect(c);
    const auto status = PQresultStatus(r.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) throw serverError(r.get(), c, action);
    return r;
}

// The text has to suit whatever type the server infers for the parameter: true becomes "1", for
// instance, which is read as a number as well as a boolean.
std::optional<QByteArray> serverText(const Variant& v)
{
    switch (v.type()) {
    case Variant::Type::Null:
    case Variant::Type::Empty: return std::nullopt;
    case Variant::Type::Bool: return QByteArray(v.toBool() ? "1" : "0");
    case Variant::Type::Int8:
    case Variant::Type::Int16:
    case Variant::Type::Int32:
    case Variant::Type::Int64: return QByteArray::number(qlonglong(v.toInt()));
    // The shortest form that reads back as the same double: 0.1 goes out as "0.1", without a tail
    // of rounding digits.
    case Variant::Type::Double: return QByteArray::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case Variant::Type::DateTime: {
        // DATE keeps whole seconds; the wall-clock time as it is, no zone.
        const TDateTime d = v.toDateTime();
        QDate date = d.datePart().toDate();
        // The time is a fraction of a day: 0.52 gives 44928 seconds, written as 12:28:48.
        qint64 seconds = qRound64(d.timeFraction() * 86400.0);
        // Rounding can reach a full day: 0.999999 gives 86399.9, rounded to 86400, which would
        // print as 24:00:00. It becomes 00:00:00 of the next day instead.
        if (seconds >= 86400) {
            date = date.addDays(1);
            seconds -= 86400;
        }
        return QStringLiteral("%1 %2:%3:%4")
            .arg(date.toString(QStringLiteral("yyyy-MM-dd")))
            .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
            .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
            .arg(seconds % 60, 2, 10, QLatin1Char('0'))
            .toUtf8();
    }
    case Variant::Type::Text: {
        const QString s = v.toString();
        if (s.isEmpty()) return std::nullopt;
        return s.toUtf8();
    }
    // The server's hex form for bytea: the bytes 00 and FF give \x00ff. Empty bytes give a bare \x
    // and not NULL, unlike empty text.
    case Variant::Type::Bytes: return QByteArray("\\x") + v.toBytes().toHex();
    }
    return std::nullopt;
}

}  // namespace erp::erpdb::server
