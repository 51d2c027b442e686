// The reflection rule editor; see the header.
#include "statements/yansayar.h"

#include "controls/dclist.h"
#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/LeadingNumber.h"
#include "core/NumberEntry.h"
#include "core/ProgramState.h"
#include "core/RecordAccess.h"
#include "core/RecordHelpers.h"
#include "core/UnreadSettings.h"
#include "platform/MessageSeam.h"
#include "shell/ShellState.h"
#include "shell/WindowLook.h"
#include "shell/WindowRegistry.h"
#include "shell/anamenu.h"
#include "statements/ReflectionRules.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

// The column numbers follow the order in which the constructor adds the columns: target code and
// name, source code and name, then type. fillList, SaveReflectionRules and checkCell all address
// cells through them, so reordering the Add calls means changing these as well.
constexpr int16_t kTargetColumn = 0;
constexpr int16_t kTargetNameColumn = 1;
constexpr int16_t kSourceColumn = 2;
constexpr int16_t kSourceNameColumn = 3;
constexpr int16_t kTypeColumn = 4;
// This is the key code one past kKeyF1. keyDown opens the account picker on it.
constexpr int kKeyF2 = kKeyF1 + 1;

// This is an exclamation box with only OK, used for the editor's warnings. The type help in
// checkCell goes through MsgBox directly instead.
void warn(const QString &text) { MsgBox(text, vbExclamation | vbOKOnly); }

// The names of codes, in their order, by one statement: a look-up each
// could meet another computer's commit between two of them. "Bulunamadı"
// where the chart does not hold a code, or cannot be read.
QStringList namesOf(const QStringList &codes)
{
    // Every slot starts as "Bulunamadı" and the result always has one entry per code. A code that
    // the query returns no row for, and every code when the query fails, keeps that text.
    QStringList names(codes.size(), QStringLiteral("Bulunamadı"));
    // An empty input returns the empty list without building a query.
    if (codes.isEmpty())
        return names;
    QStringList values;
    SqlParams params;
    // Each code becomes one bound parameter and one VALUES row that pairs its position with it.
    // For example, codes {"100", "320"} give "(0, ?1),(1, ?2)", so every result row carries its
    // slot number back.
    for (qsizetype i = 0; i < codes.size(); ++i) {
        params.push_back(codes[i]);
        values << QStringLiteral("(%1, ?%2)").arg(i).arg(i + 1);
    }
    QueryDefHandle query;
    RecordsetHandle rows;
    // The indexed codes are joined to hesplan on kod, and n is declared Long so that it reads back
    // as a number. If the query cannot be created or opened, the all-"Bulunamadı" list is
    // returned.
    if (!TryCreateQueryDef(query, gDatabase,
                           QStringLiteral("WITH c(n, k) AS (VALUES %1) SELECT c.n AS n, h.isim AS isim "
                                          "FROM c JOIN hesplan h ON h.kod = c.k")
                               .arg(values.join(u',')),
                           params, {{QStringLiteral("n"), db::FieldType::Long}})
        || !TryOpenQueryRecordset(query, rows))
        return names;
    // Rows may come in any order, because each one carries its own slot n. A code listed twice
    // matches both VALUES rows, so both of its slots get the name.
    while (!IsEof(rows)) {
        const qsizetype n = ReadField(rows, QStringLiteral("n")).toLong();
        // A slot number outside the list is skipped rather than written.
        if (n >= 0 && n < names.size())
            names[n] = ReadField(rows, QStringLiteral("isim")).toText();
        // A failed move ends the read. The names read before it are kept.
        if (!TryMoveNext(rows))
            break;
    }
    return names;
}

// A type cell's value: its first character read as a digit, 0 for an
// empty cell or a character that is no digit; a stored value above 9
// (shown whole) keeps its number.
int typeOf(const QString &text)
{
    // Worked values: "3" gives 3, while "x" and "" give 0. " 12 " is trimmed to "12" and gives 12,
    // which checkCell refuses whenever it is above kHighestReflectionType.
    const QString t = text.trimmed();
    if (t.isEmpty() || !t.at(0).isDigit())
        return 0;
    // A text that LeadingWholeNumber cannot read falls back to 0.
    return int(LeadingWholeNumber(t).value_or(0));
}

// This is the help shown when a type cell holds a value above kHighestReflectionType. It lists
// types 0 to 4 with their meanings.
QString typeMessage()
{
    return QStringLiteral("Hatalı Tip\n0: Bakiye Yansıtılsın\n1: Borç Bakiye ise Yansıtılsın\n"
                          "2: Alacak Bakiye ise Yansıtılsın\n3: Borç Toplamı Yansıtılsın\n"
                          "4: Alacak Toplamı Yansıtılsın");
}

} // namespace

yansayar::yansayar(QWidget *parent) : QWidget(parent)
{
    // The busy cursor stays until the constructor returns. This covers the file read and the name
    // query run by LoadReflectionRules at the end.
    const LoadingCursor hourglass;
    setObjectName(QStringLiteral("yansayar"));
    setWindowTitle(QStringLiteral("Yansıtma Ayarları"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(730, 470);
    // The window takes the main window's icon only when a main window exists.
    if (anamenu *main = MainWindow())
        setWindowIcon(main->windowIcon());

    dclist1 = new dclist(this);
    dclist1->setObjectName(QStringLiteral("dclist1"));
    dclist1->setGeometry(4, 4, 722, 370);
    dclist1->setProperty("zlook", QStringLiteral("none"));
    // Sorting is off, so the rows stay in the order fillList feeds them. That is the order
    // SaveReflectionRules writes back.
    dclist1->Editable(true);
    dclist1->Sort(false);
    dclist1->OtoIncrement(true);
    dclist1->FreeWork(true);
    dclist1->scroll(1);
    dclist1->Aralik(1);
    dclist1->Zebra(true);
    ApplyGridColors(dclist1);
    // These five Add calls must stay in the order of the k...Column constants at the top of the
    // file.
    dclist1->Add(QStringLiteral("A"), QStringLiteral("kod"), QStringLiteral("Hesap Kodu"), 110, 15, 6, 0, 0);
    dclist1->Add(QStringLiteral("M"), QStringLiteral("isim1"), QStringLiteral("Hesap Adı"), 225, 15, 0, 0, 0);
    dclist1->Add(QStringLiteral("A"), QStringLiteral("kkod"), QStringLiteral("Yansıtılan Kod"), 110, 15, 6, 0, 0);
    dclist1->Add(QStringLiteral("M"), QStringLiteral("isim2"), QStringLiteral("Yansıtılan Ad"), 225, 15, 0, 0, 0);
    dclist1->Add(QStringLiteral("S"), QStringLiteral("tip"), QStringLiteral("Tip"), 30, 1, 6, 0, 0);

    // Label2 is the help line under the list. columnEntered sets its text each time the cursor
    // enters a column.
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setGeometry(4, 380, 722, 24);

    CommandButton1 = new QPushButton(QStringLiteral(" Kaydet"), this);
    CommandButton1->setObjectName(QStringLiteral("CommandButton1"));
    CommandButton1->setGeometry(596, 418, 130, 36);
    CommandButton2 = new QPushButton(QStringLiteral(" Varsayılan"), this);
    CommandButton2->setObjectName(QStringLiteral("CommandButton2"));
    CommandButton2->setGeometry(8, 418, 130, 36);
    for (QPushButton *b : {CommandButton1, CommandButton2})
        b->setAutoDefault(false);

    // Entering a column updates the help line, OnKosulVar checks a cell's value, and KeyDown
    // handles Escape and F2.
    connect(dclist1, &dclist::AlanChanged, this, &yansayar::columnEntered);
    connect(dclist1, &dclist::OnKosulVar, this, &yansayar::checkCell);
    connect(dclist1, &dclist::KeyDown, this, &yansayar::keyDown);
    // A finished row is accepted as it stands and the cursor moves to the next row. All checking
    // happens cell by cell in checkCell.
    connect(dclist1, &dclist::UpdateData, this, [this](int16_t) {
        dclist1->OkUpdateData();
        dclist1->MoveNext();
    });
    // Deleting a row asks first. The answer and the row number go back to the list through
    // OperasyonDeleteReturn.
    connect(dclist1, &dclist::OperasyonDelete, this, [this](int16_t row) {
        const bool yes = MsgBox(QStringLiteral("Satır Silinecek ?"), vbInformation | vbYesNo) == vbYes;
        dclist1->OperasyonDeleteReturn(yes, row);
    });
    // The bool result is dropped here because SaveReflectionRules has already shown a message for
    // each failure.
    connect(CommandButton1, &QPushButton::clicked, this, [this] { SaveReflectionRules(); });
    connect(CommandButton2, &QPushButton::clicked, this, &yansayar::resetToDefaults);

    ApplyWindowLook(this);
    LoadButtonPicture(CommandButton1, QStringLiteral("check.ico"));
    LoadButtonPicture(CommandButton2, QStringLiteral("ayar.ico"));
    // The rules load only after the look and the button pictures are set. On a read failure this
    // is where RefuseToOpen is called.
    LoadReflectionRules();
    // The window is centred over the main window when there is one.
    if (QWidget *owner = MainWindow())
        move(owner->geometry().center() - rect().center());
    dclist1->setFocus();
}

void yansayar::LoadReflectionRules()
{
    std::vector<ReflectionRule> rules;
    QString unread;
    // Which of the three read outcomes comes back decides what the list shows.
    switch (ReadReflectionRules(rules, &unread)) {
    case RulesRead::Read:
        break;
    // A missing or empty file gets the defaults for gChartKind. A failed write is reported, and
    // the defaults are still listed.
    case RulesRead::Empty: {
        rules = DefaultReflectionRules(gChartKind);
        QString error;
        if (!WriteReflectionRules(rules, &error))
            warn(error + QStringLiteral("\nVarsayılan ayarlar kaydedilmeden listelendi."));
        break;
    }
    case RulesRead::Failed:
        // Rules that could not be read open no editor: a list saved in
        // their place would replace them.
        RefuseToOpen(this, QStringLiteral("Yansıtma Ayarları"), unread);
        return;
    }
    fillList(rules);
}

void yansayar::fillList(const std::vector<ReflectionRule> &rules)
{
    // Both the list and m_rulesNotShown are cleared, so a second fill (from resetToDefaults)
    // starts from nothing.
    dclist1->Clear();
    m_rulesNotShown.clear();
    QStringList codes;
    // Codes are added in pairs, target then source, so rule i finds its names at 2*i and 2*i+1.
    // One query serves every rule.
    for (const ReflectionRule &r : rules)
        codes << r.target << r.source;
    const QStringList names = namesOf(codes);
    for (size_t i = 0; i < rules.size(); ++i) {
        const ReflectionRule &r = rules[i];
        // A negative row number means the list took no more rows. Every rule without a row is kept
        // in m_rulesNotShown, in file order, so that saving appends it again.
        const int16_t n = dclist1->CreateNewCaption();
        if (n < 0) {
            m_rulesNotShown.push_back(r); // counted by the full list, told after the feed
            continue;
        }
        // A blank target still uses the row created above, left empty, so the rule keeps its place
        // in the order.
        if (r.target.trimmed().isEmpty())
            continue; // a separator, or a record without a target: an empty row
        dclist1->Caption(n, kTargetColumn, r.target);
        dclist1->Caption(n, kTargetNameColumn, names[qsizetype(2 * i)]);
        dclist1->Caption(n, kSourceColumn, r.source);
        dclist1->Caption(n, kSourceNameColumn, names[qsizetype(2 * i + 1)]);
        dclist1->Caption(n, kTypeColumn, QString::number(r.type));
    }
    // Tazele redraws after the feed. TellRowsNotShown then reports the rules that got no row.
    dclist1->Tazele();
    dclist1->TellRowsNotShown();
}

bool yansayar::SaveReflectionRules()
{
    std::vector<ReflectionRule> rules;
    // Every row becomes one rule, in list order, empty rows included. An empty row gives blank
    // codes and type 0.
    for (int16_t row = 0; row < dclist1->ListCount(); ++row) {
        const QString target = dclist1->Caption(row, kTargetColumn).toText().trimmed();
        const QString source = dclist1->Caption(row, kSourceColumn).toText().trimmed();
        // One over-long code stops the whole save before anything is written. The message counts
        // rows from 1 and names the target if it is too long, otherwise the source.
        if (target.size() > kReflectionCodeLength || source.size() > kReflectionCodeLength) {
            warn(QStringLiteral("%1. Satırdaki Hesap Kodu Üç Karakterden Uzun: %2\n"
                                "Yansıtma yalnız ana hesaplar arasında yapılır; ayarlar kaydedilmedi.")
                     .arg(row + 1)
                     .arg(target.size() > kReflectionCodeLength ? target : source));
            return false;
        }
        // The type is clamped to fit uint8_t. For example, a cell reading "300" gives typeOf 300,
        // which is stored as 255.
        const int type = typeOf(dclist1->Caption(row, kTypeColumn).toText());
        rules.push_back(MakeReflectionRule(target, source, uint8_t(std::clamp(type, 0, 255))));
    }
    // The rules that got no row go after the listed ones, so a full list writes back every rule it
    // read.
    rules.insert(rules.end(), m_rulesNotShown.begin(), m_rulesNotShown.end());
    QString error;
    if (!WriteReflectionRules(rules, &error)) {
        warn(error);
        return false;
    }
    return true;
}

// An accepted cell ends in OnKosulReturn(true, value) with the value to store. Every refusing path
// shows a message and returns without calling it.
void yansayar::checkCell(int16_t column, const QString &, QString &text)
{
    if (column == kTargetColumn) {
        // The target is formatted and looked up before its length is checked. An unknown code is
        // therefore reported as not found, even when it is also too long.
        const QString code = FormatAccountCode(text);
        if (!SeekAccount(code)) {
            // A seek that failed because of a read error gets the read-failure message instead of
            // "Hesap Bulunamadı".
            if (LastMoveFailed(gHesplanRs))
                ShowReadFailure();
            else
                warn(QStringLiteral("Hesap Bulunamadı"));
            return;
        }
        // Only a main account can take the amount: the file holds three
        // characters, and a longer code would be cut to another account.
        if (code.size() > kReflectionCodeLength) {
            warn(QStringLiteral("Yansıyacak Hesap Ana Hesap Olmalıdır: %1\n"
                                "Alt hesap kodu kaydedilemez; üç haneli kodu giriniz.")
                     .arg(code));
            return;
        }
        // After SeekAccount, gHesplanRs sits on the found account, so its isim field fills the
        // name column.
        const QString name = ReadField(gHesplanRs, QStringLiteral("isim")).toText();
        dclist1->Text(kTargetNameColumn, name);
        dclist1->OnKosulReturn(true, code);
        return;
    }
    if (column == kSourceColumn) {
        // The source is padded with three spaces and cut to kReflectionCodeLength. With a length
        // of 3, "12" becomes "12 " and "1201" becomes "120", so a sub-account entry is cut to its
        // main account instead of being refused.
        const QString code = (text + QStringLiteral("   ")).left(kReflectionCodeLength);
        if (!SeekAccount(code)) {
            if (LastMoveFailed(gHesplanRs))
                ShowReadFailure();
            else
                warn(QStringLiteral("Hesap Bulunamadı"));
            return;
        }
        dclist1->Text(kSourceNameColumn, ReadField(gHesplanRs, QStringLiteral("isim")).toText());
        dclist1->OnKosulReturn(true, code);
        return;
    }
    // A type above kHighestReflectionType shows the type list and is refused. Anything else is
    // stored as its number, so "x" or an empty cell is stored as "0".
    if (column == kTypeColumn) {
        const int type = typeOf(text);
        if (type > kHighestReflectionType) {
            MsgBox(typeMessage(), vbQuestion | vbOKOnly);
            return;
        }
        dclist1->OnKosulReturn(true, QString::number(type));
    }
}

void yansayar::keyDown(int16_t &key, int16_t &shift, int16_t &)
{
    // Escape closes the window only when the list's mode is not 2; in mode 2 the list keeps the
    // key. Setting key to 0 stops the list from acting on it as well.
    if (key == kKeyEscape && shift == 0 && dclist1->CurrentMode() != 2) {
        key = 0;
        close();
        return;
    }
    // F2 in mode 2, on either code column, opens the modal "Muhpen" window. The choice comes back
    // through gDialogResult, which is cleared before and after so that a stale value is never
    // taken.
    if (key == kKeyF2 && shift == 0 && dclist1->CurrentMode() == 2
        && (dclist1->CurrentCol() == kTargetColumn || dclist1->CurrentCol() == kSourceColumn)) {
        key = 0;
        gDialogResult.clear();
        ShowModalWindow(QStringLiteral("Muhpen"), this);
        const QString picked = gDialogResult;
        gDialogResult.clear();
        // The mode is checked again after the modal window. An empty result, meaning nothing was
        // picked, changes nothing.
        if (!picked.isEmpty() && dclist1->CurrentMode() == 2)
            dclist1->SetTextBox(FormatAccountCode(picked));
    }
}

// The name columns and any other column clear the help line.
void yansayar::columnEntered(int16_t column)
{
    switch (column) {
    case kTargetColumn:
        Label2->setText(QStringLiteral("Yansıyacak Muavin Hesap Kodu"));
        break;
    case kSourceColumn:
        Label2->setText(QStringLiteral("Yansıtılacak Ana Hesap Kodu"));
        break;
    case kTypeColumn:
        Label2->setText(QStringLiteral("Yansıtma Tipi: 0:Bakiyesi  1: Borç Bakiye ise  2: Alacak "
                                       "Bakiye ise 3: Borç Toplamı 4: Alacak Toplamı"));
        break;
    default:
        Label2->clear();
        break;
    }
}

void yansayar::resetToDefaults()
{
    // On yes, the defaults are written over the file and then listed. Unsaved edits and
    // m_rulesNotShown are dropped, and if the write fails the list stays as it was.
    if (MsgBox(QStringLiteral("Yansıtma Ayarları Varsayılana Dönecek.\nKaydedilmemiş değişiklikler "
                              "ve önceki ayarlar silinecek. Emin misiniz ?"),
               vbQuestion | vbYesNo)
        != vbYes)
        return;
    const std::vector<ReflectionRule> rules = DefaultReflectionRules(gChartKind);
    QString error;
    if (!WriteReflectionRules(rules, &error)) {
        warn(error);
        return;
    }
    fillList(rules);
}
