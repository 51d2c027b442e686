// The e-declaration file of the final trial balance: the checks of the
// file's names, its path below the e-declaration folder, and the file
// itself, which the official e-declaration client reads.
//
// File layout (every line ends with LF, the last one too; no BOM; one byte
// per character in code page 1254, declared as ISO-8859-9; the indent is
// tabs, as many as the depth below):
//
//   0  <?xml version="1.0" encoding="ISO-8859-9"?>
//   0  <beyanname kodVer="K" xmlns:xsi="..." xsi:noNamespaceSchemaLocation="K.xsd">
//   1  <genel>
//   2  <idari>
//   3  <vdKodu>tax-office code</vdKodu>
//   3  <donem>
//   4  <tip>yillik</tip>
//   4  <yil>year of the start date</yil>
//   3  </donem>
//   2  </idari>
//   2  <mukellef> party children (3) </mukellef>
//   2  <hsv sifat="temsilci"> legal representative, or sifat="kendisi" and
//      the taxpayer again when the representative is not complete </hsv>
//   2  <duzenleyen>, <gonderen>, <ymm>, <darMukellefTemsilcisi>: each only
//      when that party is complete
//   1  </genel>
//   1  <ozel>
//   2  <mizanSatirlari>
//   4  <mizanSatiri>  (per row whose code's leading number is above 99)
//   5  <hesapKodu>, <borcToplami>, <alacakToplami>, <borcKalani>,
//      <alacakKalani>: amounts as "0.00" (two decimals, half away from
//      zero, no grouping)
//   4  </mizanSatiri>
//   2  </mizanSatirlari>
//   1  </ozel>
//   0  </beyanname>
//
// Party children (depth 3), in this order, each left out when empty after
// trimming: vergiNo, soyadi (capitals), adi (capitals), tcKimlikNo,
// ticSicilNo, eposta, alanKodu, telNo. Every "ı" of the party part is
// written "I". Values are escaped (& < > " '); a value holding a character
// that code page 1254 cannot hold, or one that ISO-8859-9 reads otherwise
// (the bytes 0x80 to 0x9F, such as "€"), refuses the file.
#pragma once

#include "declarations/DeclarationParameters.h"
#include "platform/Currency.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

class QWidget;

// One row of the final trial balance, as the list shows it.
struct TrialBalanceRow {
    QString code; // main-account code
    QString name;
    Currency debitTotal, creditTotal, debitBalance, creditBalance;
};

enum class DeclarationKind {
    Corporation,    // "KESINMIZANK_1"
    IncomeTaxPayer, // "KESINMIZAN_1"
};

// The kind of the company's taxpayer kind (0 a corporation).
DeclarationKind DeclarationKindOf(uint8_t taxpayerKind);
QString DeclarationKindName(DeclarationKind kind);

// What the file is written from.
struct FinalTrialBalanceDeclaration {
    DeclarationKind kind = DeclarationKind::Corporation;
    QString folder;        // e-declaration folder of row "A", as stored
    QString taxOfficeCode; // of row "A"
    // The parties in the order of kDeclarationRoles: taxpayer, limited
    // taxpayer's representative, legal representative, preparing and
    // sending accountant, sworn financial advisor.
    std::array<DeclarationParty, 6> parties;
    QDate start, end;
    std::vector<TrialBalanceRow> rows;

    const DeclarationParty &taxpayer() const { return parties[0]; }
};

// A party with an identity number of 11 and a tax number of 10 characters.
bool IsCompleteParty(const DeclarationParty &party);
// The identity number when it has 11 characters, else the tax number.
QString TaxpayerIdentifier(const DeclarationParty &taxpayer);

// The checks before a file is named: the empty text when the folder, the
// tax-office code (6 digits), the taxpayer's tax number (10 digits) and,
// when it names the file, the identity number (11 digits) are fit, else
// the message to show.
QString CheckFinalTrialBalanceTarget(const FinalTrialBalanceDeclaration &d);
// The folder of the file, ending in "/", and the proposed path.
QString FinalTrialBalanceXmlFolder(const FinalTrialBalanceDeclaration &d);
QString FinalTrialBalanceXmlPath(const FinalTrialBalanceDeclaration &d);

// Appends one party child to text: three tabs, the tag, the trimmed value
// (in capitals when asked, escaped), the end tag and a line feed; nothing
// when the trimmed value is empty. Then every "ı" of text becomes "I".
void AppendPartyElement(QString &text, const QString &tag, const QString &value, bool capitals);

// Builds the file's bytes. notices receives the messages of the parties
// left out that the user is told of. False with error set when a value
// cannot be written.
bool BuildFinalTrialBalanceXml(const FinalTrialBalanceDeclaration &d, QByteArray &bytes,
                               QStringList &notices, QString &error);

// Builds the file, tells the user of the parties left out, and writes it
// whole at path. False, after a message, when a value cannot be written
// or the file cannot be written.
bool WriteFinalTrialBalanceXml(const QString &path, const FinalTrialBalanceDeclaration &d);

// The XML button after the list was computed and checked: the checks,
// the folder, the save dialog (starting in the file's folder) and the
// writing. False when nothing was written.
bool SaveFinalTrialBalanceXml(const FinalTrialBalanceDeclaration &d, QWidget *owner);
