// beyparg and ulkefrm: the modal pickers of the tax offices ("Vergi Daire
// Kodları") and of the countries ("Ulke Kodları") of the e-declaration
// client's code list, in the folder of the declaration parameters. One
// design with different columns and answers (CodePicker).
//
// Contract with the opener (it sets nothing and opens the picker modal):
// - on loading, gDialogResult and gDialogResultName are emptied;
// - Enter on the list answers the current row: the code in gDialogResult
//   and, for a tax office, its name in gDialogResultName;
// - Esc on the list, or the close box, leaves both empty.
// A search box below the list finds rows containing the typed text;
// typing on the list moves to the first row at or after the letter.
//
// Not here: reading the file (declarations/CodeList.h).
#pragma once

#include "declarations/CodeList.h"

#include <QDialog>

class dclist;
class xtext;

class CodePicker : public QDialog {
    Q_OBJECT
public:
    xtext *xtext1 = nullptr;
    dclist *dclist1 = nullptr;

    // The path of the code list this picker read.
    QString codeListPath() const { return m_path; }

protected:
    struct Design {
        const char *objectName;
        QString caption;
        QSize size;
        CodeListKind kind;
        QStringList headings, keys;
        QList<int> widths;
        QString searchedKey;   // the column the search box searches
        int codeColumn;        // answered in gDialogResult
        int nameColumn;        // answered in gDialogResultName; -1 none
        QString failure;       // first line of the reading failure message
    };
    CodePicker(const Design &design, QWidget *parent);
    void keyPressEvent(QKeyEvent *e) override;

private:
    void load();
    void search();
    void listKey(int16_t &key, int16_t &shift, int16_t &row);

    Design m_design;
    QString m_path;
};

class beyparg : public CodePicker {
    Q_OBJECT
public:
    explicit beyparg(QWidget *parent = nullptr);
};

class ulkefrm : public CodePicker {
    Q_OBJECT
public:
    explicit ulkefrm(QWidget *parent = nullptr);
};
