#include "server_wait.h"

#include "platform/data/database_failure.h"
#include "platform/data/database_wait.h"
#include "platform/erpdb/settings.h"

#include <QElapsedTimer>
#include <algorithm>
#include <poll.h>
#include <sys/socket.h>
#include <unordered_map>

namespace erp::erpdb::server {
namespace {

// How often the user is asked whether he still waits, and the socket looked at.
constexpr int kSliceMs = 50;

struct Kept {
    int timeoutMs = 0;  // 0: the engine's default
    WaitEnd end = WaitEnd::Answered;
};

// One thread uses the engine (the host's user-interface thread), as the session says.
std::unordered_map<const PGconn*, Kept>& kept()
{
    static std::unordered_map<const PGconn*, Kept> connections;
    return connections;
}

void sendCancel(PGconn* c)
{
    if (PGcancel* cancel = PQgetCancel(c)) {
        char why[256];
        PQcancel(cancel, why, int(sizeof why));
        PQfreeCancel(cancel);
    }
}

}  // namespace

void setStatementTimeout(PGconn* c, int milliseconds) { kept()[c].timeoutMs = std::max(milliseconds, 1); }

int statementTimeout(const PGconn* c)
{
    const auto it = kept().find(c);
    return it != kept().end() && it->second.timeoutMs > 0 ? it->second.timeoutMs : engineSettings().statementTimeoutMs;
}

void forgetConnection(const PGconn* c) { kept().erase(c); }

WaitEnd lastWaitEnd(const PGconn* c)
{
    const auto it = kept().find(c);
    return it == kept().end() ? WaitEnd::Answered : it->second.end;
}

void awaitReady(PGconn* c)
{
    WaitEnd end = WaitEnd::Answered;
    const int timeout = statementTimeout(c);
    // After a cancel the server normally answers at once; one that does not within this much is
    // not listening at all.
    const qint64 grace = std::clamp(timeout, 200, 5000);
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<DatabaseWait> wait;
    qint64 cancelledAt = -1;
    while (PQisBusy(c)) {
        pollfd socket{PQsocket(c), POLLIN, 0};
        if (socket.fd < 0) break;
        if (::poll(&socket, 1, kSliceMs) > 0 && !PQconsumeInput(c)) break;  // gone: the result says so
        if (!PQisBusy(c)) break;
        const qint64 elapsed = clock.elapsed();
        if (!wait) wait = databaseWaitService().start();
        const bool wanted = wait->waiting(elapsed);
        if (cancelledAt < 0 && (!wanted || elapsed >= timeout)) {
            end = wanted ? WaitEnd::TimedOut : WaitEnd::Cancelled;
            sendCancel(c);
            cancelledAt = elapsed;
        } else if (cancelledAt >= 0 && elapsed - cancelledAt >= grace) {
            end = WaitEnd::GivenUp;
            ::shutdown(socket.fd, SHUT_RDWR);
            PQconsumeInput(c);
            break;
        }
    }
    if (end != WaitEnd::Answered) kept()[c].end = end;
}

void resetWait(PGconn* c)
{
    const auto it = kept().find(c);
    if (it != kept().end()) it->second.end = WaitEnd::Answered;
}

PgResult collect(PGconn* c)
{
    resetWait(c);
    PgResult kept;
    for (;;) {
        awaitReady(c);
        PgResult r(PQgetResult(c));
        if (!r) break;
        if (kept && PQresultStatus(kept.get()) == PGRES_FATAL_ERROR) continue;
        kept = std::move(r);
    }
    // Cut, and still done with nothing left open: the statement's commit held on this server and
    // only its wait for the synchronous standby was given up.
    const auto end = lastWaitEnd(c);
    if ((end == WaitEnd::Cancelled || end == WaitEnd::TimedOut) && kept && PQresultStatus(kept.get()) == PGRES_COMMAND_OK
        && PQtransactionStatus(c) == PQTRANS_IDLE)
        databaseWaitService().warn(unconfirmedCommitText());
    return kept;
}

}  // namespace erp::erpdb::server
