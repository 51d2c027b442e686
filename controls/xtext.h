// xtext: the single-line input box of the program's windows (amounts,
// dates, codes and names typed outside a list). One box serves one of
// three kinds of field, chosen per box by its settings (readProperties):
//   0 text   - free text, at most `max` characters (none above 128);
//   1 number - typed digit by digit up to the value `max`, shown with
//              `Onda` decimals and groups of `grup` digits; only the box
//              changes its text (the inner box is read-only);
//   2 date   - digits with the dots between day, month and year put in
//              by themselves; on leaving, a date is rewritten "dd.MM.yyyy"
//              and anything else shows "??.??.????".
// The box draws its own raised-and-sunken frame around a borderless inner
// line edit (`Text1`), shows one pair of colours while it has the focus
// and another otherwise, turns Enter and Down into a move to the next
// control and Up into a move to the previous one, and hands every other
// key it does not handle to its window through KeyDown.
//
// Member names are the box's published interface and are kept as spelt
// (`MaxLenght`, `Onda`, `grup`). A property read is the bare name, a
// write the same name with the value. Events are signals connected
// directly: a handler runs before the key that raised it is finished.
//
// The typing rules of number and date boxes are the entry engine's
// (core/EntryEngine.h, inputBoxEntry), shared with the windows' text boxes
// and the editable list's cells; settings are read with the one
// leading-number reader (core/LeadingNumber.h).
//
// Not here: what a window does with the value.
#pragma once

#include "controls/FocusWatch.h"
#include "core/EntryEngine.h"
#include "platform/FieldValue.h"

#include <QHash>
#include <QString>
#include <QWidget>

#include <cstdint>

class QKeyEvent;
class QLineEdit;
class XtextEditor;

class xtext : public QWidget {
    Q_OBJECT
public:
    explicit xtext(QWidget *parent = nullptr);
    ~xtext() override;

    // The box's settings as its window defines them, read once after
    // creation. Keys and their defaults: "max" "0" (leading number; number
    // mode's largest value, text mode's length limit, none above 128),
    // "xtexttip" "0" (0 text, 1 number, 2 date), "xtextonda" "0",
    // "xtextgrup" "3", "xtextautoselect" "0" and "xtextlock" "0" (flags:
    // "True", "False" or a number, 0 false). A key left out takes its
    // default. Number and date boxes always select their text on entry;
    // a number box is always read-only to the keyboard.
    void readProperties(const QHash<QString, QString> &settings);

    QFont Font() const;
    void Font(const QFont &fnt);

    // Colours as 32-bit values (0x00BBGGRR, or a system colour): back and
    // text while focused, back and text otherwise. Shows the unfocused
    // pair at once.
    void Colors(int32_t AktifBack, int32_t AktifFore, int32_t PasifBack, int32_t PasifFore);

    // Read: the text shown (a number box gives it formatted). Write: shown
    // as given and taken as the typed text of a number box; leaves Value
    // alone. Raises Change only in a text box whose text it changes.
    QString Text() const;
    void Text(const QString &txt);

    bool Enabled() const;
    void Enabled(bool enb);

    // Sets the kind of field at run time: tip 1 number (right aligned,
    // read-only, select-all; max, Onda, grup from the arguments), 2 date
    // (select-all, alignment align, 10 characters), any other text
    // (length limit max, alignment align, select-all otosel). Alignment:
    // 0 left, 1 right, 2 centre.
    void xTextBicim(int32_t tip, const FieldValue &max = FieldValue(), uint8_t align = 0,
                    bool otosel = false, uint8_t Onda = 0, uint8_t grup = 0);

    // Number box: the value last set, or the number typed (a double; 0
    // after Delete). Date box: the day number (days since 30 December
    // 1899) of the date shown, 0 when it shows none. Text box: empty.
    // Write: a number box shows the value formatted; a date box shows a
    // date as "dd.MM.yyyy" (anything else changes only the tool tip); a
    // text box ignores it.
    FieldValue Value() const;
    void Value(const FieldValue &vl);

    // The largest value (number box). Changing it later does not change
    // a text box's length limit.
    double MaxLenght() const { return m_maximum; }
    void MaxLenght(double mx) { m_maximum = mx; }
    // The mode alone: no alignment, lock or length limit changes.
    int32_t TextTip() const { return m_mode; }
    void TextTip(int32_t tp)
    {
        if (tp >= 0 && tp <= 255)
            m_mode = uint8_t(tp);
    }
    uint8_t Onda() const { return m_onda; }
    void Onda(uint8_t ond) { m_onda = ond; }
    uint8_t grup() const { return m_grup; }
    void grup(uint8_t grp) { m_grup = grp; }
    bool AutoSelect() const { return m_autoSelect; }
    void AutoSelect(bool otsel) { m_autoSelect = otsel; }
    // Switches the box's own typing rules off: keys go to the inner box
    // as they are (a number box still takes none, being read-only).
    // Enter, Down and Up still move the focus.
    bool Locked() const { return m_locked; }
    void Locked(bool ne) { m_locked = ne; }

    // The inner line edit, for the box's tests and its window's checks.
    QLineEdit *Text1() const;
    // True while the box counts itself focused (see focus handling).
    bool hasEntryFocus() const { return m_focused; }

    QSize sizeHint() const override;

Q_SIGNALS:
    // Text box: every change the user makes. Number and date box: every
    // key typed (refused ones too) and Delete. Never for Text or Value
    // written by the program.
    void Change();
    // Every key the box does not handle itself (all but Enter, Down, Up,
    // Left, Right and Delete). A handler may set KeyCode to 0 to keep the
    // inner box from handling a key that types nothing.
    void KeyDown(int16_t &KeyCode, int16_t &Shift);

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    friend class XtextEditor;

    void editorKey(QKeyEvent *e);
    bool keyDown(int16_t code, int16_t shift);
    bool keyPress(int ch);
    void numberKeyPress(int ch);
    void dateKeyPress(int ch);
    EntryOptions entryOptions() const;
    void raiseChange();
    void moveFocus(bool forward);
    void onFocusChanged(QWidget *old, QWidget *now);
    void gotFocus();
    void lostFocus();
    void showColors(bool focusedPair);
    void showNumber();
    void refreshToolTip();
    void setAlignment(uint8_t align);
    void setLengthLimit(int limit);

    XtextEditor *m_edit = nullptr;

    uint8_t m_mode = 0;           // 0 text, 1 number, 2 date
    double m_maximum = 0;         // number: largest value; text: length limit when read
    uint8_t m_onda = 0;           // number: decimals (0 also refuses the point)
    uint8_t m_grup = 3;           // number: digit group size, 0 none
    bool m_autoSelect = false;
    bool m_locked = false;
    FieldValue m_value = FieldValue(int32_t(0));
    // The typing: a number box's typed text and flags, a date box's flags
    // (its text is the inner box's).
    EntryEngine m_entry;
    bool m_focused = false;

    int32_t m_aktifBack, m_aktifFore, m_pasifBack, m_pasifFore;
    FocusWatch m_focusWatch; // last: undone before the other members go
};
