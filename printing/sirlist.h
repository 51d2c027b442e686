// sirlist: the company list "Şirketler Listesi", a child window of the
// main window. It lists every company folder of the data folder with its
// title and fiscal year, prints the list through wprint1 (after the print
// settings dialog) and exports it to a workbook. It reads only folder
// names and "firma.ini" files, never a company database.
#pragma once

#include <QWidget>

class dclist;
class QToolButton;
class wprint;

class sirlist : public QWidget {
    Q_OBJECT
public:
    explicit sirlist(QWidget *parent = nullptr);

    // Sends every row of the list to wprint1 on the target set before.
    void PrintCompanyList();

private:
    void printList();  // Command3, F8
    void exportList(); // Command4, F6

    dclist *dclist1;
    QToolButton *Command3;
    QToolButton *Command4;
    wprint *wprint1;
};

// The look both company windows take when they load: the window look of
// the shell and the grid colours of the colour record on the list.
void applyCompanyListLook(QWidget *window, dclist *list);
