// The outbox's MIME writer on the inputs that broke it once: each still keeps the fuzz target's
// property, and what a hostile text tried to become is nowhere in the written message.

#include "mime_message.h"
#include "platform/core/errors.h"
#include "targets/input_targets.h"

#include <gtest/gtest.h>

namespace erp::fuzz {
namespace {

using erpdb::tool::Mail;

// One set of texts for the writer; the subject and the attachment's name vary, and the body and
// the recipient are the same for all cases.
struct WriterCase {
    const char* what;
    QString subject;
    QString name;
    QString expectedSubject;  // as it reads back
};

// Each line break character in a subject becomes one blank, so CR LF gives the two blanks in "x
// Bcc: evil@x". A text that merely looks like an encoded word must read back as typed and not
// decoded. In the long subject, 40 characters of three UTF-8 bytes each make 120 bytes, too many
// for a single encoded word.
const WriterCase kCases[] = {
    {"a line break in the subject", QStringLiteral("x\r\nBcc: evil@x"), QStringLiteral("a.pdf"), QStringLiteral("x  Bcc: evil@x")},
    {"an encoded word's look-alike in the subject", QStringLiteral("Pedido =?utf-8?q?n=C3=A3o?= aprovado"), QStringLiteral("a.pdf"),
     QStringLiteral("Pedido =?utf-8?q?n=C3=A3o?= aprovado")},
    {"a long subject GMime would write as padded words",
     QStringLiteral("Cotação %1 e mais texto").arg(QString(40, QChar(0xFFFD))), QStringLiteral("a.pdf"),
     QStringLiteral("Cotação %1 e mais texto").arg(QString(40, QChar(0xFFFD)))},
    {"an encoded word's look-alike in the attachment's name", QStringLiteral("Ordem"), QStringLiteral("  =?utf-8?q?n=C3=A2o?= .pdf"),
     QStringLiteral("Ordem")},
    {"a line break in the attachment's name", QStringLiteral("Ordem"), QStringLiteral("a\nBcc: evil@x\n.pdf"), QStringLiteral("Ordem")},
};

// Joins subject, body, recipient, attachment name and content with zero bytes. The zero is added
// as a character because the string literal "\0" would add nothing.
QByteArray fuzzInput(const WriterCase& c, const QString& to)
{
    return c.subject.toUtf8() + '\0' + "corpo" + '\0' + to.toUtf8() + '\0' + c.name.toUtf8() + '\0' + "%PDF";
}

TEST(MimeMessageWriter, HostileTextsStayInTheirPlace)
{
    for (const WriterCase& c : kCases) {
        SCOPED_TRACE(c.what);
        const QByteArray input = fuzzInput(c, QStringLiteral("vendas@fornecedor.com.br"));
        // The unqualified name is the fuzz target, which aborts if its property is broken. The
        // writer itself is called below by its full name; only Mail is imported from its
        // namespace.
        mimeMessage(reinterpret_cast<const std::uint8_t*>(input.constData()), std::size_t(input.size()));
        const QByteArray eml = erpdb::tool::mimeMessage({QStringLiteral("compras@empresa.com.br"), QStringLiteral("vendas@fornecedor.com.br"),
                                                         c.subject, QStringLiteral("corpo"), {{c.name, "%PDF"}}});
        // The words may remain inside another header's text; what must not happen is that they
        // begin a line, where they would be a header of their own.
        EXPECT_FALSE(eml.contains("\nBcc:")) << eml.constData();
        EXPECT_EQ(erpdb::tool::mailSubjectLine(c.subject), c.expectedSubject);
    }
}

TEST(MimeMessageWriter, RefusesAnAddressThatIsNoPlainSmtpAddress)
{
    // The recipient text may hold several addresses, separated by semicolons or commas, with
    // blanks and empty entries between them. A plus sign is accepted before the @ but not in the
    // domain, and a domain label may not begin with a hyphen.
    const struct {
        QString to;
        bool refused;
    } cases[] = {
        {QStringLiteral("a@b.c\r\nBcc: evil@x"), true},
        {QStringLiteral("\"q q\"@b.c"), true},
        {QStringLiteral("Nome <a@b.c>"), true},
        {QStringLiteral("a@b.c (x)"), true},
        {QStringLiteral("semarroba"), true},
        {QStringLiteral("a@@b.c"), true},
        {QStringLiteral("a@fornecedor.xn-.xn--com.br"), true},
        {QStringLiteral("a@b+c.com"), true},
        {QStringLiteral("a@-b.com"), true},
        {QStringLiteral("vendas@fornecedor.com.br; compras+oc@x.com.br ,, "), false},
        {QStringLiteral("o'brien@x.ie"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to.toStdString());
        // The other fields are the same in all cases, so a refusal can only come from the
        // recipient.
        const Mail mail{QStringLiteral("compras@empresa.com.br"), c.to, QStringLiteral("Ordem"), QString(), {}};
        if (c.refused)
            EXPECT_THROW(erpdb::tool::mimeMessage(mail), Error);
        else
            EXPECT_NO_THROW(erpdb::tool::mimeMessage(mail));
    }
}

}  // namespace
}  // namespace erp::fuzz
