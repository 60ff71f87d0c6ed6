/*
 * Turns a database error code into the message the user reads. The code is first matched to a kind
 * of failure, then the kind and the action under way select the sentences, and the database's own
 * text follows in parentheses. A code outside the table yields an empty user text, which makes the
 * database's text the whole message. The functions keep no changing state and may be called in any
 * order.
 */
#include "database_failure.h"

#include <QStringList>

namespace erp {

DatabaseFailure classifyDatabaseError(const QString& code)
{
    // Codes are compared whole and with regard to case, so "ORA-00054" is Locked while "ORA-54" or
    // "ora-00054" falls through to Other.
    static const struct {
        const char* code;
        DatabaseFailure kind;
    } kinds[] = {
        {"ORA-03113", DatabaseFailure::ConnectionLost},   {"ORA-03114", DatabaseFailure::ConnectionLost},
        {"ORA-03135", DatabaseFailure::ConnectionLost},   {"ORA-12541", DatabaseFailure::Unreachable},
        {"ORA-12170", DatabaseFailure::Unreachable},      {"ORA-01034", DatabaseFailure::Unreachable},
        {"ORA-00018", DatabaseFailure::NoFreeConnection}, {"ORA-00020", DatabaseFailure::NoFreeConnection},
        {"ORA-12516", DatabaseFailure::NoFreeConnection}, {"ORA-12519", DatabaseFailure::NoFreeConnection},
        {"ORA-12520", DatabaseFailure::NoFreeConnection}, {"ORA-03156", DatabaseFailure::TimedOut},
        {"ORA-01013", DatabaseFailure::Cancelled},        {"ORA-00054", DatabaseFailure::Locked},
        {"ORA-00060", DatabaseFailure::Locked},           {"ORA-30006", DatabaseFailure::Locked},
        {"ORA-01653", DatabaseFailure::DiskFull},         {"ORA-01654", DatabaseFailure::DiskFull},
        {"ORA-01536", DatabaseFailure::DiskFull},
    };
    for (const auto& k : kinds)
        if (code == QLatin1String(k.code)) return k.kind;
    return DatabaseFailure::Other;
}

QString databaseFailureText(DatabaseFailure failure, DatabaseAction action)
{
    QString what;
    QString advice;
    switch (failure) {
    // Returns before an outcome is chosen; databaseErrorMessage relies on this empty string to
    // recognise a kind without a text.
    case DatabaseFailure::Other: return QString();
    case DatabaseFailure::ConnectionLost:
        what = QStringLiteral("A conexão com o banco de dados foi perdida");
        advice = QStringLiteral("Confira os dados e tente de novo.");
        break;
    case DatabaseFailure::Unreachable:
        what = QStringLiteral("O servidor de banco de dados não responde");
        advice = QStringLiteral("Verifique a rede e tente de novo; se continuar, chame o suporte.");
        break;
    case DatabaseFailure::NoFreeConnection:
        what = QStringLiteral("O servidor de banco de dados não tem conexões livres no momento");
        advice = QStringLiteral("Tente de novo em instantes; se continuar, peça ao suporte que aumente o limite de "
                                "conexões do servidor.");
        break;
    case DatabaseFailure::TimedOut:
        what = QStringLiteral("O banco de dados não respondeu dentro do tempo limite");
        advice = QStringLiteral("Tente de novo em instantes; se continuar, chame o suporte.");
        break;
    case DatabaseFailure::Cancelled:
        what = QStringLiteral("A espera pelo banco de dados foi cancelada");
        advice = QStringLiteral("Os dados digitados continuam na tela.");
        break;
    case DatabaseFailure::Locked:
        what = QStringLiteral("O banco de dados está ocupado com a gravação de outra estação e não liberou a tempo");
        advice = QStringLiteral("Tente de novo em instantes.");
        break;
    case DatabaseFailure::DiskFull:
        what = QStringLiteral("O disco do banco de dados está cheio");
        advice = QStringLiteral("Peça ao suporte que libere espaço e tente de novo.");
        break;
    }
    QString outcome;
    switch (action) {
    case DatabaseAction::Write: outcome = QStringLiteral("nada foi gravado"); break;
    case DatabaseAction::Read: outcome = QStringLiteral("a lista não foi alterada"); break;
    case DatabaseAction::Logon: outcome = QStringLiteral("não foi possível entrar"); break;
    }
    // At a logon the advice about typed data staying on the screen does not apply, so only the
    // first sentence remains.
    if (failure == DatabaseFailure::Cancelled && action == DatabaseAction::Logon)
        advice.clear();
    // Locked with Read ends in "não liberou a tempo; a lista não foi alterada. Tente de novo em
    // instantes." With the advice cleared, the join leaves a space after the full stop, which
    // trimmed() removes.
    return QStringList{what + QStringLiteral("; ") + outcome + QLatin1Char('.'), advice}.join(QLatin1Char(' ')).trimmed();
}

QString databaseErrorMessage(const QString& code, const QString& databaseText, DatabaseAction action)
{
    const QString text = databaseFailureText(classifyDatabaseError(code), action);
    if (text.isEmpty()) return databaseText;
    // The engines' texts begin with their code already.
    const QString own =
        code.isEmpty() || databaseText.startsWith(code) ? databaseText : code + QStringLiteral(": ") + databaseText;
    // For ORA-00060, a text "ORA-00060: deadlock detected" goes into the parentheses as it stands,
    // while "deadlock detected" alone gets "ORA-00060: " in front, so the support staff see the
    // code either way.
    return text + QStringLiteral("\n(") + own + QLatin1Char(')');
}

// Stands apart from the failure kinds because the work was saved: the Write outcome "nada foi
// gravado" would be false here.
QString unconfirmedCommitText()
{
    return QStringLiteral("A gravação foi concluída no servidor de banco de dados, mas o servidor de espera (a "
                          "réplica) não a confirmou a tempo. Avise o suporte: se o servidor principal falhar antes "
                          "de a réplica recebê-la, esta gravação pode se perder.");
}

}  // namespace erp
