#pragma once
// TGlobal_Library: the module's single database session. Its main connection DBXConnection
// carries every query of every window; whenever it opens, the session prepares the database
// session for the ERP (role, national-language settings, current company). The second
// connection SQLconectionThreads is kept configured but never opened by this module. The
// session also writes the daily log.
//
// One instance, Global_Library, lives from the library's load until LibExit.

#include "connection_block.h"
#include "platform/data/connection.h"

#include <QObject>
#include <QString>
#include <optional>

class TGlobal_Library : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool ePDVOFFLine READ ePDVOFFLine WRITE setEPDVOFFLine)

public:
    explicit TGlobal_Library(QObject* AOwner = nullptr);
    ~TGlobal_Library() override;  // closes both connections

    erp::Connection SQLconectionThreads;  // dormant: nothing in the module opens it
    erp::Connection DBXConnection;        // driver "Ora", the embedded ERP database

    // Offline point-of-sale mode: no session set-up, and the second connection's offline
    // parameter set. Nothing in the module sets it.
    bool ePDVOFFLine() const { return FePDVOFFLine; }
    void setEPDVOFFLine(bool value) { FePDVOFFLine = value; }

    // DBSyncXE's part: database, user name, password and "DEFAULT COMPANY" from the host's
    // block, then open. An open connection is closed first and reopened with the new values.
    void connect(const erp::ConnectionBlock& block);

    // Makes codigo_empresa the current company of the database session.
    void SetEmpresa(double codigo_empresa);

    // Appends msg to the day's log file Nome + "yymmdd.txt" in logFolder().
    void SaveLog(const QString& msg, const QString& Nome);
    // "LogPDV" beside the host's executable.
    static QString logFolder();

    // Event handlers, named as the session's events.
    void DBXConnectionAfterConnect(erp::Connection& connection);
    void SQLconectionThreadsBeforeConnect();

private:
    void FormCreate();
    // A session opened in place of a lost one keeps the company the host set last.
    void DBXConnectionAfterReconnect();

    bool FePDVOFFLine = false;
    std::optional<double> empresaDefinida_;  // SetEmpresa's since the last connect
};

// The session; null before the library's load and after LibExit.
extern TGlobal_Library* Global_Library;
