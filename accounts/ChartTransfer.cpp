// Chart transfer: reading the sources, the import and the export; see
// the header.
#include "accounts/ChartTransfer.h"

#include "core/CompanyDatabase.h"
#include "core/ProgramState.h"
#include "core/RecordHelpers.h"

#include <QFileInfo>

namespace {

// An imported code longer than this is refused as invalid, because it would not fit the chart's
// code field.
constexpr int kCodeWidth = 15; // hesplan.kod

struct ModeWord {
    const char16_t *word;
    ChartTransferMode mode;
    const char16_t *caption;
};

// Both lookups walk these six entries in order. A word not listed gives None, and a mode not
// listed gets the caption "Transfer".
constexpr ModeWord kModes[] = {
    {u"tdhp", ChartTransferMode::Tdhp, u"TDHP'dan => Transfer"},
    {u"firmadan", ChartTransferMode::Firmadan, u"Firmadan => Transfer"},
    {u"havuzdan", ChartTransferMode::Havuzdan, u"Havuzdan => Transfer"},
    {u"disketten", ChartTransferMode::Disketten, u"Disketten => Transfer"},
    {u"havuza", ChartTransferMode::Havuza, u"Transfer => Havuza"},
    {u"diskete", ChartTransferMode::Diskete, u"Transfer => Diskete"},
};

// The text without its trailing blanks; leading ones stay.
QString withoutTrailingBlanks(QString text)
{
    // Only spaces are chopped, so "Kasa  " becomes "Kasa" and a trailing tab would stay.
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

// Whether the open chart holds the account code; a failed read is told
// apart from "not there" through *readFailed.
bool chartHolds(const QString &code, bool *readFailed)
{
    // An empty code is answered "not held" without a seek, which leaves the shared cursor where it
    // was.
    if (code.isEmpty())
        return false;
    // SeekAccount moves the shared gHesplanRs. *readFailed is only ever set to true, never reset
    // here, so callers start it false.
    const bool found = SeekAccount(code);
    if (!found && LastMoveFailed(gHesplanRs))
        *readFailed = true;
    return found;
}

} // namespace

ChartTransferMode chartTransferModeOf(const QString &word)
{
    for (const ModeWord &m : kModes)
        if (word == QStringView(m.word))
            return m.mode;
    return ChartTransferMode::None;
}

QString chartTransferCaption(ChartTransferMode mode)
{
    for (const ModeWord &m : kModes)
        if (m.mode == mode)
            return QString::fromUtf16(m.caption);
    return QStringLiteral("Transfer");
}

bool isImportMode(ChartTransferMode mode)
{
    return mode == ChartTransferMode::Tdhp || mode == ChartTransferMode::Firmadan
           || mode == ChartTransferMode::Havuzdan || mode == ChartTransferMode::Disketten;
}

QString importedAccountCode(const QString &sourceCode)
{
    // The code is trimmed both before and after formatting. A 16-character result is turned into
    // the empty text, which callers count as invalid.
    const QString code = FormatAccountCode(sourceCode.trimmed()).trimmed();
    return code.size() > kCodeWidth ? QString() : code;
}

SourceRead readTransferFileCandidates(const QString &path, QList<ChartCandidate> *candidates,
                                      QString *problem)
{
    // Both outputs are cleared first, and the candidates are filled only when every record has
    // been checked, so any failure leaves an empty list.
    candidates->clear();
    problem->clear();
    // Opened for reading only: a missing file is reported, never made.
    if (!QFileInfo::exists(path))
        return SourceRead::Missing;
    QList<AccountTransferRecord> records;
    if (!readAccountTransferFile(path, &records, problem))
        return SourceRead::Unreadable;
    bool readFailed = false;
    QList<ChartCandidate> read;
    read.reserve(records.size());
    for (const AccountTransferRecord &r : records) {
        // The first chart read that fails ends the whole read with ReadFailed, and the accounts
        // looked up so far are dropped.
        const bool registered = chartHolds(importedAccountCode(r.kod), &readFailed);
        if (readFailed)
            return SourceRead::ReadFailed;
        read.append({r, registered});
    }
    *candidates = read;
    return SourceRead::Read;
}

SourceRead readChartCandidates(DatabaseHandle &database, bool lookUp,
                               QList<ChartCandidate> *candidates)
{
    candidates->clear();
    // One statement: the chart as one committed state, however long it is
    // (a table walk reads it in batches, between which another computer
    // may commit).
    RecordsetHandle rs;
    // A failed open answers ReadFailed when LastOpenFailed holds, otherwise Unreadable.
    if (!TryOpenRecordset(database, rs,
                          QStringLiteral("SELECT kod, isim, grup, tur, tip, calisma, yisim "
                                         "FROM hesplan ORDER BY kod")))
        return LastOpenFailed(database) ? SourceRead::ReadFailed : SourceRead::Unreadable;
    QList<ChartCandidate> read;
    bool readFailed = false;
    const bool any = TryMoveFirst(rs);
    if (!any && LastMoveFailed(rs))
        readFailed = true;
    // The walk ends at the last record or at the first failed read, whether of this recordset or
    // of the open chart through chartHolds.
    for (bool on = any; on && !readFailed; on = TryMoveNext(rs)) {
        ChartCandidate c;
        c.account.kod = ReadField(rs, QStringLiteral("kod")).toText();
        c.account.isim = ReadField(rs, QStringLiteral("isim")).toText();
        c.account.grup = ReadField(rs, QStringLiteral("grup")).toText();
        c.account.tur = ReadField(rs, QStringLiteral("tur")).toText();
        c.account.tip = ReadField(rs, QStringLiteral("tip")).toText();
        c.account.calisma = ReadField(rs, QStringLiteral("calisma")).toText();
        c.account.yisim = ReadField(rs, QStringLiteral("yisim")).toText();
        // A failure seen after the fields are read stops the walk before this account is kept.
        if (LastMoveFailed(rs)) {
            readFailed = true;
            break;
        }
        // Without lookUp every candidate keeps registered false, and the open chart is not read at
        // all.
        if (lookUp)
            c.registered = chartHolds(importedAccountCode(c.account.kod), &readFailed);
        read.append(c);
    }
    if (LastMoveFailed(rs))
        readFailed = true;
    TryCloseRecordset(rs);
    if (readFailed)
        return SourceRead::ReadFailed;
    *candidates = read;
    return SourceRead::Read;
}

// With gDataPath "C:/veri/" and company "01", "C:/veri/02" passes, while "C:/veri/01", "C:/veri/"
// and "D:/veri/02" do not. The prefix test is case-sensitive.
bool isOtherCompanyFolder(const QString &folder)
{
    return folder.startsWith(gDataPath) && folder.size() > gDataPath.size()
           && folder != gDataPath + gCompanyCode;
}

ChartImportResult importChartAccounts(const QList<AccountTransferRecord> &marked)
{
    ChartImportResult result;
    Transaction work(gDatabase);
    // No account is touched when the unit of work cannot be started, and the counts stay zero.
    if (!work.isActive()) {
        result.problem = WriteFailureText(gDatabase, QStringLiteral("Hesap planına yazılamadı."));
        return result;
    }
    for (const AccountTransferRecord &r : marked) {
        const QString code = importedAccountCode(r.kod);
        if (code.isEmpty()) {
            ++result.invalid;
            continue;
        }
        bool readFailed = false;
        // This seek also sees accounts added earlier in this same run, so a code marked twice is
        // added once and then counted as existing.
        if (chartHolds(code, &readFailed)) {
            ++result.existing;
            continue;
        }
        if (readFailed) {
            result.problem = QStringLiteral("Hesap planı okunamadı.");
            // Every failure answers zero counts with the reason, so the caller never reports a
            // partial tally beside a failure.
            return {false, 0, 0, 0, result.problem};
        }
        if (!TryAddNew(gHesplanRs)) {
            result.problem = WriteFailureText(gDatabase, QStringLiteral("%1 hesabı eklenemedi.").arg(code));
            return {false, 0, 0, 0, result.problem};
        }
        // kod is written first, in its imported form. Text fields lose their trailing blanks,
        // while tur, tip and calisma are copied as the source holds them.
        WriteField(gHesplanRs, QStringLiteral("kod"), code);
        WriteField(gHesplanRs, QStringLiteral("isim"), withoutTrailingBlanks(r.isim));
        WriteField(gHesplanRs, QStringLiteral("grup"), withoutTrailingBlanks(r.grup));
        WriteField(gHesplanRs, QStringLiteral("yisim"), withoutTrailingBlanks(r.yisim));
        WriteField(gHesplanRs, QStringLiteral("tur"), r.tur);
        WriteField(gHesplanRs, QStringLiteral("tip"), r.tip);
        WriteField(gHesplanRs, QStringLiteral("calisma"), r.calisma);
        WriteField(gHesplanRs, QStringLiteral("alt"), QString());
        WriteField(gHesplanRs, QStringLiteral("malbir"), QString());
        if (!TryUpdate(gHesplanRs)) {
            result.problem = WriteFailureText(gDatabase, QStringLiteral("%1 hesabı yazılamadı.").arg(code));
            return {false, 0, 0, 0, result.problem};
        }
        ++result.added;
    }
    // The counts are reported only after the commit succeeds.
    if (!work.commit()) {
        result.problem = WriteFailureText(gDatabase, QStringLiteral("Hesap planına yazılamadı."));
        return {false, 0, 0, 0, result.problem};
    }
    result.ok = true;
    return result;
}

bool writeChartTransferFile(const QString &path, const QList<AccountTransferRecord> &marked,
                            QString *problem)
{
    QList<AccountTransferRecord> fitted;
    fitted.reserve(marked.size());
    for (const AccountTransferRecord &r : marked) {
        // Each record is cut to its field widths before encoding, so what is checked is exactly
        // what would be written.
        fitted.append(fitAccountTransferRecord(r));
        QByteArray bytes;
        QString field;
        // The first account with a character outside the code page stops the export, naming the
        // account and the field, before anything is written to path.
        if (!encodeAccountTransferRecord(fitted.last(), &bytes, &field)) {
            *problem = QStringLiteral("%1 hesabında Türkçe kod sayfasında olmayan bir karakter "
                                      "var (%2).")
                           .arg(r.kod.trimmed(), field);
            return false;
        }
    }
    QString error;
    if (!writeAccountTransferFile(path, fitted, &error)) {
        *problem = error;
        return false;
    }
    return true;
}
