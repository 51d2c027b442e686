// Muhpen: the account picker "Hesap Penceresi", a small borderless modal
// window in which the user finds an account by its code, name or foreign
// name while typing and hands its code back to the window that opened
// it.
//
// Contract with the opener:
// - in: gParameter, the preset search text (cleared when used);
//   gDialogResult, a mode word ("xicinden": names containing the text,
//   "xkodundan": codes beginning with it) or anything else for none;
// - out: gDialogResult, the trimmed code of the list's current row on OK
//   (empty when there is none), the empty text on cancel;
//   gAccountPickerOrder, the search field confirmed with OK.
// The window closes only by OK, cancel and a search that cannot be run.
//
// Not here: the search itself (accounts/AccountSearch.h).
#pragma once

#include "controls/FocusWatch.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <optional>

class QCheckBox;
class QComboBox;
class QPushButton;
class dclist;
class xtext;

// The search field last confirmed with OK in the picker: 0 code, 1 name,
// 2 foreign name. Kept for the program run, never stored.
extern int32_t gAccountPickerOrder;
// Start values of the picker's program-wide state (tests).
void resetProgramState_accountPicker();

// The mode words an opener may leave in gDialogResult.
inline constexpr char16_t kSearchNamesContaining[] = u"xicinden";
inline constexpr char16_t kSearchCodesBeginning[] = u"xkodundan";

class Muhpen : public QDialog {
    Q_OBJECT
public:
    explicit Muhpen(QWidget *parent = nullptr);
    ~Muhpen() override;

    // Runs the search for the text in the box unless it is the text last
    // searched; the list then holds the hits, with no current row.
    void Ara();
    void Tamam();  // OK
    void Vazgec(); // cancel

    QComboBox *ComboBox1 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    xtext *TextBox1 = nullptr;
    dclist *dclist1 = nullptr;
    QPushButton *Command2 = nullptr; // "Vazgeç"
    QPushButton *Command1 = nullptr; // "Tamam"

    static constexpr int kWidth = 427;  // 6405 twips
    static constexpr int kHeight = 363; // 5445 twips

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void onFocusChanged(QWidget *old, QWidget *now);

    std::optional<QString> m_lastText;    // none before the first search
    bool m_listHasFocus = false;
    bool m_dragging = false;
    QPoint m_dragOffset;
    FocusWatch m_focusWatch; // last: undone before the other members go
};
