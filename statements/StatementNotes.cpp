// The notes file of a financial statement: see the header.
#include "statements/StatementNotes.h"

#include "core/CompanyParameters.h"
#include "core/IniFiles.h"
#include "core/ProgramState.h"
#include "core/SystemHelpers.h"
#include "platform/Codepage1254.h"
#include "platform/MessageSeam.h"
#include "platform/SafeFile.h"
#include "printing/PrintSettings.h"
#include "printing/prnx.h"
#include "shell/WindowRegistry.h"

#include <QFile>
#include <QStringList>

namespace {

const QString kSection = QStringLiteral("Tablolar");

void warn(const QString &text)
{
    MsgBox(text, vbExclamation | vbOKOnly, QStringLiteral("Tarvena"));
}

// The lines of a notes file as a line reader gives them: split at CR LF,
// LF or a lone CR, no empty line after the last line end; tabs become
// blanks up to the next multiple of eight, as a text editor shows them.
QStringList notesLines(const QString &text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QStringList lines = t.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString &line : lines) {
        if (!line.contains(u'\t'))
            continue;
        QString out;
        for (const QChar c : line) {
            if (c == u'\t')
                out += QString(8 - out.size() % 8, u' ');
            else
                out += c;
        }
        line = out;
    }
    return lines;
}

} // namespace

const StatementNotesKind &BalanceSheetNotesKind()
{
    static const StatementNotesKind kind{QStringLiteral("Bilancotxt"),
                                         QStringLiteral("bilanco.txt"),
                                         QStringLiteral("BİLANÇO TABLOSU DİPNOTLARI"),
                                         QStringLiteral("Bilanco.txt Dosyası Bulunamadı"),
                                         QStringLiteral("Bilanço.txt Kopyalanamıyor.")};
    return kind;
}

const StatementNotesKind &IncomeStatementNotesKind()
{
    static const StatementNotesKind kind{QStringLiteral("Gelirtxt"), QStringLiteral("gelir.txt"),
                                         QStringLiteral("GELİR TABLOSU DİPNOTLARI"),
                                         QStringLiteral("Gelir.txt Dosyası Bulunamadı"),
                                         QStringLiteral("Gelir.txt Kopyalanamıyor.")};
    return kind;
}

QString StoredNotesName(const ini::Document &companyParameters, const StatementNotesKind &kind)
{
    return ReadIniString(companyParameters, kSection, kind.iniKey, QString());
}

QString StatementNotesPath(const QString &name) { return CompanyFilePath(name); }

bool CheckStatementNotesName(const QString &name)
{
    if (IsPlainName(name))
        return true;
    warn(QStringLiteral("Geçersiz Dipnot Dosyası Adı: ") + name + u'\n'
         + QStringLiteral("Dipnot dosyası şirket dizinindeki bir dosyanın adıdır; \"/\", \"\\\", "
                          "\"..\" ve kontrol karakterleri içeremez."));
    return false;
}

QString EditStatementNotes(const StatementNotesKind &kind, const QString &typedName,
                           QWidget *parent)
{
    // The name is used trimmed: blanks around a file name only hide it.
    QString name = typedName.trimmed();
    if (name.isEmpty())
        name = kind.templateName;
    // A name that is not a plain file name would reach outside the
    // company folder: refused before anything is copied or stored.
    if (!CheckStatementNotesName(name))
        return typedName;
    // The template is looked for under its own name, whatever the box
    // names: a company without it gets a fresh copy, and the box follows.
    if (!FileExists(StatementNotesPath(kind.templateName))) {
        QFile source(gProgramPath + kind.templateName);
        if (!FileExists(source.fileName())) {
            MsgBox(kind.missingTemplateText, vbOKOnly);
            return typedName;
        }
        if (!source.open(QIODevice::ReadOnly)) {
            warn(kind.copyFailedText);
            return typedName;
        }
        const QByteArray bytes = source.readAll();
        if (source.error() != QFileDevice::NoError
            || !writeWholeFile(StatementNotesPath(kind.templateName), bytes)) {
            warn(kind.copyFailedText);
            return typedName;
        }
        name = kind.templateName;
    }
    if (!WriteIniString(kSection, kind.iniKey, CompanyParametersPath(), name)) {
        warn(kind.copyFailedText);
        return typedName;
    }
    QWidget *mainWindow = parent ? parent->window() : nullptr;
    ShowChildWindow(QStringLiteral("dipnotfrm"), mainWindow, name);
    return name;
}

bool StatementNotesFileFound(const QString &typedName)
{
    const QString name = typedName.trimmed();
    return !name.isEmpty() && IsPlainName(name) && FileExists(StatementNotesPath(name));
}

void PrintStatementNotes(const StatementNotesKind &kind, const QString &typedName,
                         prnx &printer, int printerKind)
{
    if (MsgBox(QStringLiteral("Dipnot Yazdırılsın mı ?"), vbQuestion | vbYesNo,
               QStringLiteral("Tarvena"))
        != vbYes)
        return;
    // The file is read whole before the job opens, so a file that cannot
    // be read leaves no job behind.
    const QString name = typedName.trimmed();
    QFile file(StatementNotesPath(name));
    if (!IsPlainName(name) || !file.open(QIODevice::ReadOnly)) {
        warn(QStringLiteral("Dipnot Yazdırılamıyor."));
        return;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        warn(QStringLiteral("Dipnot Yazdırılamıyor."));
        return;
    }
    file.close();
    const QStringList lines = notesLines(cp1254::decode(bytes));

    gPrintOrientation = 1;
    if (!printer.OpenPrinter(uint8_t(printerKind), kind.documentName))
        return;
    for (const QString &line : lines) {
        if (printer.SatirSayisi() == 0) {
            printer.YeniSayfa();
            printer.Lprint(QStringLiteral(" "), 1, true);
        }
        printer.Lprint(line, 130, true);
        if (printer.SatirSayisi() >= gPrintLinesPerPage - 6)
            printer.SayfaBitti(true);
    }
    if (printer.SatirSayisi() > 0)
        printer.SayfaBitti(true);
    printer.ClosePrinter();
}
