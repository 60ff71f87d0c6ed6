#pragma once
// TNumEdit: a single-line field for a number with a fixed count of decimals. It filters what the
// user types so that the text always reads as a number (see num_edit_keys.h), toggles the sign
// with the minus key, shows the value with thousands separators while it is not being edited,
// and can check the value against a range when the focus leaves it. The separators are those of
// the module's format settings.

#include <QLineEdit>
#include <functional>

class TNumEdit : public QLineEdit {
    Q_OBJECT
public:
    enum TAlignment { taLeftJustify, taRightJustify, taCenter };

    explicit TNumEdit(QWidget* AOwner = nullptr);

    // The number the text stands for; writing it shows it in fixed notation (text selected
    // while focused).
    double Value() const;
    void setValue(double value);

    // Digits after the decimal separator (default 2); writing re-formats the current value.
    int Decimals() const { return FDecimals; }
    void setDecimals(quint8 value);

    TAlignment Alignment() const { return FAlignment; }
    void setAlignment(TAlignment value);

    // Thousands separators while not focused (default true).
    bool ShowSeparator() const { return FShowSeparator; }
    void setShowSeparator(bool value);

    // The range checked when the focus leaves the field; both 0 (the default) means no check.
    double MinValue() const { return FMinValue; }
    void setMinValue(double value) { FMinValue = value; }
    double MaxValue() const { return FMaxValue; }
    void setMaxValue(double value) { FMaxValue = value; }

    // What the field shows now: the text while focused, the formatted value otherwise.
    QString shownText() const;

    // Events. OnKeyPress sees each typed character before the filter and may change it or cancel
    // it (set it to a null QChar); OnKeyDown may swallow a key by setting it to 0. OnExit runs
    // only when the range check passed; OnOutOfRange runs instead (a beep when unassigned).
    std::function<void(TNumEdit&)> OnOutOfRange;
    std::function<void()> OnChange;
    std::function<void()> OnEnter;
    std::function<void()> OnExit;
    std::function<void(int& Key, Qt::KeyboardModifiers Shift)> OnKeyDown;
    std::function<void(QChar& Key)> OnKeyPress;

protected:
    // The refusal sound.
    virtual void beep();

    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The character a key types, as the filter sees it; null for keys that type nothing.
    static QChar typedChar(const QKeyEvent& event);
    bool fitsWidth(const QString& text) const;
    bool inRange(double value) const;
    void selectAllWhenFocused();

    quint8 FDecimals = 2;
    TAlignment FAlignment = taRightJustify;
    bool FShowSeparator = true;
    double FMinValue = 0;
    double FMaxValue = 0;
    bool selectOnClick_ = false;  // the focus came with a mouse click: that click selects all
};
