// The uniform chart load; see the header.
#include "core/UniformChart.h"

#include "core/CompanyDatabase.h"
#include "core/ProgramState.h"
#include "core/RecordAccess.h"
#include "core/RecordHelpers.h"
#include "platform/MessageSeam.h"

#include <QFile>

namespace {

// What is wrong with one record, or the empty text.
QString recordProblem(const AccountTransferRecord &r)
{
    // Every text field is scanned for control characters before any other check, so such a record
    // is refused for that reason even when its code is also empty or a letter is wrong.
    for (const QString *field : {&r.kod, &r.tip, &r.isim, &r.yisim, &r.grup, &r.tur, &r.calisma})
        for (QChar c : *field)
            if (c.category() == QChar::Other_Control)
                return QStringLiteral("kontrol karakteri var");
    // A code of spaces alone counts as empty, since the code is compared and stored trimmed.
    if (r.kod.trimmed().isEmpty())
        return QStringLiteral("hesap kodu boş");
    // Ties a one-letter field to its Turkish name for the message and to the letters it may hold.
    struct Letter {
        const QString *value;
        const char16_t *name;
        const char16_t *allowed;
    };
    // The fields are checked in the order tip, tur, calisma, and the first bad one is reported:
    // tur "X" gives "tür "X", A/P/G/I olmalı".
    for (const Letter &l : {Letter{&r.tip, u"seviye", u"AGMT"}, Letter{&r.tur, u"tür", u"APGI"},
                            Letter{&r.calisma, u"çalışma", u"BAS"}}) {
        const QString allowed = QString::fromUtf16(l.allowed);
        // Exactly one character is required, so an empty field or "AG" fails as well as an
        // unlisted letter; the match is case-sensitive, so "a" fails.
        if (l.value->size() != 1 || !allowed.contains(l.value->at(0))) {
            QStringList letters;
            for (QChar c : allowed)
                letters.append(QString(c));
            return QStringLiteral("%1 \"%2\", %3 olmalı")
                .arg(QString::fromUtf16(l.name), *l.value, letters.join(u'/'));
        }
    }
    // Empty text means the record passes; readUniformChart tests for it with isEmpty.
    return QString();
}

// Used both when the file fails its checks and when a write fails.
void reportFailure(const QString &reason)
{
    MsgBox(QStringLiteral("Tekdüzen Hesap Planı Kopyalanamadı") + u'\n' +
               QStringLiteral("HesapPlanı Transfer Bölümünden Tekrarlayınız...") + u'\n' + reason +
               u'\n' + QStringLiteral("Hesap planına hiçbir hesap eklenmedi."),
           vbInformation | vbOKOnly, QStringLiteral("Tarvena"));
}

// Adds one account from r at the end of gHesplanRs; false when a write
// fails.
bool addAccount(const AccountTransferRecord &r)
{
    // If the add fails, nothing is written and the caller's transaction takes back the accounts
    // added before it.
    if (!TryAddNew(gHesplanRs))
        return false;
    // Only the result of TryAddNew and TryUpdate decides what this returns; the field writes are
    // not tested.
    WriteField(gHesplanRs, QStringLiteral("kod"), r.kod.trimmed());
    WriteField(gHesplanRs, QStringLiteral("isim"), r.isim.trimmed());
    WriteField(gHesplanRs, QStringLiteral("grup"), r.grup.trimmed());
    // tur, tip and calisma were checked as single letters and go in untrimmed.
    WriteField(gHesplanRs, QStringLiteral("tur"), r.tur);
    WriteField(gHesplanRs, QStringLiteral("tip"), r.tip);
    WriteField(gHesplanRs, QStringLiteral("calisma"), r.calisma);
    WriteField(gHesplanRs, QStringLiteral("yisim"), r.yisim.trimmed());
    WriteField(gHesplanRs, QStringLiteral("alt"), QString());
    WriteField(gHesplanRs, QStringLiteral("malbir"), QString());
    return TryUpdate(gHesplanRs);
}

} // namespace

// Decodes the file in fixed-size records, checks each, and stops at the first that fails.
bool readUniformChart(const QString &path, QList<AccountTransferRecord> *records,
                      QString *problem)
{
    // Cleared first so that every false return leaves *records empty.
    records->clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *problem = QStringLiteral("%1 okunamıyor.").arg(path);
        return false;
    }
    const QByteArray all = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *problem = QStringLiteral("%1 okunamıyor.").arg(path);
        return false;
    }
    if (all.isEmpty()) {
        *problem = QStringLiteral("%1 boş.").arg(path);
        return false;
    }
    // A short last record is no account and is not read, as the chart
    // transfer reads such files.
    if (all.size() < kAccountTransferRecordSize) {
        *problem = QStringLiteral("%1 eksik: hiçbir kaydı tam değil.").arg(path);
        return false;
    }
    QList<AccountTransferRecord> read;
    // Integer division drops a trailing partial record: with records of size N, a file of 2N+5
    // bytes gives 2.
    const qsizetype count = all.size() / kAccountTransferRecordSize;
    read.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const AccountTransferRecord r = decodeAccountTransferRecord(
            all.mid(i * kAccountTransferRecordSize, kAccountTransferRecordSize));
        const QString bad = recordProblem(r);
        if (!bad.isEmpty()) {
            *problem = QStringLiteral("%1 bozuk: %2. kayıt, %3.").arg(path, QString::number(i + 1), bad);
            return false;
        }
        // Records collect in a local list and are handed out only after all pass, so a failure
        // partway leaves *records empty.
        read.append(r);
    }
    *records = read;
    return true;
}

bool ImportUniformChart()
{
    QList<AccountTransferRecord> records;
    QString problem;
    // The file name is joined to gProgramPath without a separator, so that path must end with one.
    if (!readUniformChart(gProgramPath + QStringLiteral("tdhp.txt"), &records, &problem)) {
        reportFailure(problem);
        return false;
    }
    // Every account or none: leaving this scope without the commit takes
    // back the accounts added before a failed write.
    Transaction work(gDatabase);
    // When the transaction did not start, no account is added and the failure path below runs.
    bool ok = work.isActive();
    for (qsizetype i = 0; ok && i < records.size(); ++i) {
        const AccountTransferRecord &r = records.at(i);
        // A record whose trimmed code SeekAccount finds is skipped, so only accounts the chart
        // lacks are added.
        if (!SeekAccount(r.kod.trimmed()))
            ok = addAccount(r);
    }
    // The commit is tried only after every add succeeded; a failed commit also goes to the
    // rollback.
    if (ok && work.commit())
        return true;
    work.rollback();
    // WriteFailureText gives the reason, with the given sentence passed along with gDatabase.
    reportFailure(WriteFailureText(gDatabase, QStringLiteral("Hesap planına yazılamadı.")));
    return false;
}
