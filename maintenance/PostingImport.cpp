// The text import of postings; the file format is in the header.
#include "maintenance/PostingImport.h"

#include "accounts/AccountRules.h"
#include "accounts/NewAccount.h"
#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/RecordAccess.h"
#include "core/RecordHelpers.h"
#include "platform/Codepage1254.h"

#include <QFile>
#include <QSet>

#include <limits>

namespace {

constexpr int kFields = 7;
constexpr int kNameWidth = 35;
constexpr int kDescriptionWidth = 35;
const QString kImportDescription = QStringLiteral("Import Data");

// The digits and the "." of a number field, or nullopt for a sign or a ","
// after the ".". Reading stops at a second ".", as the program's digit
// reader does; a second "." is refused here, since 1.234.567 would read as
// 1.234.
std::optional<QString> numberDigits(const QString &field, QString *problem)
{
    QString digits;
    bool point = false;
    for (const QChar c : field) {
        if (c.isDigit() && c.unicode() < 128) {
            digits += c;
        } else if (c == u'.') {
            if (point) {
                *problem = QStringLiteral("ikinci \".\"");
                return std::nullopt;
            }
            point = true;
            digits += c;
        } else if (c == u'-' || c == u'+') {
            *problem = QStringLiteral("işaret");
            return std::nullopt;
        } else if (c == u',' && point) {
            *problem = QStringLiteral("\".\" işaretinden sonra \",\"");
            return std::nullopt;
        }
    }
    return digits;
}

} // namespace

std::optional<Currency> ReadImportAmount(const QString &field)
{
    QString problem;
    const std::optional<QString> digits = numberDigits(field, &problem);
    if (!digits)
        return std::nullopt;
    if (digits->isEmpty() || *digits == QStringLiteral("."))
        return Currency();
    return Currency::fromText(*digits);
}

QStringList PostingFileLines(const QByteArray &bytes)
{
    const QString text = cp1254::decode(bytes);
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines << text.mid(start, i - start);
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

std::optional<ImportedPosting> ParsePostingLine(const QString &line, int lineNumber,
                                                QString *problem)
{
    const QStringList f = line.split(u'\t');
    if (f.size() < kFields) {
        *problem = QStringLiteral("%1 alan var, 7 alan olmalı").arg(f.size());
        return std::nullopt;
    }
    ImportedPosting p;
    p.lineNumber = lineNumber;

    QString why;
    const std::optional<QString> numberText = numberDigits(f[0], &why);
    const std::optional<Currency> number =
        numberText && !numberText->isEmpty() ? Currency::fromText(*numberText) : std::nullopt;
    const int64_t whole = number ? number->roundedHalfEven(0).toUnits() : 0;
    if (whole < 1 || whole > std::numeric_limits<int32_t>::max()) {
        *problem = QStringLiteral("fiş numarası hatalı (\"%1\")").arg(f[0]);
        return std::nullopt;
    }
    p.voucher = int32_t(whole);

    const QString dateText = f[1].trimmed().section(u' ', 0, 0);
    p.date = QDate::fromString(dateText, QStringLiteral("d.M.yyyy"));
    if (!p.date.isValid()) {
        *problem = QStringLiteral("tarih hatalı (\"%1\")").arg(f[1]);
        return std::nullopt;
    }

    p.code = FormatAccountCode(f[2].trimmed());
    if (p.code.isEmpty() || p.code.size() > kAccountCodeWidth) {
        *problem = QStringLiteral("hesap kodu hatalı (\"%1\")").arg(f[2]);
        return std::nullopt;
    }
    p.name = f[3].trimmed().left(kNameWidth);
    p.description = (f[4].trimmed() + QStringLiteral(" ")).left(kDescriptionWidth);

    const std::optional<Currency> debit = ReadImportAmount(f[5]);
    const std::optional<Currency> credit = ReadImportAmount(f[6]);
    if (!debit) {
        *problem = QStringLiteral("borç tutarı hatalı (\"%1\")").arg(f[5]);
        return std::nullopt;
    }
    if (!credit) {
        *problem = QStringLiteral("alacak tutarı hatalı (\"%1\")").arg(f[6]);
        return std::nullopt;
    }
    if (!debit->isZero() && !credit->isZero()) {
        *problem = QStringLiteral("borç ve alacak birlikte verilmiş");
        return std::nullopt;
    }
    if (debit->isZero() && credit->isZero()) {
        *problem = QStringLiteral("borç ve alacak tutarı yok");
        return std::nullopt;
    }
    p.debit = *debit;
    p.credit = *credit;
    return p;
}

bool AddImportedAccount(const QString &code, const QString &name)
{
    bool ok = true;
    const QString parent = ParentAccountOf(code, &ok);
    if (!ok || !TryAddNew(gHesplanRs))
        return false;
    WriteField(gHesplanRs, QStringLiteral("kod"), code);
    WriteField(gHesplanRs, QStringLiteral("isim"), name.left(kNameWidth));
    WriteField(gHesplanRs, QStringLiteral("malbir"), QString());
    WriteField(gHesplanRs, QStringLiteral("grup"), AccountGroupOf(code));
    WriteField(gHesplanRs, QStringLiteral("tur"), AccountNatureOf(code));
    WriteField(gHesplanRs, QStringLiteral("tip"), AccountLevelOf(code));
    WriteField(gHesplanRs, QStringLiteral("calisma"), QString::fromUtf16(kNewAccountBalanceSide));
    WriteField(gHesplanRs, QStringLiteral("yisim"), QString());
    WriteField(gHesplanRs, QStringLiteral("alt"), parent);
    return TryUpdate(gHesplanRs);
}

bool WriteImportedPosting(PostingImportState &state, const ImportedPosting &p)
{
    if (!SeekAccount(p.code)) {
        if (LastMoveFailed(gHesplanRs) || !AddImportedAccount(p.code, p.name))
            return false;
        ++state.newAccounts;
    }
    auto it = state.vouchers.find(p.voucher);
    if (it == state.vouchers.end()) {
        PostingImportState::Voucher v;
        if (SeekVoucher(p.voucher)) {
            RecordsetHandle r;
            if (!TryOpenRecordset(gDatabase, r,
                                  QStringLiteral("SELECT max(sira) AS m FROM fistra WHERE fisno = ?1"),
                                  {FieldValue(p.voucher)}))
                return false;
            v.lastOrder = int32_t(ReadField(r, QStringLiteral("m")).toInt64());
        } else {
            if (LastMoveFailed(gFisgenRs) || !TryAddNew(gFisgenRs))
                return false;
            WriteField(gFisgenRs, QStringLiteral("fisno"), FieldValue(p.voucher));
            WriteField(gFisgenRs, QStringLiteral("fistip"), FieldValue::byte(3));
            WriteField(gFisgenRs, QStringLiteral("tarih"), FieldValue(p.date));
            WriteField(gFisgenRs, QStringLiteral("yevno"), FieldValue(int32_t(0)));
            WriteField(gFisgenRs, QStringLiteral("ack"), kImportDescription);
            WriteField(gFisgenRs, QStringLiteral("psw"), QString());
            WriteField(gFisgenRs, QStringLiteral("lastuser"), QString());
            WriteField(gFisgenRs, QStringLiteral("borc"), FieldValue(Currency()));
            WriteField(gFisgenRs, QStringLiteral("alacak"), FieldValue(Currency()));
            if (!TryUpdate(gFisgenRs))
                return false;
            ++state.newVouchers;
        }
        it = state.vouchers.insert(p.voucher, v);
    }
    if (it->lastOrder >= std::numeric_limits<int16_t>::max())
        return false;
    const bool debit = !p.debit.isZero();
    Currency &sum = debit ? it->debit : it->credit;
    if (!Currency::add(sum, debit ? p.debit : p.credit, &sum))
        return false;
    const QString reference = NewLineReference();
    if (reference.isEmpty() || !TryAddNew(gFistraRs))
        return false;
    ++it->lastOrder;
    WriteField(gFistraRs, QStringLiteral("kod"), p.code);
    WriteField(gFistraRs, QStringLiteral("fisno"), FieldValue(p.voucher));
    WriteField(gFistraRs, QStringLiteral("ba"), FieldValue::byte(debit ? 0 : 1));
    WriteField(gFistraRs, QStringLiteral("tutar"), FieldValue(debit ? p.debit : p.credit));
    WriteField(gFistraRs, QStringLiteral("oto"), FieldValue::byte(255));
    WriteField(gFistraRs, QStringLiteral("mik"), FieldValue(0.0));
    WriteField(gFistraRs, QStringLiteral("sira"), FieldValue::integer(int16_t(it->lastOrder)));
    WriteField(gFistraRs, QStringLiteral("aciklama"), p.description);
    WriteField(gFistraRs, QStringLiteral("refer"), reference);
    return TryUpdate(gFistraRs);
}

bool FinishImportedPostings(PostingImportState &state)
{
    for (auto it = state.vouchers.cbegin(); it != state.vouchers.cend(); ++it) {
        if (!SeekVoucher(it.key()) || !TryEdit(gFisgenRs))
            return false;
        Currency debit, credit;
        if (!Currency::add(ReadField(gFisgenRs, QStringLiteral("borc")).toCurrency(), it->debit, &debit)
            || !Currency::add(ReadField(gFisgenRs, QStringLiteral("alacak")).toCurrency(), it->credit,
                              &credit))
            return false;
        WriteField(gFisgenRs, QStringLiteral("borc"), FieldValue(debit));
        WriteField(gFisgenRs, QStringLiteral("alacak"), FieldValue(credit));
        if (!TryUpdate(gFisgenRs))
            return false;
    }
    return true;
}

PostingImportResult ImportPostingFile(const QString &path, int startLine)
{
    PostingImportResult result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.outcome = PostingImportResult::Unreadable;
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.outcome = PostingImportResult::Unreadable;
        return result;
    }
    const QStringList lines = PostingFileLines(bytes);

    // The whole file first: nothing is written while any line is faulty.
    QList<ImportedPosting> postings;
    postings.reserve(lines.size());
    QHash<int32_t, bool> journalNumbered; // voucher: has a journal number
    for (int i = std::max(startLine, 1) - 1; i < lines.size(); ++i) {
        if (lines[i].isEmpty())
            continue; // a blank line (a file ending in two line ends) holds no posting
        QString problem;
        std::optional<ImportedPosting> p = ParsePostingLine(lines[i], i + 1, &problem);
        if (p) {
            auto known = journalNumbered.constFind(p->voucher);
            if (known == journalNumbered.constEnd()) {
                const bool found = SeekVoucher(p->voucher);
                if (!found && LastMoveFailed(gFisgenRs)) {
                    result.outcome = PostingImportResult::ReadFailed;
                    return result;
                }
                known = journalNumbered.insert(
                    p->voucher, found && ReadField(gFisgenRs, QStringLiteral("yevno")).toInt64() >= 1);
            }
            if (*known)
                problem = QStringLiteral("%1 numaralı fişin yevmiye numarası var").arg(p->voucher);
            else if (gLockedMonth >= 1 && gLockedMonth <= 12 && p->date.month() != gLockedMonth)
                problem = QStringLiteral("tarih kilitli ayın dışında");
        }
        if (!problem.isEmpty())
            result.rejected << QStringLiteral("Satır %1: %2").arg(i + 1).arg(problem);
        else
            postings.append(*p);
    }
    if (!result.rejected.isEmpty()) {
        result.outcome = PostingImportResult::Rejected;
        return result;
    }

    Transaction work(gDatabase);
    if (!work.isActive())
        return result;
    PostingImportState state;
    for (const ImportedPosting &p : postings)
        if (!WriteImportedPosting(state, p))
            return result;
    if (!FinishImportedPostings(state) || !work.commit())
        return result;
    result.outcome = PostingImportResult::Imported;
    result.lines = int(postings.size());
    result.vouchers = state.newVouchers;
    result.accounts = state.newAccounts;
    return result;
}
