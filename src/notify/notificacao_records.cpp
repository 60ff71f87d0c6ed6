/*
 * Gives tags to an entity, creating its list on first use, and swaps a notification's default
 * entity for the caller's.
 */
#include "notificacao_records.h"

TTag& TEntidade::adicionarTag(std::unique_ptr<TTag> tag)
{
    if (!ListaTags)
        ListaTags = std::make_unique<TTagList>();
    // Pointer and text are read before the move empties tag; for a null tag, add throws before the
    // final dereference.
    TTag* added = tag.get();
    const QString variavel = tag ? tag->variavel.toString() : QString();
    ListaTags->add(variavel, std::move(tag));
    return *added;
}

TTag& TEntidade::adicionarTag(const erp::Variant& variavel, const erp::Variant& valor)
{
    return adicionarTag(std::make_unique<TTag>(variavel, valor));
}

TNotificacoes::TNotificacoes()
    : entidadePadrao_(std::make_unique<TEntidade>()), entidade_(entidadePadrao_.get())
{
}

void TNotificacoes::setEntidade(TEntidade& entidade)
{
    if (&entidade == entidadePadrao_.get())
        return;  // handing back the default entity must not free it
    entidade_ = &entidade;
    entidadePadrao_.reset();
}
