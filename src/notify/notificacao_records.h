#pragma once
// The records a caller fills to queue e-mail notifications: the placeholders (TTag) of a
// recipient entity (TEntidade), the files to attach (TAnexo) and the notification itself
// (TNotificacoes). Plain classes with public fields; every scalar is a variant so that a caller
// may put a number, a text or nothing.
//
// Ownership: an entity owns its tags. A notification owns its attachment list and its default
// entity; the attachments in the list, and an entity put in place of the default one, stay the
// caller's, who keeps them alive while the notification is used.

#include "notify/string_object_list.h"
#include "platform/core/variant.h"

#include <memory>

// One placeholder: variavel as written in the subject or body (e.g. "<NUMERO_ORDEM_COMPRA>")
// and the text that replaces it.
class TTag {
public:
    TTag() = default;
    TTag(erp::Variant variavel, erp::Variant valor)
        : variavel(std::move(variavel)), valor(std::move(valor))
    {
    }

    erp::Variant variavel;
    erp::Variant valor;
};

// Tags under the text of their variavel; list order is the order of replacement.
using TTagList = StringObjectList<std::unique_ptr<TTag>>;

// The recipient entity and its placeholders.
class TEntidade {
public:
    erp::Variant idEntidade;
    // Null until the first adicionarTag.
    std::unique_ptr<TTagList> ListaTags;

    // Adds the tag under the text of its variavel; the entity takes it over.
    TTag& adicionarTag(std::unique_ptr<TTag> tag);
    // Adds a new tag holding copies of the two values.
    TTag& adicionarTag(const erp::Variant& variavel, const erp::Variant& valor);
};

// One file to attach.
class TAnexo {
public:
    erp::Variant nomeArquivo;     // the name stored and listed for the recipient
    erp::Variant caminhoArquivo;  // the full path read from disk
    erp::Variant tamanhoArquivo;  // the size as text, for the caller's own use; not queued
    erp::Variant idEntidade;      // the entity the file is for; 0 or null: every entity
};

// Attachments under their file names; the caller owns them.
using TAnexoList = StringObjectList<TAnexo*>;

// One notification.
class TNotificacoes {
public:
    TNotificacoes();
    TNotificacoes(const TNotificacoes&) = delete;
    TNotificacoes& operator=(const TNotificacoes&) = delete;

    erp::Variant chave;          // key of the business record the message is about
    erp::Variant tabela;         // its table, e.g. "TAURA_MAT.ORDEM_COMPRA"
    erp::Variant remetente;      // the sender address
    erp::Variant destinatario;   // one or more recipient addresses
    erp::Variant assunto;        // subject, with placeholders
    erp::Variant mensagem;       // body, with placeholders
    erp::Variant codigoEmpresa;  // company code
    erp::Variant idProcesso;     // the ERP's notification process
    erp::Variant nome;           // the recipient's name; not queued

    TAnexoList ListaAnexos;

    // The entity whose placeholders apply: the default, empty one until setEntidade.
    TEntidade& Entidade() const { return *entidade_; }
    // Puts the caller's entity in place of the current one and frees the default entity.
    // The caller keeps ownership of entidade.
    void setEntidade(TEntidade& entidade);

private:
    std::unique_ptr<TEntidade> entidadePadrao_;
    TEntidade* entidade_;
};

// Notifications for TF_NotifyXE::notificar; the caller owns them.
using TNotificacoesList = StringObjectList<TNotificacoes*>;
