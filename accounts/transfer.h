// transfer: the chart transfer window, a child window of the main menu
// opened with a mode word in gParameter (accounts/ChartTransfer.h). It
// lists the candidate accounts of its source, lets the user mark them and
// moves the marked ones into the open chart (import modes) or into a
// transfer file (export modes), then tells the outcome: how many were
// added or written and how many left out, a failure, or a cancel.
//
// A row's status is empty, "<Seçili>" (marked) or "Kayıtlı" (the open
// chart holds the account; such a row is never marked). The mode never
// changes while the window is open. The window closes after a completed
// transfer, on Esc and on "Vazgeç"; after a failed or cancelled one it
// stays open with its marks, so the user can try again.
//
// Not here: reading the sources, the import and the export
// (accounts/ChartTransfer.h).
#pragma once

#include "accounts/ChartTransfer.h"

#include <QWidget>

#include <array>
#include <cstdint>

class dclist;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

class transfer : public QWidget {
    Q_OBJECT
public:
    explicit transfer(QWidget *parent = nullptr);
    ~transfer() override;

    ChartTransferMode mode() const { return m_mode; }
    // The folder chosen in the company panel ("firmadan").
    QString chosenFolder() const { return m_chosenFolder; }

    // Marking; each redraws the list.
    void ToggleRowMark(int16_t row);
    void MarkAllRows();
    void ClearMarks();
    void InvertMarks();
    // Asks for confirmation, then imports or exports the marked rows.
    void Start();
    // "Tamam" of the company panel: lists the chosen company's chart.
    void LoadOtherCompanyChart();

    std::array<QToolButton *, 3> Command1{}; // mark all, clear, invert
    QPushButton *Command2 = nullptr;         // "Transfere Başla"
    dclist *dclist1 = nullptr;
    QFrame *Picture1 = nullptr;              // the company panel
    QLabel *Label1 = nullptr;
    QListWidget *Dir1 = nullptr;             // the data folder and its company folders
    QPushButton *Command3 = nullptr;         // "Tamam"
    QPushButton *Command4 = nullptr;         // "Vazgeç"

    static constexpr int kWidth = 512;  // 7680 twips
    static constexpr int kHeight = 418; // 6270 twips

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void LoadTransferFile();
    void LoadOwnChart();
    void ShowCompanyPanel();
    void folderChosen();
    void fillList(const QList<ChartCandidate> &candidates);
    void listKey(int16_t &key, int16_t &shift, int16_t &row);
    QList<AccountTransferRecord> markedAccounts() const;
    void importMarked();
    void exportMarked(const QString &path);
    void showListControls(bool on);

    ChartTransferMode m_mode = ChartTransferMode::None;
    QString m_chosenFolder;
};
