#pragma once
// The connection parameter block that the host hands to DBSyncXE: NAME=VALUE lines of 8-bit
// text in the system's code page. Only four names matter to the module; everything else in the
// block is the host's business and is ignored.

#include <QString>

namespace erp {

struct ConnectionBlock {
    QString serverName;      // "SERVER NAME": the database; for the embedded database a file path
    QString userName;        // "USER NAME"
    QString password;        // "PASSWORD"
    QString defaultCompany;  // "DEFAULT COMPANY": digits, read back by the session set-up
};

// Splits on CR LF, CR or LF; the name is everything before the first '=', the value everything
// after it, blanks kept on both sides. Names match in any letter case, the first line with a
// name wins, and a missing name gives an empty value.
ConnectionBlock parseConnectionBlock(const QString& text);

// The block as the host passes it: NUL-terminated bytes in the system's code page; a null
// pointer reads as an empty block.
ConnectionBlock parseConnectionBlock(const char* block);

}  // namespace erp
