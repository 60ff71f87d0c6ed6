/*
 * Derives keys from passwords with PBKDF2-HMAC-SHA256, the one routine the other functions share.
 * hashPassword keeps the random salt and the iteration count beside the hash. verifyPassword
 * derives again from those stored values, so hashes made with different counts stay verifiable.
 */
#include "password_hash.h"

#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

namespace erp::erpdb {

QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int length)
{
    QByteArray out;
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    // Each block adds 32 bytes and the surplus is cut at the end: a length of 40 takes two blocks.
    // PBKDF2 numbers blocks from 1, big-endian.
    for (quint32 block = 1; out.size() < length; ++block) {
        QByteArray counter(4, '\0');
        counter[0] = char(block >> 24);
        counter[1] = char(block >> 16);
        counter[2] = char(block >> 8);
        counter[3] = char(block);
        mac.reset();
        mac.addData(salt);
        mac.addData(counter);
        QByteArray u = mac.result();
        QByteArray t = u;
        for (int i = 1; i < iterations; ++i) {
            mac.reset();
            mac.addData(u);
            u = mac.result();
            for (int k = 0; k < t.size(); ++k) t[k] = char(t[k] ^ u[k]);
        }
        out += t;
    }
    return out.left(length);
}

QByteArray roleKey(const QString& role, const QString& password)
{
    return pbkdf2Sha256(password.toUtf8(), "erpdb role " + role.toUtf8(), 1000, 32).toHex();
}

PasswordHash hashPassword(const QString& password, int iterations)
{
    PasswordHash h;
    h.salt.resize(16);
    for (char& c : h.salt) c = char(QRandomGenerator::system()->bounded(256));
    h.iterations = std::max(1, iterations);
    h.hash = pbkdf2Sha256(password.toUtf8(), h.salt, h.iterations, 32);
    return h;
}

bool verifyPassword(const QString& password, const PasswordHash& stored)
{
    // Without the empty-hash test, a zero-length candidate would equal the stored hash and any
    // password would pass.
    if (stored.iterations <= 0 || stored.hash.isEmpty()) return false;
    const QByteArray candidate = pbkdf2Sha256(password.toUtf8(), stored.salt, stored.iterations,
                                              int(stored.hash.size()));
    unsigned char diff = 0;
    for (int k = 0; k < candidate.size(); ++k)
        diff |= static_cast<unsigned char>(candidate[k] ^ stored.hash[k]);
    return diff == 0;
}

}  // namespace erp::erpdb
