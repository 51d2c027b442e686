// The code list "kodlar.xml" of the official e-declaration client: its tax
// offices and its countries, for the pickers beyparg and ulkefrm.
//
// The file is read with an XML parser. Element names are compared in
// capitals (the client has written them in more than one case); values are
// taken as written, blanks kept, entities decoded. A file that declares
// ISO-8859-9 or windows-1254 (or declares nothing and is no UTF-8) is
// decoded as code page 1254 first; others go to the parser as bytes.
//
// Only items inside the list element count; values outside an item are
// ignored. An item without a value gets an empty cell.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

enum class CodeListKind {
    TaxOffices, // rows: name, province, code; in file order
    Countries,  // rows: code, name; sorted by code
};

// The file name of the code list in the e-declaration folder.
inline constexpr char16_t kCodeListFileName[] = u"kodlar.xml";

// Reads the list of kind from the file at path into rows. False when the
// file is missing, unreadable or malformed; rows then keep the items read
// before the fault (unsorted).
bool ReadCodeList(const QString &path, CodeListKind kind, std::vector<QStringList> &rows);

// True when the bytes of an XML file of the e-declaration client are to be
// decoded as code page 1254 before they reach the parser.
bool IsCodepage1254Xml(const QByteArray &bytes);
