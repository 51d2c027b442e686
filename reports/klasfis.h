// klasfis: builds the entries of the classic voucher view from the lines
// of one voucher. Each line added is preceded by roll-up entries of those
// of its prefixes (three characters and longer) that the chart holds,
// shortest first, each carrying the sum of the lines below it; then the
// line's own entry follows. A roll-up entry is shared only within the
// trailing run of entries of the same main account, so a main account
// interrupted by another one gets a second set of roll-up entries.
//
// The chart is read through the shared cursor gHesplanRs (SeekAccount).
#pragma once

#include "platform/Currency.h"

#include <QHash>
#include <QString>
#include <QVector>

#include <cstdint>

// Names of chart accounts by code, read in one go for a whole voucher.
struct ChartName {
    QString isim;
    QString yisim;
};
using ChartNames = QHash<QString, ChartName>;

class klasfis {
public:
    // Looks codes up in names (every code of the voucher's lines and their
    // prefixes that the chart holds) instead of seeking each one; nullptr
    // seeks again.
    void useChart(const ChartNames *names) { m_chart = names; }
    // Account names from yisim instead of isim.
    void yabhes(bool ne) { m_foreign = ne; }
    // Starts a new voucher: no entries.
    void yepyenifis() { m_lines.clear(); }
    // Adds a voucher line. ism is not used: names come from the chart. A
    // code shorter than three characters adds nothing.
    void ekleklas(const QString &Kod, const QString &ism, const QString &asck, Currency brc,
                  Currency ala, double gmik, double cmik, Currency bdov, Currency adov);

    int32_t ListAdet() const { return int32_t(m_lines.size()); }
    // Entry no, from 1.
    QString kfkod(int32_t no) const { return at(no).code; }
    QString kfisim(int32_t no) const { return at(no).name; }
    QString kfack(int32_t no) const { return at(no).description; }
    Currency kfborc(int32_t no) const { return at(no).debit; }
    Currency kfalacak(int32_t no) const { return at(no).credit; }
    double kfgmik(int32_t no) const { return at(no).quantityIn; }
    double kfcmik(int32_t no) const { return at(no).quantityOut; }

private:
    struct RollUpLine {
        QString code;
        QString name;
        QString description;
        Currency debit;
        Currency credit;
        double quantityIn = 0;
        double quantityOut = 0;
        Currency foreignDebit;
        Currency foreignCredit;
    };
    const RollUpLine &at(int32_t no) const { return m_lines.at(no - 1); }
    int32_t FindRollUpLine(const QString &code) const;
    void AddOrAccumulateLine(int32_t index, const QString &code, const QString &name,
                             const QString &description, Currency debit, Currency credit,
                             double quantityIn, double quantityOut, Currency foreignDebit,
                             Currency foreignCredit);
    // True when code is an account; *name then its name.
    bool lookUp(const QString &code, QString *name) const;

    QVector<RollUpLine> m_lines;
    bool m_foreign = false;
    const ChartNames *m_chart = nullptr;
};
