// yansit: the window "Yansıtma Fişi Oluşturma": the start number, the
// description and the date of the reflection vouchers, and " Başla",
// which writes them (statements/ReflectionVoucher.h) and closes the
// window once they are stored.
//
// Not here: the run itself, which includes no widget.
#pragma once

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

class yansit : public QWidget {
    Q_OBJECT
public:
    explicit yansit(QWidget *parent = nullptr);

    QLabel *Label2 = nullptr;
    std::array<QLabel *, 3> Label1{};
    std::array<QLineEdit *, 3> TextBox1{}; // start number, description, date
    QPushButton *CommandButton1 = nullptr; // Başla
    QPushButton *CommandButton2 = nullptr; // Vazgeç

    // The work of " Başla".
    void CreateReflectionVouchers();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool m_checkedTotals = false;
};
