/*
 * Builds the bytes of an e-mail message from a Mail, using GMime for the structure and its own
 * encoders where a header holds text outside plain ASCII. mimeMessage drives the work: it checks
 * and adds the addresses, sets subject and date, then gathers the body and attachments in one
 * multipart and writes it all to memory. The mail* functions normalize text before it reaches
 * GMime. Headers encoded here are first set through GMime and then overwritten with a raw value,
 * so that order must be kept.
 */
#include "gmime_support.h"
#include "mime_message.h"

#include "platform/core/errors.h"

#include <QRegularExpression>

#include <algorithm>

namespace erp::erpdb::tool {
namespace {

void requirePlainAddress(const QString& address)
{
    static const QString dotString = QStringLiteral("[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+(\\.[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+)*");
    static const QString label = QStringLiteral("[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?");
    static const QString domain = label + QStringLiteral("(\\.") + label + QStringLiteral(")*");
    static const QRegularExpression addrSpec(QRegularExpression::anchoredPattern(dotString + u'@' + domain));
    if (!addrSpec.match(address).hasMatch())
        throw Error(QStringLiteral("not a plain e-mail address: \"%1\"").arg(mailHeaderText(address)));
}

void addAddresses(GMimeMessage* message, GMimeAddressType type, const QString& list)
{
    // An empty list adds no mailbox; the first bad address throws and abandons the whole message.
    for (const QString& address : mailAddresses(list)) {
        requirePlainAddress(address);
        g_mime_message_add_mailbox(message, type, nullptr, address.toUtf8().constData());
    }
}

// The subject as RFC 2047 encoded words ("Q", UTF-8), each of whole characters and within 75
// columns, one per line. Used for any subject that needs encoding: GMime writes text that looks
// like an encoded word as it is (a reader would decode it), and its own reader loses what
// follows a padded "B" word, which its writer makes.
QByteArray encodedWords(const QString& text)
{
    // Leaves 63 columns for the payload. An "é" takes six ("=C3=A9"), so ten fit in 60 and the
    // eleventh opens a new word.
    constexpr qsizetype kRoom = 75 - 12;  // "=?UTF-8?Q?" and "?="
    QByteArray raw;
    QByteArray word;
    const auto close = [&] {
        // The leading space makes each line after the first a continuation of the header. Readers
        // drop the white space between neighbouring encoded words, so real spaces travel inside
        // them as "_".
        if (!word.isEmpty())
            raw += " =?UTF-8?Q?" + word + "?=\n";
        word.clear();
    };
    for (qsizetype at = 0; at < text.size();) {
        // A surrogate pair is taken as one step, since converting its halves separately would lose
        // the character.
        const qsizetype length = text[at].isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
        QByteArray piece;
        for (const char byte : text.mid(at, length).toUtf8()) {
            // "=", "?" and "_" have a meaning inside a "Q" word and are therefore escaped, as are
            // all bytes above 127.
            const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9')
                               || byte == '!' || byte == '*' || byte == '+' || byte == '-' || byte == '/';
            if (plain)
                piece += byte;
            else if (byte == ' ')
                piece += '_';
            else
                piece += '=' + QByteArray(1, byte).toHex().toUpper();
        }
        if (word.size() + piece.size() > kRoom)
            close();
        word += piece;
        at += length;
    }
    close();
    return raw;
}

// Plain printable ASCII without "=?" is written by GMime as it is, folded; it reads back whole.
bool isPlainAscii(const QString& line)
{
    for (const QChar c : line)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    return !line.contains(QStringLiteral("=?"));
}

void setSubject(GMimeMessage* message, const QString& subject)
{
    const QString line = mailSubjectLine(subject);
    g_mime_message_set_subject(message, line.toUtf8().constData(), "utf-8");
    if (isPlainAscii(line))
        return;
    // The call above created this header. The raw value is written as given, which is why
    // encodedWords supplies the leading space and final newline itself.
    GMimeHeader* header = g_mime_header_list_get_header(g_mime_object_get_header_list(GMIME_OBJECT(message)), "Subject");
    g_mime_header_set_raw_value(header, encodedWords(line).constData());
}

// A header's value with one parameter in RFC 2231 form (UTF-8, percent-encoded, in sections of
// up to 60 columns): GMime quotes a plain ASCII name as it is, and readers, GMime's among them,
// decode what looks like an encoded word inside the quotes.
QByteArray withEncodedParameter(const QByteArray& value, const QByteArray& parameter, const QString& text)
{
    // "%", "*" and "'" stay out of the exclusion list because the RFC 2231 syntax uses them.
    const QByteArray encoded = text.toUtf8().toPercentEncoding("!#$&+^`|");
    QByteArray raw = " " + value;
    qsizetype at = 0;
    // Runs at least once, so an empty text still yields section 0, which alone carries the charset
    // prefix.
    for (int section = 0; at < encoded.size() || section == 0; ++section) {
        qsizetype end = std::min(at + 60, encoded.size());
        // Keeps a "%XX" escape whole: with "%" at index 59 and end at 60, the cut moves back to 59
        // and the next section starts with that "%".
        if (end < encoded.size() && encoded.lastIndexOf('%', end - 1) >= end - 2)
            end = encoded.lastIndexOf('%', end - 1);
        raw += ";\n\t" + parameter + '*' + QByteArray::number(section) + "*=" + (section == 0 ? "utf-8''" : "")
               + encoded.mid(at, end - at);
        at = end;
    }
    return raw + '\n';
}

GPtr<GMimePart> attachmentPart(const MailAttachment& attachment)
{
    const bool pdf = attachment.name.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
    GPtr<GMimePart> part(g_mime_part_new_with_type("application", pdf ? "pdf" : "octet-stream"));
    const QString name = mailHeaderText(attachment.name);
    // Sets both the "name" of Content-Type and the "filename" of Content-Disposition, so both
    // headers exist for the raw values below.
    g_mime_part_set_filename(part.get(), name.toUtf8().constData());
    if (!isPlainAscii(name)) {
        GMimeHeaderList* headers = g_mime_object_get_header_list(GMIME_OBJECT(part.get()));
        g_mime_header_set_raw_value(g_mime_header_list_get_header(headers, "Content-Type"),
                                    withEncodedParameter(pdf ? "application/pdf" : "application/octet-stream", "name", name).constData());
        g_mime_header_set_raw_value(g_mime_header_list_get_header(headers, "Content-Disposition"),
                                    withEncodedParameter("attachment", "filename", name).constData());
    }
    GPtr<GMimeStream> data(g_mime_stream_mem_new_with_buffer(attachment.data.constData(), std::size_t(attachment.data.size())));
    // DEFAULT says the bytes in the stream are not encoded yet; the base64 set on the part is
    // applied when the message is written.
    GPtr<GMimeDataWrapper> content(g_mime_data_wrapper_new_with_stream(data.get(), GMIME_CONTENT_ENCODING_DEFAULT));
    g_mime_part_set_content(part.get(), content.get());
    g_mime_part_set_content_encoding(part.get(), GMIME_CONTENT_ENCODING_BASE64);
    return part;
}

}  // namespace

QStringList mailAddresses(const QString& list)
{
    static const QRegularExpression separator(QStringLiteral("[;,]"));
    QStringList addresses;
    for (const QString& entry : list.split(separator)) {
        const QString address = entry.trimmed();
        if (!address.isEmpty())
            addresses << address;
    }
    return addresses;
}

// Swaps each control character for one space, so "A\r\nB" becomes "A", two spaces, "B". A line
// break left in a value could start another header.
QString mailHeaderText(const QString& text)
{
    QString line = text;
    for (QChar& c : line)
        if (c.category() == QChar::Other_Control)
            c = u' ';
    return line;
}

// Trims after the replacement, so leading tabs and line breaks go too; other Unicode spaces stay.
// A subject of spaces alone becomes empty.
QString mailSubjectLine(const QString& subject)
{
    const QString line = mailHeaderText(subject);
    qsizetype begin = 0;
    qsizetype end = line.size();
    while (begin < end && line[begin] == u' ')
        ++begin;
    while (end > begin && line[end - 1] == u' ')
        --end;
    return line.mid(begin, end - begin);
}

QString mailBodyText(const QString& body)
{
    QString text = body;
    // Pairs go first: replacing lone carriage returns beforehand would turn each "\r\n" into two
    // line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

QByteArray mimeMessage(const Mail& mail)
{
    // Set up on the first message, torn down at exit.
    static const GMimeRuntime runtime;
    GPtr<GMimeMessage> message(g_mime_message_new(TRUE));
    addAddresses(message.get(), GMIME_ADDRESS_TYPE_FROM, mail.from);
    addAddresses(message.get(), GMIME_ADDRESS_TYPE_TO, mail.to);
    setSubject(message.get(), mail.subject);
    // GDateTime is not a GObject, so GPtr cannot hold it and it needs its own unref.
    GDateTime* now = g_date_time_new_now_local();
    g_mime_message_set_date(message.get(), now);
    g_date_time_unref(now);

    GPtr<GMimeMultipart> mixed(g_mime_multipart_new_with_subtype("mixed"));
    GPtr<GMimeTextPart> body(g_mime_text_part_new_with_subtype("plain"));
    g_mime_text_part_set_text(body.get(), mailBodyText(mail.body).toUtf8().constData());
    g_mime_multipart_add(mixed.get(), GMIME_OBJECT(body.get()));
    // The multipart takes its own reference, so the temporary part may be released at the end of
    // the statement.
    for (const MailAttachment& attachment : mail.attachments)
        g_mime_multipart_add(mixed.get(), GMIME_OBJECT(attachmentPart(attachment).get()));
    g_mime_message_set_mime_part(message.get(), GMIME_OBJECT(mixed.get()));

    GPtr<GMimeStream> out(g_mime_stream_mem_new());
    if (g_mime_object_write_to_stream(GMIME_OBJECT(message.get()), nullptr, out.get()) < 0)
        throw Error(QStringLiteral("cannot build the MIME message"));
    // The array belongs to the stream, so its bytes are copied before out is released.
    const GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(out.get()));
    return QByteArray(reinterpret_cast<const char*>(bytes->data), qsizetype(bytes->len));
}

}  // namespace erp::erpdb::tool
