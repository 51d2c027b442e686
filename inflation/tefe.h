// tefe and tkfo: the twin windows of the monthly TEFE index and TKFO rate
// series, one row per month in an editable list. A completed row is
// stored at once under its month; Delete removes a stored month, Ctrl+F7
// the whole series; " Dosyadan Al" loads the program folder's index file
// and F5 writes the series back to it.
//
// Not here: the month keys, the file codec and the table writers
// (inflation/PriceIndex.h).
#pragma once

#include "inflation/PriceIndex.h"

#include <QWidget>

#include <cstdint>

class dclist;
class QPushButton;

class PriceIndexWindow : public QWidget {
    Q_OBJECT
public:
    PriceIndexKind kind() const { return m_kind; }

    dclist *dclist1 = nullptr;
    QPushButton *CommandButton1 = nullptr; // " Dosyadan Al"

    // Fills the list from the table, months ascending.
    void LoadIndexList();
    // Ask, then load the file into the table (the list is filled again).
    void ImportIndexFile();
    // Ask, then write the table to the file.
    void ExportIndexFile();

protected:
    PriceIndexWindow(PriceIndexKind kind, QWidget *parent);

private:
    void keyDown(int16_t &key, int16_t &shift, int16_t &row);
    void saveRow(int16_t row);
    void deleteRow(int16_t row);
    void deleteAllMonths();

    PriceIndexKind m_kind;
};

// "TEFE Oranları": enftefe and enftefe.dat.
class tefe : public PriceIndexWindow {
    Q_OBJECT
public:
    explicit tefe(QWidget *parent = nullptr);
};

// "Ticari Kredileri Faiz Oranları (TKFO)": enftkfo and enftkfo.dat, whose
// records hold the rate times 10000.
class tkfo : public PriceIndexWindow {
    Q_OBJECT
public:
    explicit tkfo(QWidget *parent = nullptr);
};
