// The program dispatcher; the table is in the header.
#include "shell/Dispatcher.h"

#include "platform/MessageSeam.h"
#include "shell/ShellState.h"
#include "shell/WindowRegistry.h"
#include "shell/anamenu.h"

namespace {

// One numbered entry of the menu dispatcher. Entries 0 and 1 have no window: RunProgram handles
// them before the table is used.
struct Program {
    const char16_t *window;
    // Only muavin (10) passes the caller's parameter on. The rest send a fixed one, usually empty.
    const char16_t *parameter; // nullptr: the caller's parameter
    const char16_t *name;
    bool bringForward = false; // an open window of the name is shown again
};

// Numbers 0 to 21.
const Program kPrograms[] = {
    {u"", u"", u"Programdan Çıkış"},
    {u"", u"", u"Şirket Değiştir"},
    {u"sirlist", u"", u"Şirketler Listesi"},
    {u"hesplan", u"", u"Hesap Planı Giriş / Düzeltme"},
    {u"hsplnlist", u"", u"Hesap Planı Listesi"},
    {u"icmal", u"", u"Hesap İcmali"},
    {u"muvpen", u"Xp", u"Hesap Muavini"},
    {u"fis", u"", u"Yevmiye Fişi Giriş / Düzeltme", true},
    {u"hifis", u"", u"Hızlı Fiş Kaydı"},
    {u"fislist", u"", u"Fiş Listesi"},
    {u"muavin", nullptr, u"Muavin Defter"},
    {u"mizansor", u"", u"Mizan"},
    {u"ydefter", u"", u"Yevmiye Defteri"},
    {u"ykebir", u"", u"Kebir Defter"},
    {u"yblan", u"İşletme Özet Bilanço", u"Özet Bilanço"},
    {u"yblan", u"İşletme Ayrıntılı Bilanço", u"Ayrıntılı Bilanco"},
    {u"ygel", u"İşletme Özet Gelir Tablosu", u"Özet Gelir"},
    {u"ygel", u"İşletme Ayrıntılı Gelir Tablosu", u"Ayrıntılı Gelir"},
    {u"satmal", u"", u"Satışların Maliyeti"},
    {u"yansit", u"", u"Yansıtma İşlemi"},
    {u"kapanis", u"", u"Kapanış İşlemi"},
    {u"devir", u"", u"Devir İşlemleri"},
};
// This must be the table's last index (22 entries, 0..21), because every lookup is bounded by it.
constexpr int kLastProgram = 21;

} // namespace

QString ProgramWindow(int16_t n)
{
    // -1 is the view-settings window, which has no table entry.
    if (n == -1)
        return QStringLiteral("gorun");
    // 0 and 1 run no window, so they give an empty name here, as does any number out of range.
    if (n < 2 || n > kLastProgram)
        return QString();
    return QString::fromUtf16(kPrograms[n].window);
}

QString ProgramName(int16_t n)
{
    if (n == -1)
        return QString();
    // Unlike ProgramWindow, 0 and 1 return their menu names.
    if (n < 0 || n > kLastProgram)
        return QString();
    return QString::fromUtf16(kPrograms[n].name);
}

void RunProgram(int16_t programNumber, const QString &parameter)
{
    // The special numbers 0, 1 and -1 are tested before the range check, since -1 would otherwise
    // be refused as negative.
    if (programNumber == 0) {
        // Ends at once: the main window's closing steps do not run, but the
        // company database is closed (EndProgram).
        EndProgram();
        return;
    }
    if (programNumber == 1) {
        ChangeCompany();
        return;
    }
    if (programNumber == -1) {
        ShowModalWindow(QStringLiteral("gorun"), MainWindow());
        return;
    }
    if (programNumber < 0 || programNumber > kLastProgram) {
        MsgBox(QStringLiteral("Program Bulunamadı"), vbExclamation | vbOKOnly,
               QStringLiteral("Tarvena Zidurara"));
        return;
    }
    // Only fis (7) brings an open window forward. The others open as their registration says.
    const Program &p = kPrograms[programNumber];
    ShowChildWindow(QString::fromUtf16(p.window), MainWindow(),
                    p.parameter ? QString::fromUtf16(p.parameter) : parameter,
                    p.bringForward ? ChildOpening::BringForward : ChildOpening::AsRegistered);
}
