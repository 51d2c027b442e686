// onizl, "Ön İzleme": the preview window. The user looks through a text
// document before printing it, zooms it, and prints all of it or the part
// from the cursor line on, on the line printer (a temporary print file,
// after "Dosya Yazıcıya Yadırılsın mı?") or, with "Grafik Yazıcı" ticked,
// on a printer chosen in the print dialog. The document lives in the
// preview control onizctl1, which the producer (the printed voucher form)
// fills; the window adds the toolbar, the page and line counters and the
// print loop, which keeps the window answering so Esc can stop it after
// the current line.
#pragma once

#include <QWidget>

#include <cstdint>

class QCheckBox;
class QLabel;
class QToolButton;
class onizctl;

class onizl : public QWidget {
    Q_OBJECT
public:
    explicit onizl(QWidget *parent = nullptr);
    ~onizl() override;

    // Prints every line, as the first button does.
    void OnizSendPrinter();

    onizctl *onizctl1 = nullptr;

    // Whether a print run is going on (tests).
    bool isPrinting() const { return m_inRun; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void printFrom(int32_t start);
    void PrintPreviewLines();
    void onLineAdded(int32_t &sayfa, int32_t &Count);

    QWidget *m_strip = nullptr; // Picture1
    QToolButton *m_command[4] = {};
    QLabel *m_label[4] = {};
    QCheckBox *m_check = nullptr;

    int32_t m_start = 0;       // first line to print, from 0
    bool m_printing = false;   // cleared by Esc, tested after every line
    bool m_inRun = false;      // the print loop is running
    bool m_closeAfterRun = false;
};
