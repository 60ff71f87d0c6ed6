#pragma once
// Salted, deliberately slow password hashes (PBKDF2-HMAC-SHA256) for users and roles.

#include <QByteArray>
#include <QString>

namespace erp::erpdb {

struct PasswordHash {
    QByteArray salt;
    QByteArray hash;
    int iterations = 0;
};

PasswordHash hashPassword(const QString& password, int iterations);
// Compares in constant time.
bool verifyPassword(const QString& password, const PasswordHash& stored);

// What a workstation sends the server for a role's password: derived from it (PBKDF2 over the
// role's name), so that the password itself is in no statement the server could log.
QByteArray roleKey(const QString& role, const QString& password);

QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int length);

}  // namespace erp::erpdb
