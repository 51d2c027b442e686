// The notes file of a financial statement: see the header.
#include "statements/StatementNotes.h"

const StatementNotesKind &BalanceSheetNotesKind()
{
    static const StatementNotesKind kind{QStringLiteral("Bilancotxt"),
                                         QStringLiteral("bilanco.txt"),
                                         QStringLiteral("BİLANÇO TABLOSU DİPNOTLARI")};
    return kind;
}

const StatementNotesKind &IncomeStatementNotesKind()
{
    static const StatementNotesKind kind{QStringLiteral("Gelirtxt"), QStringLiteral("gelir.txt"),
                                         QString()};
    return kind;
}

QString StoredNotesName(const StatementNotesKind &) { return {}; }

QString EditStatementNotes(const StatementNotesKind &, const QString &typedName, QWidget *)
{
    return typedName;
}

bool StatementNotesFileFound(const QString &) { return false; }

void PrintStatementNotes(const StatementNotesKind &, const QString &, prnx &, int) {}
