// The tip balloon `ipucu`: a borderless rounded window with the theme's
// balloon picture, placed near the bottom right of the main window,
// dragged by its surface, with two small images at its top right: the
// right one closes it, the left one minimises it.
#pragma once

#include <QPoint>
#include <QWidget>

class QLabel;

class ipucu : public QWidget {
    Q_OBJECT
public:
    explicit ipucu(QWidget *parent = nullptr);

    // Only closes the balloon.
    void Kapat();

    QLabel *Image1 = nullptr; // minimise
    QLabel *Image2 = nullptr; // close

    static constexpr int kWidth = 350;
    static constexpr int kHeight = 220;

protected:
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeInMainWindow();
    QPoint m_dragOffset;
    bool m_dragging = false;
};
