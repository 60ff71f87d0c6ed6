/*
 * Ties each radio button to a value through one index, which serves as button id and as position
 * in buttons_ and values_. showField() turns the field's text into an index and checks that
 * button, while clicked() goes the other way and writes the value. The group watches its buttons'
 * focus events through eventFilter(), so that leaving them for another control runs the exit once.
 */
#include "data_radio_group.h"

#include "control_exit.h"
#include "event_guard.h"
#include "hint.h"
#include "platform/data/field.h"

#include <QApplication>
#include <QGridLayout>
#include <QRadioButton>

namespace erp {

DataRadioGroup::DataRadioGroup(QWidget* parent)
    : QGroupBox(parent),
      binding_([this] { showField(); }, [this] { commitToField(); }),
      layout_(new QGridLayout(this))
{
    group_.setExclusive(true);
    connect(&group_, &QButtonGroup::idClicked, this, &DataRadioGroup::clicked);
}

void DataRadioGroup::setHint(const QString& hint)
{
    erp::setHint(*this, hint);
}

void DataRadioGroup::setItems(const QStringList& captions, const QStringList& values, int columns)
{
    for (QRadioButton* b : buttons_)
        delete b;
    buttons_.clear();
    values_ = values;
    const int perColumn = qMax(1, columns);
    // Rounds up, so that a partly filled last column still fits: 5 captions in 2 columns give (5 +
    // 1) / 2 = 3 rows, and item 3 lands in row 0 of column 1.
    const int rows = (static_cast<int>(captions.size()) + perColumn - 1) / perColumn;
    for (int i = 0; i < captions.size(); ++i) {
        auto* b = new QRadioButton(captions[i], this);
        // Uses the group's name as it is now: "kind" gives "kind0", "kind1". Renaming the group
        // later leaves the buttons' names unchanged.
        b->setObjectName(objectName() + QString::number(i));
        b->installEventFilter(this);
        group_.addButton(b, i);
        // Filled column by column, as the desktop toolkit lays out its radio groups.
        layout_->addWidget(b, i % qMax(1, rows), i / qMax(1, rows));
        buttons_.push_back(b);
    }
    showField();
}

QRadioButton* DataRadioGroup::button(int index) const
{
    return index >= 0 && index < static_cast<int>(buttons_.size()) ? buttons_[index] : nullptr;
}

int DataRadioGroup::itemIndex() const
{
    return group_.checkedId();
}

void DataRadioGroup::setItemIndex(int index)
{
    if (QRadioButton* b = button(index)) {
        b->setChecked(true);
        // Focus given to the group goes to the checked button, or to the first one when none is
        // checked.
        setFocusProxy(b);
        return;
    }
    // No item: an exclusive group cannot uncheck its last button by itself.
    group_.setExclusive(false);
    for (QRadioButton* b : buttons_)
        b->setChecked(false);
    group_.setExclusive(true);
    setFocusProxy(buttons_.empty() ? nullptr : buttons_.front());
}

QString DataRadioGroup::value() const
{
    const int i = itemIndex();
    return i >= 0 && i < values_.size() ? values_[i] : QString();
}

int DataRadioGroup::fieldIndex() const
{
    // A null field matches no item, not even one whose value is empty. Otherwise the first match
    // counts, ignoring case, so "s" in the field checks an item with "S".
    const Field* f = field();
    if (!f || f->isNull())
        return -1;
    const QString text = f->asString();
    for (int i = 0; i < values_.size(); ++i) {
        if (values_[i].compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void DataRadioGroup::showField()
{
    setItemIndex(fieldIndex());
}

void DataRadioGroup::clicked(int index)
{
    // Qt has already checked the clicked button. Showing the field again undoes that in a
    // read-only group; a click on the field's current item ends here too, without a write or
    // onClick.
    if (readOnly_ || (binding_.dataSource() && index == fieldIndex() && field())) {
        showField();
        return;
    }
    if (binding_.dataSource() && index < values_.size()) {
        // When the write does not go through, the buttons return to the field's value and onClick
        // is skipped.
        if (!guarded([&] { binding_.write(values_[index]); })) {
            showField();
            return;
        }
    }
    setItemIndex(index);
    if (onClick)
        guarded(onClick);
}

void DataRadioGroup::commitToField()
{
    // With no item checked nothing is written, so a field value that matches no item survives a
    // commit.
    const int i = itemIndex();
    if (readOnly_ || !field() || i < 0 || i == fieldIndex() || i >= values_.size())
        return;
    binding_.write(values_[i]);
}

bool DataRadioGroup::ownsFocus() const
{
    const QWidget* focused = QApplication::focusWidget();
    return focused && (focused == this || isAncestorOf(focused));
}

bool DataRadioGroup::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        entered_ = true;
    } else if (event->type() == QEvent::FocusOut) {
        auto* focusEvent = static_cast<QFocusEvent*>(event);
        // Moving between the group's own buttons is no exit.
        if (entered_ && movesWithinWindow(*focusEvent) && !ownsFocus()) {
            entered_ = false;
            if (!runExit(*this)) {
                // A refused exit returns the focus to the checked button; with none checked, qMax
                // turns -1 into 0, the first button.
                if (QWidget* back = button(qMax(0, itemIndex())))
                    back->setFocus(Qt::OtherFocusReason);
            }
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

}  // namespace erp
