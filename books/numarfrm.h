// numarfrm: "Deftere Numara Basımı", the page numbering of blank book
// pages. It prints one page per number from "Başlangıç No" to "Bitiş No"
// by "Adım", each number bold on the page's first line in the chosen
// alignment and font, on the Windows printer or the line printer as the
// print settings dialog says. It reads and writes no company data.
//
// A step below 1 and an empty box are refused with a message before
// anything is asked or printed. Esc closes it, as it closes the other
// windows of the books.
#pragma once

#include <QWidget>

#include <array>
#include <cstdint>

class QComboBox;
class QLabel;
class QPushButton;
class prnx;
class xtext;

// Prints the numbers start, start + step, ... up to end, one page each,
// on an open job of out: the number bold in a field of 130 columns with
// the alignment code align (0 left, 1 right, 2 centre; any other prints
// the page blank). Nothing for a step below 1 or end below start.
void PrintPageNumbers(prnx &out, int32_t start, int32_t end, int32_t step, int align);

class numarfrm : public QWidget {
    Q_OBJECT
public:
    explicit numarfrm(QWidget *parent = nullptr);
    ~numarfrm() override;

    std::array<QLabel *, 5> Label1{};   // "Başlangıç No", "Bitiş No", "Adım", "Hiza", "Font"
    std::array<xtext *, 4> xtext1{};    // start, end, step, font (disabled)
    QComboBox *ComboBox1 = nullptr;     // "Hiza"
    QPushButton *Command1 = nullptr;    // "?": the font
    QPushButton *CommandButton1 = nullptr; // " Yazdır"
    QPushButton *CommandButton2 = nullptr; // " Vazgeç"
    prnx *prnx1 = nullptr;

    // " Yazdır": checks the boxes, shows the print settings and prints.
    void Print();
    // "?": the font dialog on the printing font.
    void ChooseFont();

    // The alignment code of the "Hiza" text; -1 for a text not in the list.
    static int AlignmentCode(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showFont();
    void printConfirmed();
};
