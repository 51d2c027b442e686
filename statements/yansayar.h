// yansayar: the reflection rule editor "Yansıtma Ayarları": one row per
// record of yansit.dat, in file order, edited in the list and written
// whole by " Kaydet"; " Varsayılan" writes the default set of the
// company's chart kind after a question.
//
// Not here: the file's layout and the default sets
// (statements/ReflectionRules.h).
#pragma once

#include "statements/ReflectionRules.h"

#include <QWidget>

#include <cstdint>
#include <vector>

class dclist;
class QLabel;
class QPushButton;

class yansayar : public QWidget {
    Q_OBJECT
public:
    explicit yansayar(QWidget *parent = nullptr);

    dclist *dclist1 = nullptr;
    QPushButton *CommandButton1 = nullptr; // Kaydet
    QPushButton *CommandButton2 = nullptr; // Varsayılan
    QLabel *Label2 = nullptr;              // the help line under the list

    // Fills the list from the file; a missing or empty file gets the
    // default set written first (once: a failed write is told and the
    // defaults are listed unsaved). A file that is there but cannot be
    // read is told with the system's reason and the window does not open:
    // a list saved in its place would replace the stored rules.
    void LoadReflectionRules();
    // Writes the list as the whole file; false (file unchanged) after a
    // message when a row cannot be stored or the file cannot be written.
    bool SaveReflectionRules();

private:
    void fillList(const std::vector<ReflectionRule> &rules);
    void checkCell(int16_t column, const QString &key, QString &text);
    void keyDown(int16_t &key, int16_t &shift, int16_t &row);
    void columnEntered(int16_t column);
    void resetToDefaults();

    // Rules of the file past what the list holds: written back after the
    // list's rows, so saving a full list loses none.
    std::vector<ReflectionRule> m_rulesNotShown;
};
