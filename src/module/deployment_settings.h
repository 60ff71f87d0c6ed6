#pragma once
// The module's two secrets are deployment settings, never part of the source: the password of
// the application role TAURA_USER and the password of the offline point-of-sale user TAURA$PDV.
// The statement timeout is one too (StatementTimeout, ERP_STATEMENT_TIMEOUT).
//
// Each is read from its environment variable when that is set, otherwise from the settings
// file: "OrdemCompraDireta.ini" in the library's folder, or the file named by the environment
// variable ERP_MODULE_SETTINGS. The file holds NAME=VALUE lines; blank lines and lines starting
// with '#' or ';' are skipped, blanks around names and values are dropped.

#include "secret.h"

#include <QString>

namespace erp {

struct DeploymentSettings {
    static constexpr const char* kFileName = "OrdemCompraDireta.ini";
    static constexpr const char* kFileEnv = "ERP_MODULE_SETTINGS";
    static constexpr const char* kRolePasswordName = "RolePassword";
    static constexpr const char* kRolePasswordEnv = "ERP_ROLE_PASSWORD";
    static constexpr const char* kOfflinePasswordName = "OfflinePassword";
    static constexpr const char* kOfflinePasswordEnv = "ERP_PDV_PASSWORD";
    static constexpr const char* kStatementTimeoutName = "StatementTimeout";
    static constexpr const char* kStatementTimeoutEnv = "ERP_STATEMENT_TIMEOUT";
    // Five minutes: the longest statements of the module (the browser's list of a long period,
    // the document of a large sending) take seconds on a company's data, so only a server that
    // no longer answers reaches it, while a busy one is never cut short.
    static constexpr double kDefaultStatementTimeoutSeconds = 300;

    QString file;  // the settings file that was consulted (it may not exist)
    bool fileReadableByOthers = false;  // the file exists and users other than its owner may read it
    Secret rolePassword;
    Secret offlinePassword;
    // How long any statement, commit or logon may keep a window waiting, in seconds (fractions
    // allowed); a value that is no positive number is the default.
    double statementTimeoutSeconds = kDefaultStatementTimeoutSeconds;

    // Reads the environment and the settings file now; a missing file leaves the file's
    // settings empty. Called at each connect, so an edited file takes effect without a restart.
    static DeploymentSettings load();

    // The settings file in use: ERP_MODULE_SETTINGS, or the default file beside the library.
    static QString settingsFile();

    // Raise an Error naming the setting (never its value) when the secret is missing. The role
    // password is written into "SET ROLE ... IDENTIFIED BY" as the ERP requires, so it must also
    // be a plain identifier (letters, digits, '_', '$', '#'): anything else is refused, and no
    // setting can change what that statement does.
    const Secret& requireRolePassword() const;
    const Secret& requireOfflinePassword() const;
};

// The warning for a settings file that others may read, naming the file.
QString settingsExposedWarning(const QString& file);

// The folder of the shared object (or executable) that holds this code.
QString moduleFolder();

}  // namespace erp
