// The roll-up builder of the classic voucher view.
#include "reports/klasfis.h"

#include "core/CompanyDatabase.h"
#include "core/RecordHelpers.h"

// With a preloaded chart the name comes from a hash lookup. Otherwise the shared cursor gHesplanRs
// is sought and read, so this path moves that cursor. In both paths m_foreign picks yisim over
// isim, and *name is left alone when the code is not found.
bool klasfis::lookUp(const QString &code, QString *name) const
{
    if (m_chart) {
        const auto it = m_chart->constFind(code);
        if (it == m_chart->cend())
            return false;
        *name = m_foreign ? it->yisim : it->isim;
        return true;
    }
    if (!SeekAccount(code))
        return false;
    *name = ReadField(gHesplanRs, m_foreign ? QStringLiteral("yisim") : QStringLiteral("isim"))
                .toText();
    return true;
}

void klasfis::ekleklas(const QString &Kod, const QString &, const QString &asck, Currency brc,
                       Currency ala, double gmik, double cmik, Currency bdov, Currency adov)
{
    // A code shorter than three characters has no main account, so it adds no entry at all.
    if (Kod.size() < 3)
        return;
    QString name;
    // The prefixes run from three characters up to one short of the full code. For "120015" the
    // loop tries "120", "1200" and "12001", and only those the chart holds get a roll-up entry.
    for (qsizetype len = 3; len < Kod.size(); ++len) {
        const QString prefix = Kod.left(len);
        if (!lookUp(prefix, &name))
            continue;
        // When FindRollUpLine gives 0 the prefix has no entry in the trailing run, so a new one is
        // appended and later lines add to it.
        AddOrAccumulateLine(FindRollUpLine(prefix), prefix, name, QString(), brc, ala, gmik, cmik,
                            bdov, adov);
    }
    if (!lookUp(Kod, &name))
        name = m_foreign ? QStringLiteral("Unknown Code") : QStringLiteral("Tanımsız Hesap");
    // The line's own entry is always appended, even when the same code already has one.
    AddOrAccumulateLine(0, Kod, name, asck, brc, ala, gmik, cmik, bdov, adov);
}

// The scan runs backward from the last entry and gives up at the first entry of another main
// account. The result is a 1-based position or 0.
int32_t klasfis::FindRollUpLine(const QString &code) const
{
    const QString main = code.left(3);
    for (int32_t i = int32_t(m_lines.size()); i >= 1; --i) {
        const RollUpLine &l = m_lines.at(i - 1);
        if (l.code.left(3) != main)
            return 0;
        if (l.code == code)
            return i;
    }
    return 0;
}

void klasfis::AddOrAccumulateLine(int32_t index, const QString &code, const QString &name,
                                  const QString &description, Currency debit, Currency credit,
                                  double quantityIn, double quantityOut, Currency foreignDebit,
                                  Currency foreignCredit)
{
    // Index 0 means append. After the append the index is the size, which is the new entry's
    // 1-based position.
    if (index == 0) {
        RollUpLine l;
        l.code = code;
        l.name = name;
        m_lines.append(l);
        index = int32_t(m_lines.size());
    }
    RollUpLine &l = m_lines[index - 1];
    // The description is replaced, not summed; roll-up calls pass an empty one.
    l.description = description;
    l.debit += debit;
    l.credit += credit;
    l.quantityIn += quantityIn;
    l.quantityOut += quantityOut;
    l.foreignDebit += foreignDebit;
    l.foreignCredit += foreignCredit;
}
