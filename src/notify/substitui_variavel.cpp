#include "substitui_variavel.h"

namespace notify {

QString substituiVariaveis(const TTagList* tags, const QString& texto)
{
    QString resultado = texto;
    if (!tags)
        return resultado;
    for (const auto& item : *tags) {
        const QString variavel = item.object->variavel.toString();
        if (variavel.isEmpty())
            continue;  // an empty pattern would match between every two characters
        resultado.replace(variavel, item.object->valor.toString(), Qt::CaseInsensitive);
    }
    return resultado;
}

}  // namespace notify
