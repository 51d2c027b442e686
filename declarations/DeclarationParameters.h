// The declaration parameters kept in table beyanpar: the general row "A"
// (the e-declaration folder and the company's tax office) and one row per
// party of a declaration. Reading, saving and deleting them, and turning
// the stored folder into a path. No widgets here; the window beyparm
// calls these.
//
// Invariants:
// - Row "A" exists from the first opening of the parameters window on and
//   is never deleted; its key sorts before every role key.
// - A role row and row "A" are saved together or not at all: the save of
//   a role writes the folder and the tax office into both.
#pragma once

#include <QString>
#include <QStringList>

#include <array>

// Role keys of the party rows, in the order of the window's role buttons.
inline constexpr std::array<const char16_t *, 6> kDeclarationRoles = {
    u"muk", u"dar", u"kanun", u"dsmm", u"gsmm", u"ymm"};

// A tax-office code as the declarations take it: six digits. The code is
// typed by hand where the client's code list is missing, so it is checked.
bool IsTaxOfficeCode(const QString &code);
// What the user is told about a tax-office code that is not six digits:
// the window, the row and the field to fill.
QString TaxOfficeCodeHint();

// The folder stored in a new row "A": the e-declaration client's folder in
// the user's home folder.
inline constexpr char16_t kDefaultDeclarationFolder[] = u"~/ebyn/";

// The general values of row "A".
struct DeclarationGeneral {
    QString folder;        // dzn, as stored
    QString taxOfficeCode; // vdkod
    QString taxOfficeName; // vdack
};

// The eight person values of one party row.
struct DeclarationParty {
    QString identityNo;      // tcno
    QString taxNo;           // vdno
    QString surname;         // soyad
    QString name;            // ad
    QString tradeRegisterNo; // tcsic
    QString email;           // eposta
    QString areaCode;        // telalan
    QString phone;           // telno

    // The stored values in field order (tcno ... telno).
    QStringList values() const;
    static DeclarationParty fromValues(const QStringList &v);
    bool isEmpty() const { return values().join(QString()).isEmpty(); }
};

// The field names of the party values, in field order.
QStringList DeclarationPartyFields();

enum class ParameterRead {
    Found,
    Missing,
    Failed, // the table could not be read; the user was told
};

// The first row of the table (row "A"). Failed is reported to the user.
ParameterRead ReadDeclarationGeneral(DeclarationGeneral &out);
// Creates row "A" with the default folder when the table is empty. False
// when the table could not be read or written; the user was told.
bool EnsureDeclarationGeneralRow();
// The party row of role. Failed is reported to the user.
ParameterRead ReadDeclarationParty(const QString &role, DeclarationParty &out);
// Saves the party of role with the general values into its row (created
// when missing) and the general values into row "A", in one transaction.
// A tax-office code that is neither empty nor six digits is refused. On
// failure the user is told and nothing is changed.
bool SaveDeclarationRole(const QString &role, const DeclarationGeneral &general,
                         const DeclarationParty &party);
// Deletes the row of role (never row "A"). On failure the user is told.
bool DeleteDeclarationRole(const QString &role);

// The stored folder as a path of this computer, ending in "/": "\" read
// as "/", a leading "~" as the home folder, the Windows default "c:\ebyn"
// as "~/ebyn/". Empty when folder is empty after trimming.
QString DeclarationFolderPath(const QString &folder);
// The folder of the code lists and declaration files: that of row "A",
// or the default one when the table has no row.
QString CurrentDeclarationFolder();
