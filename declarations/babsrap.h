// babsrap: the BA/BS report "Ba /  Bs Raporu", a child window of the main
// menu. The side, month and limit choose the list; "Hesapla" stores the
// limit and rebuilds everything from the database: the month's documents,
// one row per counterparty on the chosen side, and the last line
// "Limit Altı" with the counterparties below the limit. It writes nothing
// to the database. Esc closes the window as its close box does. A user
// settings file that cannot be read opens no window.
//
// Not here: the documents and rows (declarations/BabsReport.h).
#pragma once

#include "declarations/BabsReport.h"

#include <QWidget>

#include <array>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class dclist;
class xtext;

class babsrap : public QWidget {
    Q_OBJECT
public:
    explicit babsrap(QWidget *parent = nullptr);

    std::array<QLabel *, 3> Label1{};
    std::array<QComboBox *, 2> ComboBox1{}; // side, month
    std::array<xtext *, 1> xtext1{};        // limit
    QPushButton *CommandButton1 = nullptr;  // Hesapla
    dclist *dclist1 = nullptr;

    void CommandButton1_Click();
    // Reads the chosen month's documents, then lists them.
    void ReadBabsDocuments();
    // Turns the documents into rows and fills the list.
    void ListBabsRows();

    const std::vector<BabsReportRow> &rows() const { return m_rows; }

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void showRows();

    BabsDocuments m_docs;
    std::vector<BabsReportRow> m_rows;
};
