#pragma once

#include <QByteArray>
#include <QString>

// Password hashes and bearer tokens of the back office's accounts. Passwords are
// kept as salted PBKDF2-SHA256 digests; tokens are random and only their SHA-256
// digest is stored, so a copy of the database lets no one log in.
class Credentials
{
public:
    // "pbkdf2-sha256$<iterations>$<salt base64>$<digest base64>"
    static QString hashPassword(const QString& password);
    static bool verifyPassword(const QString& password, const QString& encoded);
    // A hash of a random password with the same cost as real ones: checking a login
    // for an unknown account against it takes as long as for a known one.
    static const QString& unknownAccountHash();

    // 256 random bits, base64url without padding (43 characters).
    static QString newToken();
    static QString tokenDigest(const QString& token);
};
