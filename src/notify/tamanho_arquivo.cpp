/*
 * Measures attachment files, words a byte count for display and loads a file's content. A missing
 * file is an ordinary answer when measuring (-1) but an erp::Error when reading.
 */
#include "tamanho_arquivo.h"

#include "platform/core/errors.h"
#include "platform/core/number_format.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr std::int64_t kKb = 1024;
constexpr std::int64_t kMb = kKb * 1024;
constexpr std::int64_t kGb = kMb * 1024;

}  // namespace

QString FormataTamanhoBytes(std::int64_t bytes)
{
    const double tamanho = static_cast<double>(bytes);
    // The largest unit is tested first, since a count above kGb would pass the smaller tests too.
    // 1572864 bytes fail the first test, pass the second and divide to 1.5 Mb.
    if (bytes > kGb)
        return erp::formatFloat(QStringLiteral("#.## Gb"), tamanho / kGb);
    if (bytes > kMb)
        return erp::formatFloat(QStringLiteral("#.## Mb"), tamanho / kMb);
    if (bytes > kKb)
        return erp::formatFloat(QStringLiteral("#.## Kb"), tamanho / kKb);
    return erp::formatFloat(QStringLiteral("#.## bytes"), tamanho);
}

namespace notify {

std::int64_t tamanhoArquivoBytes(const QString& caminho)
{
    if (caminho.isEmpty())
        return -1;
    const QFileInfo info(caminho);
    if (!info.exists())
        return -1;
    // What size() gives for a folder depends on the file system, hence the fixed 0.
    return info.isDir() ? 0 : info.size();
}

QByteArray lerArquivo(const QString& caminho)
{
    const QFileInfo info(caminho);
    if (!info.exists())
        throw erp::Error(QStringLiteral("O arquivo \"%1\" não existe.").arg(caminho));
    if (info.isDir())
        throw erp::Error(QStringLiteral("\"%1\" é uma pasta, não um arquivo.").arg(caminho));
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw erp::Error(QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2")
                             .arg(caminho, arquivo.errorString()));
    QByteArray conteudo = arquivo.readAll();
    // readAll reports no failure itself and may return a partial content, so the error state is
    // checked before the bytes are handed on.
    if (arquivo.error() != QFileDevice::NoError)
        throw erp::Error(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2")
                             .arg(caminho, arquivo.errorString()));
    return conteudo;
}

}  // namespace notify
