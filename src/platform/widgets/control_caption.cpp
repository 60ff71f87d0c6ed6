/*
 * Searches the control's whole window for the label whose buddy it is and reduces that label's
 * text to a plain caption.
 */
#include "control_caption.h"

#include <QLabel>
#include <QRegularExpression>
#include <QWidget>

namespace erp {

QString controlCaption(const QWidget& control)
{
    const QWidget* window = control.window();
    if (!window)
        return QString();
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (label->buddy() != &control)
            continue;
        QString text = label->text();
        // Drops an & that no other & follows: "&Nome" gives "Nome", and "A && B" already becomes
        // "A & B" here.
        text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
        text.replace(QStringLiteral("&&"), QStringLiteral("&"));
        text = text.trimmed();
        while (text.endsWith(QLatin1Char(':')))
            text.chop(1);
        return text.trimmed();
    }
    return QString();
}

}  // namespace erp
