// Kopdar: a small control of one print button. A click raises Click and
// nothing else; what to print is the holding window's business.
#pragma once

#include <QWidget>

class QToolButton;

class Kopdar : public QWidget {
    Q_OBJECT
public:
    explicit Kopdar(QWidget *parent = nullptr);

    // The button's tool tip, " Yazıcıya Yazdır " until the host changes it.
    QString Tooltext() const;
    void Tooltext(const QString &text);

Q_SIGNALS:
    void Click();

private:
    QToolButton *m_button;
};
