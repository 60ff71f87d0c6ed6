#pragma once
// The purchase order document of chosen orders written to a PDF file without any window: what
// the demo host's --pdf runs, for users and for tests. A print, not a sending: the orders are
// marked as sent only when asked.

#include <QString>
#include <QStringList>

namespace orders {

// ordens: "YEAR/NUMBER" each. Every order must exist and have approved items; otherwise Error
// names the first that fails and nothing is written or marked. Gives the number of orders
// written.
int gravaDocumentoPdf(const QString& caminho, const QStringList& ordens, bool marcaEnviadas);

}  // namespace orders
