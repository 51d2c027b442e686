// sirsil: the company deletion window "Şirket Silme", shown modal from
// the main menu. It lists the company folders and deletes a chosen
// company's folder with its files after two questions. The open company
// can never be chosen, and a deletion that leaves anything behind says so
// instead of reporting success.
#pragma once

#include <QDialog>

class dclist;
class QPushButton;

class sirsil : public QDialog {
    Q_OBJECT
public:
    explicit sirsil(QWidget *owner = nullptr);

    // Fills the list with every company folder and redraws it.
    void FillDeletionList();
    // The company chosen for deletion, trimmed and in capitals.
    QString selectedCompany() const { return m_selectedCompany; }

private:
    void rowChanged(int16_t row);
    void deleteSelected();

    dclist *dclist1;
    QPushButton *Command1;
    QPushButton *Command2;
    QString m_selectedCompany;
    QString m_selectedFolder; // the folder's own spelling
};
