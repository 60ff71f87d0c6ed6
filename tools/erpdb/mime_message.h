#pragma once
// The outbox's e-mail as a standard MIME message, built by GMime: a text part with the body and
// one base64 part per attachment, headers encoded as RFC 2047 and RFC 2231 say.
//
// Whatever the texts hold, the message keeps the shape above, and each text reads back from it:
// - an address must be a plain one as SMTP sends it (RFC 5321: a dot-string, '@', a domain of
//   letter-digit-hyphen labels; no quoted local parts or domain literals); anything else is
//   refused with Error, since a mail client would read it as something else (another
//   recipient, a header, another domain, nothing at all);
// - a header holds one line: control characters in the subject (line breaks among them) become
//   spaces, and blanks at either end are dropped; the rest reads back as it was given, even
//   text that looks like an encoded word (a subject that is not plain ASCII is written as
//   "Q" encoded words);
// - an attachment's name is a header's text too: its control characters become spaces (a name
//   that is not plain ASCII is written in RFC 2231 form);
// - the body's line breaks become LF, as every mail client writes them;
// - attachment contents are kept as they are.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace erp::erpdb::tool {

struct MailAttachment {
    QString name;
    QByteArray data;
};

struct Mail {
    QString from;  // address lists: addresses separated by ';' or ','
    QString to;
    QString subject;
    QString body;
    std::vector<MailAttachment> attachments;
};

// The addresses of a list: split at ';' and ',', blanks around each dropped, empty ones skipped.
QStringList mailAddresses(const QString& list);

// A text as a header carries it (an attachment's name): control characters made spaces.
QString mailHeaderText(const QString& text);
// The subject as the message carries it (see above).
QString mailSubjectLine(const QString& subject);
// The body as the message carries it (see above).
QString mailBodyText(const QString& body);

// The message, dated now. Raises Error naming an address that is not a plain mailbox (local-part@domain, as SMTP sends it).
QByteArray mimeMessage(const Mail& mail);

}  // namespace erp::erpdb::tool
