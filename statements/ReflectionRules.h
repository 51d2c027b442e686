// The reflection rules of a company, file yansit.dat in its folder: which
// main account's amount is carried into which other main account at the
// end of a period, which amount, and in which order. This is the one
// codec of the file and the home of the two default rule sets; the rule
// editor (yansayar), the reflection voucher and the reflection in memory
// all read and write through it.
//
// File layout: no header, a sequence of 7-byte records; the number of
// records is the length divided by 7, rounded down, and bytes after the
// last whole record are ignored.
//
//   offset  size  type                  meaning
//   0       3     text, code page 1254  target code, blank-padded on the right
//   3       3     text, code page 1254  source code, blank-padded on the right
//   6       1     unsigned byte         ReflectionType (0..4; other values kept)
//
// A record whose two codes are blank is a separator: the reflection
// voucher starts a new voucher after it; the reflection in memory skips
// it. The file is always written whole (a temporary file renamed over the
// old one), so a failed write leaves the previous rules.
//
// Not here: the editor's window (statements/yansayar.h) and the uses of
// the rules (statements/MainAccountSums.h, statements/ReflectionVoucher.h).
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

// Which amount of the source account a rule carries.
enum class ReflectionType : uint8_t {
    Balance = 0,       // debit minus credit, whichever its side
    DebitBalance = 1,  // the balance, only when it is a debit balance
    CreditBalance = 2, // the balance, only when it is a credit balance
    DebitTotal = 3,    // the debit total
    CreditTotal = 4,   // the credit total
};
inline constexpr uint8_t kHighestReflectionType = 4;
inline constexpr int kReflectionRecordSize = 7;
inline constexpr int kReflectionCodeLength = 3;

// One record of yansit.dat, its codes as stored (three characters each,
// blank-padded) and its type byte as stored (values above 4 are kept).
struct ReflectionRule {
    QString target;
    QString source;
    uint8_t type = 0;

    bool isSeparator() const { return target.trimmed().isEmpty() && source.trimmed().isEmpty(); }
    bool operator==(const ReflectionRule &) const = default;
};

// A rule with its codes blank-padded to three characters; codes longer
// than three characters are kept whole (the encoder refuses them).
ReflectionRule MakeReflectionRule(const QString &target, const QString &source, uint8_t type);
ReflectionRule ReflectionSeparator();

// The default set of a chart kind: 0 the "7A" set (52 rules), any other
// value the "7B" set (36 rules). Neither holds a separator.
std::vector<ReflectionRule> DefaultReflectionRules(uint8_t chartKind);

// The rules of the whole records of bytes, in file order.
std::vector<ReflectionRule> DecodeReflectionRules(const QByteArray &bytes);

// The file bytes of rules. False (out untouched, *error the Turkish
// message) when a code is longer than three characters or holds a
// character that code page 1254 cannot hold.
bool EncodeReflectionRules(const std::vector<ReflectionRule> &rules, QByteArray *out,
                           QString *error);

// The company folder's yansit.dat, whatever its case (CompanyFilePath).
QString ReflectionRulesPath();

enum class RulesRead {
    Read,    // the file holds at least one whole record
    Empty,   // the file is missing or shorter than one record
    Failed,  // the file exists and could not be read
};
// Reads the rules file as it was last saved; with Failed, *error (when
// given) names the file with the system's reason.
RulesRead ReadReflectionRules(std::vector<ReflectionRule> &rules, QString *error = nullptr);

// Writes rules as the whole file. False, with *error the message to show,
// when they cannot be encoded or the file cannot be written; the previous
// file then stays as it was.
bool WriteReflectionRules(const std::vector<ReflectionRule> &rules, QString *error);

// The message of a rules file that could not be read.
QString ReflectionRulesReadMessage();

// Test only: makes ReadReflectionRules fail on a file that exists, as the
// file system fails it where a test cannot (the superuser reads a file of
// mode 000): at the open (no read permission) or at the read (a damaged
// disk). None turns it off.
namespace reflection_testing {
enum class ReadFault { None, Open, Read };
void setReadFault(ReadFault fault);
} // namespace reflection_testing
