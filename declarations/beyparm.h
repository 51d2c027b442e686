// beyparm: the declaration parameters window "E-Beyan Parametre", a child
// window of the main menu. The upper frame holds the e-declaration folder
// and the company's tax office (row "A"); the six role buttons choose the
// party whose identity and contact values the lower frame shows.
// "Kaydet" stores the party with the folder and tax office, "Sil" removes
// the party's row after a question. Switching roles or closing the window
// (its close box, or Esc) drops what was not saved.
//
// Not here: reading and writing the rows (declarations/DeclarationParameters.h),
// the tax-office picker beyparg, opened through the window registry.
#pragma once

#include <QWidget>

#include <array>

class QFrame;
class QLabel;
class QPushButton;
class QToolButton;
class xtext;

class beyparm : public QWidget {
    Q_OBJECT
public:
    explicit beyparm(QWidget *parent = nullptr);

    // The role key whose party the boxes show.
    QString role() const { return m_role; }

    std::array<xtext *, 10> xtext1{};
    std::array<QLabel *, 9> Label1{};
    QLabel *Label2 = nullptr; // tax-office name
    std::array<QPushButton *, 6> Option1{};
    std::array<QToolButton *, 2> Command1{}; // folder, tax-office picker
    QPushButton *Command2 = nullptr;         // Kaydet
    QPushButton *Command3 = nullptr;         // Sil
    std::array<QFrame *, 2> Shape1{};

    void Kaydet_Click();
    void Sil_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void loadRole();
    void selectRole(int index);
    void clearPartyBoxes();
    void pickFolder();
    void pickTaxOffice();

    QString m_role;
};
