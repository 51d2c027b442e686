// The quick-voucher types of a company: ten types kept in hfis.dat in the
// company folder, each a name, up to ten accounts with the side each one
// posts to, and whether its rows carry a counter account and a quantity.
// The settings window edits them and quick voucher entry reads them.
//
// The file is ten fixed records of 184 bytes, little-endian, no header:
//   0  20  name, code page 1254, blank padded
//  20   2  counter-account flag (-1 set, 0 not)
//  22   2  quantity flag (-1 set, 0 not)
//  24 150  ten account codes of 15 bytes, blank padded (blank: none)
// 174  10  ten sides, one byte each: 0 debit, 1 credit
//
// Invariant: a save replaces the file whole, so a failed write leaves the
// types as they were.
#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

inline constexpr int kQuickVoucherTypeCount = 10;
inline constexpr int kQuickVoucherAccounts = 10;
inline constexpr int kQuickVoucherRecordSize = 184;
inline constexpr int kQuickVoucherNameLength = 20;

struct QuickVoucherType {
    QString Name = QStringLiteral("Boş"); // without its padding
    bool UseCounterAccount = false;
    bool UseQuantity = false;
    std::array<QString, kQuickVoucherAccounts> AccountCode; // without padding
    // As stored: 0 debit, 1 credit; other values read as debit.
    std::array<uint8_t, kQuickVoucherAccounts> Side{};

    bool operator==(const QuickVoucherType &) const = default;
};

using QuickVoucherTypes = std::array<QuickVoucherType, kQuickVoucherTypeCount>;

// The 184 bytes of a type. False when the name or a code holds a
// character code page 1254 cannot write (*badField then names it: "name"
// or the account's number 1 to 10).
bool EncodeQuickVoucherType(const QuickVoucherType &type, QByteArray &record,
                            QString *badField = nullptr);
// The type of a record; a record cut short (the end of a short file) is
// read as the blank type.
QuickVoucherType DecodeQuickVoucherType(const QByteArray &record);

// The company folder's hfis.dat, whatever its case (CompanyFilePath).
QString QuickVoucherTypesPath();

// Reads the ten types. A missing or empty file is first written with ten
// blank types. False when the file is there and could not be read, or
// could not be created; *error (when given) then names the file with the
// system's reason.
bool ReadQuickVoucherTypes(QuickVoucherTypes &types, QString *error = nullptr);

// Writes the ten types over the file whole; bytes a longer file holds
// after the ten records are kept. False when nothing was written: a
// character the code page cannot hold (message names it), or a file that
// is there but cannot be read (its bytes after the records would be lost)
// or a folder or file that cannot be written (*error, when given, names
// it with the system's reason).
enum class QuickTypesWrite { Written, BadText, Failed };
QuickTypesWrite WriteQuickVoucherTypes(const QuickVoucherTypes &types, int *badType = nullptr,
                                       QString *badField = nullptr, QString *error = nullptr);
