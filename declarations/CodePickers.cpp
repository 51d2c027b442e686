// The tax-office and country pickers; see the header.
#include "declarations/CodePickers.h"

#include "controls/dclist.h"
#include "controls/xtext.h"
#include "declarations/DeclarationParameters.h"
#include "platform/MessageSeam.h"
#include "platform/TurkishText.h"
#include "shell/ShellState.h"
#include "shell/WindowLook.h"
#include "shell/anamenu.h"

#include <QKeyEvent>

namespace {

// These are the key values the list and the search box pass by reference; the handlers below set a
// key to 0 once they have acted on it.
constexpr int16_t kEnter = 13, kEsc = 27;

} // namespace

CodePicker::CodePicker(const Design &design, QWidget *parent)
    : QDialog(parent), m_design(design)
{
    // The guard lives until the constructor returns, so it spans load() and the reading of the
    // code list.
    const LoadingCursor hourglass;
    setObjectName(QString::fromLatin1(design.objectName));
    setWindowTitle(design.caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(design.size);
    if (anamenu *main = MainWindow())
        setWindowIcon(main->windowIcon());

    // Both results are emptied before loading, so an opener that reads them after Esc, the close
    // box or Enter on no valid row finds them empty.
    gDialogResult.clear();
    gDialogResultName.clear();

    dclist1 = new dclist(this);
    dclist1->setObjectName(QStringLiteral("dclist1"));
    dclist1->setGeometry(4, 4, 361, 373);
    xtext1 = new xtext(this);
    xtext1->setObjectName(QStringLiteral("xtext1"));
    xtext1->readProperties({{QStringLiteral("max"), QStringLiteral("50")}});
    xtext1->setGeometry(6, 381, 357, 27);
    setTabOrder(xtext1, dclist1);

    dclist1->Editable(false);
    dclist1->Zebra(true);
    dclist1->FreeWork(true);
    dclist1->scroll(1);
    // Headings, keys and widths are read with one index, so keys and widths must hold at least as
    // many entries as headings.
    for (qsizetype i = 0; i < design.headings.size(); ++i)
        dclist1->Add(QStringLiteral("a"), design.keys[i], design.headings[i],
                     int16_t(design.widths[i]), 20, 0, 0, 0);

    // Every change of the search text moves the list through search().
    connect(xtext1, &xtext::Change, this, &CodePicker::search);
    // Esc pressed in the search box is consumed by setting the key to 0, so the dialog stays open.
    connect(xtext1, &xtext::KeyDown, this, [](int16_t &key, int16_t &) {
        if (key == kEsc)
            key = 0; // Esc in the search box does nothing
    });
    connect(dclist1, &dclist::KeyDown, this, &CodePicker::listKey);

    // load() fills the columns added above, so it must follow them; focus then goes to the search
    // box so the user can type at once.
    load();
    xtext1->setFocus();
}

void CodePicker::load()
{
    // m_path keeps the full file path; the failure message below cuts the file name off again to
    // show only the folder.
    m_path = CurrentDeclarationFolder() + QString::fromUtf16(kCodeListFileName);
    std::vector<QStringList> rows;
    const bool read = ReadCodeList(m_path, m_design.kind, rows);
    dclist1->Clear();
    for (const QStringList &row : rows) {
        const int16_t r = dclist1->CreateNewCaption();
        if (r < 0)
            continue; // counted by the full list, told after the feed
        for (qsizetype c = 0; c < row.size(); ++c)
            dclist1->Caption(r, int16_t(c), row[c]);
    }
    // Tazele and TellRowsNotShown run even when reading failed, so the list shows whatever rows
    // were read before the message appears.
    dclist1->Tazele();
    dclist1->TellRowsNotShown();
    if (!read)
        MsgBox(m_design.failure + QStringLiteral("\r\nEbyn Dizin :")
                   + m_path.left(m_path.size() - qsizetype(QStringView(kCodeListFileName).size())),
               vbExclamation | vbOKOnly, QStringLiteral("Tarvena"));
}

void CodePicker::search()
{
    // The text is trimmed and searched in Turkish capitals (for example "i" becomes "İ"); an empty
    // text leaves the list where it is.
    const QString text = xtext1->Text().trimmed();
    if (!text.isEmpty())
        dclist1->FindByName(m_design.searchedKey, turkish::toUpper(text));
}

void CodePicker::listKey(int16_t &key, int16_t &shift, int16_t &)
{
    if (key == kEnter) {
        key = 0;
        // Only a row inside the list is answered; with no current row the dialog still closes as
        // Accepted, with both results as they were emptied on loading.
        const int16_t row = dclist1->CurSat();
        if (row >= 0 && row < dclist1->ListCount()) {
            gDialogResult = dclist1->Caption(row, int16_t(m_design.codeColumn)).toText();
            if (m_design.nameColumn >= 0)
                gDialogResultName = dclist1->Caption(row, int16_t(m_design.nameColumn)).toText();
        }
        done(QDialog::Accepted);
    } else if (key == kEsc) {
        key = 0;
        gDialogResult.clear();
        gDialogResultName.clear();
        done(QDialog::Rejected);
    } else if (shift == 0 && ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))) {
        const QString letter = QString(QChar(key));
        key = 0;
        dclist1->FindKey(0, letter);
    }
}

void CodePicker::keyPressEvent(QKeyEvent *e)
{
    // Enter and Esc act only on the list; a dialog's defaults would close
    // the window from the search box.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(e);
}

// Column 2 (V.KOD) is answered in gDialogResult and column 0 (V.ADI) in gDialogResultName; the
// search box searches the "adi" column.
beyparg::beyparg(QWidget *parent)
    : CodePicker({"beyparg", QStringLiteral("Vergi Daire Kodları"), QSize(380, 413),
                  CodeListKind::TaxOffices,
                  {QStringLiteral("V.ADI"), QStringLiteral("V.İLİ"), QStringLiteral("V.KOD")},
                  {QStringLiteral("adi"), QStringLiteral("vil"), QStringLiteral("kod")},
                  {120, 120, 120}, QStringLiteral("adi"), 2, 0,
                  QStringLiteral("Vergi Daire Kodları Alınamadı...")},
                 parent)
{
}

// Column 0 (Kod) is the answer and no name is answered (-1); the search box searches "vil", the
// key of the Ülke column.
ulkefrm::ulkefrm(QWidget *parent)
    : CodePicker({"ulkefrm", QStringLiteral("Ulke Kodları"), QSize(377, 416),
                  CodeListKind::Countries, {QStringLiteral("Kod"), QStringLiteral("Ülke")},
                  {QStringLiteral("adi"), QStringLiteral("vil")}, {120, 240},
                  QStringLiteral("vil"), 0, -1, QStringLiteral("Ülke Kodları Alınamadı...")},
                 parent)
{
}
