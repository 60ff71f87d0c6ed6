#pragma once
// Placeholder replacement in a notification's subject and body.

#include "notify/notificacao_records.h"

#include <QString>

namespace notify {

// texto with, for each tag in list order, every occurrence of its variavel replaced by its valor
// (both as text). Matching ignores case, Unicode-aware. The replacement runs on the running
// text, so a value holding a later tag's variable is replaced in turn. A tag with an empty
// variable replaces nothing; without a list the text comes back unchanged.
QString substituiVariaveis(const TTagList* tags, const QString& texto);

}  // namespace notify
