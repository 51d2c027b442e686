// sabfis: the template voucher "Şablon Fiş Kaydı", a voucher header and
// line grid laid out like the voucher window's with a box for a template.
// There is no template storage: the window shows its starting values,
// answers none of its grid's requests and writes nothing. Its menu item is
// hidden.
#pragma once

#include <QWidget>

#include <array>

class dclist;
class QComboBox;
class QLabel;
class QToolButton;
class xtext;

class sabfis : public QWidget {
    Q_OBJECT
public:
    explicit sabfis(QWidget *parent = nullptr);

    // Number = the last voucher number + 1, date = today, type "Mahsup".
    void ResetHeader();

    std::array<QComboBox *, 2> ComboBox1{}; // 0 voucher type, 1 template
    std::array<xtext *, 2> xtext1{};        // 0 number, 1 date
    std::array<QLabel *, 3> Label2{};       // debit, credit, balance
    dclist *dclist1 = nullptr;
    QToolButton *Command2 = nullptr;        // save: no action

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
