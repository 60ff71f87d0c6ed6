// The outbox's MIME writer given any subject, body, addresses and attachment: the message it
// writes must read back, through GMime's parser, as exactly what it was given (see
// tools/erpdb/mime_message.h for what it normalises) and as nothing more.

#include "gmime_support.h"
#include "input_targets.h"
#include "mime_message.h"
#include "target_support.h"

#include <QByteArray>
#include <QSet>

namespace erp::fuzz {
namespace {

using erpdb::tool::GPtr;

const QString kFrom = QStringLiteral("compras@empresa.com.br");

QString utf8(const char* text)
{
    return QString::fromUtf8(text);
}

// The names of an entity's headers, each once and each one the writer writes there.
void requireHeaders(GMimeObject* object, const QSet<QByteArray>& allowed, const char* property)
{
    GMimeHeaderList* headers = g_mime_object_get_header_list(object);
    QSet<QByteArray> seen;
    for (int k = 0; k < g_mime_header_list_get_count(headers); ++k) {
        const QByteArray name = QByteArray(g_mime_header_get_name(g_mime_header_list_get_header_at(headers, k))).toLower();
        require(allowed.contains(name) && !seen.contains(name), property);
        seen.insert(name);
    }
}

// The raw header block: "Name: value" lines and their continuations, names the writer writes.
void requireRawHeaders(const QByteArray& eml, const QSet<QByteArray>& allowed)
{
    const qsizetype end = eml.indexOf("\n\n");
    require(end > 0, "the message has a header block");
    for (const QByteArray& line : eml.left(end).split('\n')) {
        require(!line.contains('\r') && !line.isEmpty(), "a header line holds no stray line break");
        if (line.startsWith(' ') || line.startsWith('\t'))
            continue;
        const qsizetype colon = line.indexOf(':');
        require(colon > 0 && allowed.contains(line.left(colon).toLower()), "a header line is one the writer writes");
    }
}

// The mailbox an address names: the domain in any letter case is the same domain.
QString mailbox(const QString& address)
{
    const qsizetype at = address.lastIndexOf(u'@');
    return at < 0 ? address : address.left(at) + address.mid(at).toLower();
}

QStringList mailboxes(const QStringList& addresses)
{
    QStringList out;
    for (const QString& address : addresses)
        out << mailbox(address);
    return out;
}

QStringList mailboxes(GMimeMessage* message, GMimeAddressType type)
{
    QStringList out;
    InternetAddressList* list = g_mime_message_get_addresses(message, type);
    for (int k = 0; k < internet_address_list_length(list); ++k) {
        InternetAddress* address = internet_address_list_get_address(list, k);
        require(INTERNET_ADDRESS_IS_MAILBOX(address), "a recipient is a mailbox");
        // The address as it travels: GMime shows an IDN domain's "xn--" labels decoded, and
        // lower-cases such a domain.
        out << mailbox(utf8(internet_address_mailbox_get_idn_addr(INTERNET_ADDRESS_MAILBOX(address))));
    }
    return out;
}

QByteArray decodedContent(GMimePart* part)
{
    GPtr<GMimeStream> out(g_mime_stream_mem_new());
    g_mime_data_wrapper_write_to_stream(g_mime_part_get_content(part), out.get());
    const GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(out.get()));
    return QByteArray(reinterpret_cast<const char*>(bytes->data), qsizetype(bytes->len));
}

}  // namespace

int mimeMessage(const std::uint8_t* data, std::size_t size)
{
    // The bytes split at their first four NULs into subject, body, address list and attachment
    // name; the rest is the attachment's content.
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QStringList texts;
    qsizetype from = 0;
    while (texts.size() < 4) {
        const qsizetype nul = bytes.indexOf('\0', from);
        const qsizetype end = nul < 0 ? bytes.size() : nul;
        texts << QString::fromUtf8(bytes.mid(from, end - from));
        from = nul < 0 ? end : nul + 1;
    }
    const erpdb::tool::Mail mail{kFrom, texts[2], texts[0], texts[1], {{texts[3], bytes.mid(from)}}};

    QByteArray eml;
    try {
        eml = erpdb::tool::mimeMessage(mail);
    } catch (const Error&) {
        // Refused: an address the message could not carry as it is.
        return 0;
    }

    static const QSet<QByteArray> messageHeaders{"from", "to", "subject", "date", "message-id", "mime-version", "content-type"};
    requireRawHeaders(eml, messageHeaders);
    static const erpdb::tool::GMimeRuntime runtime;
    GPtr<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(eml.constData(), std::size_t(eml.size())));
    GPtr<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
    GPtr<GMimeMessage> message(g_mime_parser_construct_message(parser.get(), nullptr));
    require(message != nullptr, "the message parses back");
    requireHeaders(GMIME_OBJECT(message.get()), messageHeaders, "the message has the writer's headers only");

    require(mailboxes(message.get(), GMIME_ADDRESS_TYPE_FROM) == QStringList{kFrom}, "the sender reads back");
    require(mailboxes(message.get(), GMIME_ADDRESS_TYPE_TO) == mailboxes(erpdb::tool::mailAddresses(mail.to)), "the recipients read back");
    require(utf8(g_mime_message_get_subject(message.get())) == erpdb::tool::mailSubjectLine(mail.subject), "the subject reads back");

    GMimeObject* top = g_mime_message_get_mime_part(message.get());
    require(GMIME_IS_MULTIPART(top) && g_mime_multipart_get_count(GMIME_MULTIPART(top)) == 2, "a body and one attachment");
    GMimeObject* body = g_mime_multipart_get_part(GMIME_MULTIPART(top), 0);
    require(GMIME_IS_TEXT_PART(body), "the body is a text part");
    requireHeaders(body, {"content-type", "content-transfer-encoding"}, "the body has the writer's headers only");
    char* text = g_mime_text_part_get_text(GMIME_TEXT_PART(body));
    const QString bodyText = utf8(text);
    g_free(text);
    require(bodyText == erpdb::tool::mailBodyText(mail.body), "the body reads back");

    GMimeObject* attachment = g_mime_multipart_get_part(GMIME_MULTIPART(top), 1);
    require(GMIME_IS_PART(attachment), "the attachment is a part");
    requireHeaders(attachment, {"content-type", "content-disposition", "content-transfer-encoding"},
                   "the attachment has the writer's headers only");
    require(utf8(g_mime_part_get_filename(GMIME_PART(attachment))) == erpdb::tool::mailHeaderText(mail.attachments[0].name), "the attachment's name reads back");
    require(decodedContent(GMIME_PART(attachment)) == mail.attachments[0].data, "the attachment's content reads back");
    return 0;
}

}  // namespace erp::fuzz
