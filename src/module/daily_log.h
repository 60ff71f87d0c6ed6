#pragma once
// The session's append-only daily log: one text file per name and day, "<Nome>yymmdd.txt" (or
// "Notificacoes_yymmdd.txt" without a name), in the folder "LogPDV" beside the host executable.
// Lines end in CR LF and are written in the system's code page.

#include "platform/core/datetime.h"
#include "platform/core/errors.h"

#include <QString>

namespace erp {

// An error while opening, writing or closing a file.
class InOutError : public Error {
public:
    using Error::Error;
};

// The folder of the running process's executable (the host program, not this library).
QString executableFolder();

// The log file's name for a day: Nome + "yymmdd.txt", or "Notificacoes_yymmdd.txt".
QString dailyLogFileName(const QString& nome, TDateTime day);

// Appends one entry to the day's file in folder, creating the folder when missing:
// a message containing "INICIO" alone; else one containing "FIM" followed by an empty line;
// else "dd/mm/yyyy hh:mm:ss - " + message. An unusable folder writes nothing and is no error;
// a failure on the file itself raises InOutError.
void appendDailyLog(const QString& folder, const QString& msg, const QString& nome, TDateTime now);

}  // namespace erp
