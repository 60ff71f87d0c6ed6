#include "data_memo.h"

#include "control_caption.h"
#include "dialog_service.h"
#include "platform/core/number_format.h"
#include "platform/data/field.h"

#include <QGroupBox>
#include <QTextBlock>
#include <QTextCursor>

namespace erp {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

DataMemo::DataMemo(QWidget* parent)
    : DataAwareWidget<QPlainTextEdit>(parent),
      binding_([this] { showField(); }, [this] { commitToField(); },
               [this] { document()->setModified(false); })
{
    setTabChangesFocus(true);  // Tab moves on, as in the other controls
    connect(this, &QPlainTextEdit::textChanged, this, &DataMemo::enforceMaxLength);
}

QString DataMemo::text() const
{
    QString plain = toPlainText();
    return plain.replace(QLatin1Char('\n'), kCrLf);
}

void DataMemo::setText(const QString& text)
{
    QString plain = text;
    plain.replace(kCrLf, QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    setPlainText(plain);
    document()->setModified(false);
}

void DataMemo::setMaximumLength(int length)
{
    maxLength_ = length;
    enforceMaxLength();
}

void DataMemo::enforceMaxLength()
{
    if (trimming_)
        return;
    // An explicit maximum counts the text as shown. Without one the field's size limits it,
    // counted as the column stores it: a line break is CR LF, two characters.
    const bool fromColumn = maxLength_ <= 0;
    const Field* f = field();
    const int limit = !fromColumn ? maxLength_ : (f && f->dataType() == FieldType::String ? f->size() : 0);
    if (limit <= 0)
        return;
    const QString plain = toPlainText();
    auto weight = [fromColumn](QChar c) { return fromColumn && c == QLatin1Char('\n') ? 2 : 1; };
    int excess = -limit;
    for (const QChar c : plain)
        excess += weight(c);
    if (excess <= 0)
        return;
    // Takes back what was just typed or pasted: the characters before the cursor (after it,
    // when there are too few before).
    trimming_ = true;
    QTextCursor cursor = textCursor();
    int from = cursor.position();
    int to = from;
    while (from > 0 && excess > 0)
        excess -= weight(plain[--from]);
    while (to < plain.size() && excess > 0)
        excess -= weight(plain[to++]);
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    setTextCursor(cursor);
    trimming_ = false;
    if (pasting_)
        cut_ = Corte{from, to - from, limit};
}

void DataMemo::insertFromMimeData(const QMimeData* source)
{
    cut_.reset();
    pasting_ = true;
    QPlainTextEdit::insertFromMimeData(source);
    pasting_ = false;
    if (cut_)
        warnCut(*cut_);
}

// The memo is named as the user sees it: by its label, or by the group box it fills.
void DataMemo::warnCut(const Corte& corte)
{
    QString nome = controlCaption(*this);
    if (nome.isEmpty())
        if (const auto* grupo = qobject_cast<const QGroupBox*>(parentWidget()))
            nome = grupo->title();
    const QTextBlock linha = document()->findBlock(corte.position);
    const QString onde = nome.isEmpty() ? QString() : QStringLiteral(" em ") + nome;
    const QString texto =
        QStringLiteral("ATENÇÃO! O texto colado%1 passa do limite de %2 caracteres e foi cortado na linha %3, "
                       "coluna %4: %5 de fora. Por favor verifique.")
            .arg(onde, formatFloat(QStringLiteral("#,##0"), corte.limit), QString::number(linha.blockNumber() + 1),
                 formatFloat(QStringLiteral("#,##0"), corte.position - linha.position() + 1),
                 corte.removed == 1 ? QStringLiteral("1 caractere ficou")
                                    : formatFloat(QStringLiteral("#,##0"), corte.removed) + QStringLiteral(" caracteres ficaram"));
    messageDlg(texto, MsgKind::Warning, MsgButtons::Ok);
}

void DataMemo::showField()
{
    if (document()->isModified())
        return;
    if (!binding_.dataSource())
        return;  // unbound, the text is the window's own
    const Field* f = field();
    setText(f ? f->asString() : QString());
}

void DataMemo::commitToField()
{
    if (!document()->isModified() || isReadOnly() || !binding_.dataSource())
        return;
    const QString typedText = text();
    binding_.write(typedText.isEmpty() ? Variant() : Variant(typedText));
    document()->setModified(false);
    showField();
}

void DataMemo::keyPressEvent(QKeyEvent* event)
{
    if (!keyDownPasses(onKeyDown, *event)) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

}  // namespace erp
