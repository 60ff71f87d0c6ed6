#pragma once
// Placeholder replacement in a notification's subject and body.

#include "notify/notificacao_records.h"

#include <QString>

namespace notify {

// Where the replaced text goes, which decides how a value is written into it: a plain-text body
// takes values as they are; an HTML body takes them escaped, so that "A & B <Ltda>" reads as
// written; a mail header (the subject) never takes a line break, which would start a header of
// the value's making.
enum class Destino { Texto, Html, Cabecalho };

// texto with, for each tag in list order, every occurrence of its variavel replaced by its valor
// (both as text). Matching ignores case, Unicode-aware. The replacement runs on the running
// text, so a value holding a later tag's variable is replaced in turn (an escaped HTML value no
// longer holds one). A tag with an empty variable replaces nothing; without a list the text
// comes back unchanged, except that a header loses its line breaks all the same.
QString substituiVariaveis(const TTagList* tags, const QString& texto, Destino destino = Destino::Texto);

// Whether a body template is HTML: beside the placeholders it holds an HTML element or a
// document type.
bool corpoHtml(const QString& texto);
// The value as HTML text or attribute value: & < > " ' as character references.
QString escapaHtml(const QString& valor);
// The text on one line: each run of line breaks (CR, LF, and Unicode's line and paragraph
// separators, next line, vertical tab, form feed) one blank.
QString umaLinha(const QString& texto);

}  // namespace notify
