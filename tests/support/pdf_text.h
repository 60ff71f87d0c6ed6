#pragma once
// A PDF read back as a user's tools read it: the text of each page, through poppler's
// pdftotext (package poppler-utils, installed by the setup).

#include <QProcess>
#include <QString>
#include <QStringList>

namespace erp::test {

// The text of each page in reading order (-layout keeps a line's parts on one line); empty
// when the file cannot be read.
inline QStringList pdfPages(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                path, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(u'\f');
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// The page's text with every run of blanks made one blank, for looking up phrases.
inline QString simplified(const QString& page)
{
    QStringList lines = page.split(u'\n');
    for (QString& line : lines)
        line = line.simplified();
    return lines.join(u'\n');
}

}  // namespace erp::test
