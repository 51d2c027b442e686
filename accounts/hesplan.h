// hesplan: the grid account editor "Hesap Planı", a child window opened
// from a desktop shortcut. The whole chart in one editable list, one row
// per account: accounts are corrected in place, added in the empty row at
// the end, deleted with Delete, found by code or name, and the monthly
// summary (F3) and the account lines (F4) of the current row are opened.
//
// The list is filled once; every completed row is written at once, and
// only onto an account still stored as the row was filled from it (the
// window keeps a stamp per code). A code typed that the chart has but the
// list has not (added meanwhile by another window or computer) brings that
// account into the row as stored. The reading, checking and saving are in
// accounts/GridAccountEditor.h; deleting is DeleteAccount of
// accounts/AccountEditor.h.
//
// Not here: the monthly summary "icmal" and the account lines "muvpen",
// opened through the window registry when they are registered.
#pragma once

#include "accounts/GridAccountEditor.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QWidget>

#include <cstdint>

class dclist;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

class hesplan : public QWidget {
    Q_OBJECT
public:
    explicit hesplan(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QLineEdit *TextBox1 = nullptr; // search text
    QComboBox *ComboBox1 = nullptr; // field searched
    QToolButton *Command1 = nullptr; // search
    QWidget *Shape1 = nullptr;
    dclist *dclist1 = nullptr;

    // Ctrl+F, Enter in the search box, the search button.
    void Search();

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    bool fill();                      // false when the chart could not be read
    void onCondition(int16_t column, const QString &key, QString &text);
    void codeCell(const QString &typed);
    void letterCell(int16_t column, const QString &typed);
    void saveRow();
    void deleteRow(int16_t row);
    void windowKey(int16_t &key, int16_t shift);
    void openWith(const QString &window);
    void showInRow(const GridRow &row); // into the buffer, drawn
    GridRow committedRow(int row) const;
    int rowOfCode(const QString &code) const;

    // The stamp of each account as its row was filled from the chart.
    QHash<QString, QByteArray> m_stamps;
    QString m_cellOnEntry; // the cell being edited, as it was when entered
    bool m_keepEntry = false; // the last save left the row's entry uncommitted
};
