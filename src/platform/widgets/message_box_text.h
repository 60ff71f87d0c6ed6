#pragma once
// What a message box shows of a long text. A box grows with its text: the end of a sending that
// listed 661 orders made a box 32,767 pixels tall, whose buttons nobody could reach. Past
// kBoxLines lines or kBoxChars characters the box shows the first lines and says how many more
// there are; the whole text goes to the box's details, which scroll.

#include <QString>

namespace erp {

struct MessageBoxText {
    QString text;     // the box's own text
    QString details;  // the whole text when the box's own is a summary; empty otherwise
};

constexpr int kBoxLines = 15;
constexpr int kBoxChars = 1000;

MessageBoxText messageBoxText(const QString& text);

}  // namespace erp
