#pragma once
// Process-wide settings of the embedded ERP database. Tests lower the password hash's
// iteration count (ScopedEngineSettings) so that creating users stays fast under sanitizers.

namespace erp::erpdb {

struct EngineSettings {
    int passwordIterations = 120000;  // PBKDF2-HMAC-SHA256 rounds for new password hashes
    int busyTimeoutMs = 10000;        // how long a writer waits for another process's lock
    // How long one statement (a logon, a commit) may keep its caller waiting, unless the
    // connection sets its own: five minutes, far beyond the longest statement of the module.
    int statementTimeoutMs = 300000;
};

EngineSettings& engineSettings();

class ScopedEngineSettings {
public:
    explicit ScopedEngineSettings(const EngineSettings& temporary) : saved_(engineSettings())
    {
        engineSettings() = temporary;
    }
    ~ScopedEngineSettings() { engineSettings() = saved_; }
    ScopedEngineSettings(const ScopedEngineSettings&) = delete;
    ScopedEngineSettings& operator=(const ScopedEngineSettings&) = delete;

private:
    EngineSettings saved_;
};

}  // namespace erp::erpdb
