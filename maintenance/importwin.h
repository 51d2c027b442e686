// The text import window, registered under the name "import" (caption
// "Importing"). The class is `import_`: a line starting with the bare word
// would be read by the compiler as a module import. The user picks a
// tab-separated file, looks at its first lines (Göster), splits the start
// line into its fields (Hesapla), may note which field is what (the notes
// are for the eye only), and imports with Başla.
//
// The fixed-column layout ("Sabit Ayarlı Text") has no import; Başla says
// so and writes nothing. Nothing of the window is stored.
//
// Not here: reading the file and writing the postings
// (maintenance/PostingImport.h).
#pragma once

#include <QWidget>

#include <array>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class import_ : public QWidget {
    Q_OBJECT
public:
    explicit import_(QWidget *parent = nullptr);
    ~import_() override;

    void ChooseFile();    // "?"
    void ShowFirstLines(); // "Göster"
    void SplitStartLine(); // "Hesapla"
    void Start();          // "Başla"

    std::array<QLabel *, 4> Label1{};
    QLineEdit *Text1 = nullptr;
    QPushButton *Command1 = nullptr;
    std::array<QRadioButton *, 2> Option1{};
    QLineEdit *Text3 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command3 = nullptr;
    QPlainTextEdit *Text2 = nullptr;
    QLineEdit *Text4 = nullptr;
    QListWidget *List1 = nullptr;
    QLineEdit *Text5 = nullptr;
    QLineEdit *Text6 = nullptr;
    QPushButton *Command4 = nullptr;
    QGroupBox *Frame1 = nullptr;
    QListWidget *List2 = nullptr;
    QListWidget *List3 = nullptr;
    QPushButton *Command5 = nullptr;
    QPushButton *Command6 = nullptr;

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void layoutChosen();
    int startLine() const;

    int m_chosenField = -1;
};
