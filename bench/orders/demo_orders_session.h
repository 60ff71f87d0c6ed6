#pragma once
// The large demo database the order benchmarks run on, and the module's session on it as the
// host makes it (the demo buyer, company 1).
//
// ERP_BENCH_DB and ERP_BENCH_CREDENTIALS name a demo database made by
//   erpdb create PATH --demo --orders 1000000 --credentials FILE
// with its server clock pinned to 15/03/2025 10:00 (default: /work/bench-data/orders-1m.*).
// When there is none, one of ERP_BENCH_ORDERS orders (default 1000000) is built there (or, when
// that folder cannot be made, in a temporary one for the run), which takes a few minutes.

#include "module/deployment_settings.h"
#include "module/global_library.h"
#include "platform/data/query.h"
#include "platform/erpdb/database.h"
#include "platform/erpdb/schema/credentials.h"
#include "platform/erpdb/schema/demo/demo_database.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace bench {

using erp::TDateTime;

// Resident set size of this process in MiB.
inline double residentMb()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The part of it the process allocated itself (heap and anonymous maps), in MiB: without the
// pages of the toolkit's shared libraries, which every Qt program on the machine shares.
inline double anonymousMb()
{
    double kb = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "RssAnon: %lf", &kb) == 1)
                break;
        std::fclose(f);
    }
    return kb / 1024.0;
}

// The process before anything of the module or the toolkit exists.
inline const double kEmptyProcessMb = residentMb();
inline const double kEmptyProcessAnonymousMb = anonymousMb();

inline QString setting(const char* name, const char* fallback)
{
    const char* value = std::getenv(name);
    return QFile::decodeName(value ? value : fallback);
}

inline const TDateTime kAgora = TDateTime::fromParts(2025, 3, 15, 10, 0);

struct Session {
    QTemporaryDir dir;
    QString path = setting("ERP_BENCH_DB", "/work/bench-data/orders-1m.erpdb");
    QString credentialsFile = setting("ERP_BENCH_CREDENTIALS", "/work/bench-data/orders-1m.credentials");
    erp::erpdb::schema::Credentials credentials;
    std::unique_ptr<QApplication> app;
    std::unique_ptr<TGlobal_Library> library;

    Session()
    {
        if (QFile::exists(path) && QFile::exists(credentialsFile)) {
            credentials = erp::erpdb::schema::readCredentialsFile(credentialsFile);
        } else {
            const char* n = std::getenv("ERP_BENCH_ORDERS");
            // Kept for the next runs where the folder can be made.
            if (!QDir().mkpath(QFileInfo(path).absolutePath()) || QFile::exists(path)) {
                path = dir.filePath(QStringLiteral("orders.erpdb"));
                credentialsFile = dir.filePath(QStringLiteral("orders.credentials"));
            }
            credentials = erp::erpdb::schema::createDemoCredentials();
            erp::erpdb::schema::createDemoDatabase(path, credentials,
                                                   {.orders = n ? std::atoll(n) : 1000000, .seed = 1, .today = kAgora});
            erp::erpdb::Database(path).pinClock(kAgora);
            erp::erpdb::schema::writeCredentialsFile(credentialsFile, credentials);
        }
        static int argc = 1;
        static char name[] = "bench_orders";
        static char* argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv(erp::DeploymentSettings::kRolePasswordEnv, credentials.rolePassword.toUtf8());
        qputenv(erp::DeploymentSettings::kFileEnv, "/nonexistent/OrdemCompraDireta.ini");
        app = std::make_unique<QApplication>(argc, argv);
        library = std::make_unique<TGlobal_Library>();
        Global_Library = library.get();
        const auto& buyer = credentials.users.front();
        library->connect({path, buyer.name, buyer.password, QStringLiteral("1")});
    }
    ~Session() { Global_Library = nullptr; }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
};

// (Re)opens the order list's query on company 1's orders emitted in [de, ate].
inline void abreLista(erp::Query& q, TDateTime de, TDateTime ate)
{
    q.close();
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(1);
    q.paramByName(QStringLiteral("DATA_INICIAL")).setAsDateTime(de);
    q.paramByName(QStringLiteral("DATA_FINAL")).setAsDateTime(ate);
    q.paramByName(QStringLiteral("ORIGEM")).setAsString(QStringLiteral("C"));
    q.paramByName(QStringLiteral("ID_ORDEM_VENDA")).setAsFloat(0);
    q.open();
}

// Made by main before the benchmarks run and destroyed by it afterwards: the application
// object must go before the toolkit's own statics do.
inline Session* currentSession = nullptr;

inline Session& session()
{
    return *currentSession;
}

// A benchmark program's main: the benchmarks run with the session made before them.
inline int runOnDemoSession(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Session s;
    currentSession = &s;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    currentSession = nullptr;
    return 0;
}

}  // namespace bench
