#pragma once
// The two statements of the notification queue writer.

#include <QStringList>

namespace notify {

// One queue row. It commits with its attachments, never before them: the delivery service must
// not find it without its files. Parameters: id_notificacao, id_processo_notificacao, tipo,
// remetente, destinatario, assunto, mensagem, tabela, chave, codigo_empresa.
inline QStringList sqlInsereNotificacao()
{
    return {
        QStringLiteral("BEGIN"),
        QStringLiteral("insert into taura.notificacao"),
        QStringLiteral("(id_notificacao, id_processo_notificacao, data_criacao, usuario_criacao,"),
        QStringLiteral(" tipo, remetente, destinatario, assunto, mensagem, enviado, tabela, chave,"),
        QStringLiteral(" codigo_empresa)"),
        QStringLiteral("values"),
        QStringLiteral("(:id_notificacao,"),
        QStringLiteral(":id_processo_notificacao,"),
        QStringLiteral("trunc(sysdate),"),
        QStringLiteral("trim(user),"),
        QStringLiteral(":tipo,"),
        QStringLiteral(":remetente,"),
        QStringLiteral(":destinatario,"),
        QStringLiteral(":assunto,"),
        QStringLiteral(":mensagem,"),
        QStringLiteral("0,"),
        QStringLiteral(":tabela,"),
        QStringLiteral(":chave,"),
        QStringLiteral(":codigo_empresa);"),
        QStringLiteral("END;"),
    };
}

// One attachment row; its own id comes from the sequence inside the statement. Parameters:
// ID_NOTIFICACAO, ANEXO (the file's bytes), NOME_ARQUIVO.
inline QStringList sqlInsereAnexo()
{
    return {
        QStringLiteral("INSERT INTO TAURA.NOTIFICACAO_ANEXO"),
        QStringLiteral("(ID_NOTIFICACAO_ANEXO, ID_NOTIFICACAO, ANEXO, NOME_ARQUIVO)"),
        QStringLiteral("VALUES"),
        QStringLiteral("(TAURA.SQ_NOTIFICACAO_ANEXO.NEXTVAL, :ID_NOTIFICACAO, :ANEXO, :NOME_ARQUIVO)"),
    };
}

// What was written of one notification (ID_NOTIFICACAO), taken back: its attachments, then its
// row.
inline QStringList sqlRetiraAnexos()
{
    return {QStringLiteral("DELETE FROM TAURA.NOTIFICACAO_ANEXO WHERE ID_NOTIFICACAO = :ID_NOTIFICACAO")};
}
inline QStringList sqlRetiraNotificacao()
{
    return {QStringLiteral("DELETE FROM TAURA.NOTIFICACAO WHERE ID_NOTIFICACAO = :ID_NOTIFICACAO")};
}

}  // namespace notify
