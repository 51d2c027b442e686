// The login window `start`: the first window of the program
// and the one it returns to when the user changes company. The user picks
// or types a company code (a folder of the data folder, created on the
// spot when missing), a user name and a password; OK opens the company
// database, checks the user, loads the uniform chart into a company just
// created (core/UniformChart.h), shows the main window, remembers company
// and user and closes. A company whose firma.ini is there but cannot be
// read gets no main window: the session is closed again and the window
// stays. Cancel and Esc end the program.
//
// The window is borderless, 450 x 241 pixels, shaped as two rounded
// rectangles side by side (the picture on the left, the inputs on the
// right) and dragged by its surface.
#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class start : public QWidget {
    Q_OBJECT
public:
    explicit start(QWidget *parent = nullptr);

    QComboBox *ComboBox1;      // company code
    QLabel *Label1[2];         // "Kullanıcı", "Şifre"
    QLineEdit *TextBox1[2];    // user name, password
    QPushButton *CommandButton1; // "Tamam"
    QPushButton *CommandButton2; // "Vazgeç"

    // True once OK has created the company folder; a successful login then
    // loads the uniform chart.
    bool newCompany = false;

    // Fills the company list with the folders of gDataPath, in the order
    // of every company list (core/CompanyFolders.h). When the data folder
    // cannot be read: message, the folder settings window, end.
    void FillCompanyList();
    // The name of the company folder matching text (blanks around it
    // dropped) without regard to case; empty when there is none.
    QString CompanyFolderOf(const QString &text) const;
    bool CompanyFolderExists() const;
    // The login check; the first user of an empty kullan is stored.
    bool CheckLogin();
    // The OK button.
    void CommandButton1_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPoint m_dragOffset;
    bool m_dragging = false;
    QPixmap m_picture;
};

// Shows a new login window modeless; the one shown last, while open.
start *ShowLoginWindow();
start *LoginWindow();
