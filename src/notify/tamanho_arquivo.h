#pragma once
// File sizes for the attachment list, and the bytes of an attached file.

#include <QByteArray>
#include <QString>
#include <cstdint>

// A byte count as text with at most two decimals and its unit: "1024 bytes", "1,5 Kb",
// "1024 Kb", "3 Gb". A unit is used only above its size (more than 1,024 bytes gives Kb, more
// than 1 MiB Mb, more than 1 GiB Gb); anything up to 1,024, -1 included, stays in bytes.
QString FormataTamanhoBytes(std::int64_t bytes);

namespace notify {

// The size in bytes of the file or folder at the path (0 for a folder), or -1 when nothing is
// there.
std::int64_t tamanhoArquivoBytes(const QString& caminho);

// The whole content of the file, byte for byte. Raises erp::Error naming the path when the file
// is missing or cannot be read.
QByteArray lerArquivo(const QString& caminho);

}  // namespace notify
