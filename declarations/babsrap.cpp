// The BA/BS report window; see the header.
#include "declarations/babsrap.h"

#include "controls/dclist.h"
#include "controls/xtext.h"
#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/IniFiles.h"
#include "core/UnreadSettings.h"
#include "platform/MessageSeam.h"
#include "platform/SettingsStore.h"
#include "shell/WindowLook.h"
#include "shell/anamenu.h"

#include <QComboBox>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

// Compared in the KeyDown handlers of the limit box and the list; setting the key to 0 consumes
// it.
constexpr int16_t kEsc = 27;

// Where the limit is stored: it is read when the window opens and stored again on each press of
// Hesapla.
const QString kApp = QStringLiteral("tarvena");
const QString kSection = QStringLiteral("muhasebe");
const QString kLimitKey = QStringLiteral("babslimit");

} // namespace

babsrap::babsrap(QWidget *parent) : QWidget(parent)
{
    const LoadingCursor hourglass;
    setObjectName(QStringLiteral("babsrap"));
    setWindowTitle(QStringLiteral("Ba /  Bs Raporu"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Closing the window, by Esc or the close button, also destroys it.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(696, 421);
    if (anamenu *main = MainWindow())
        setWindowIcon(main->windowIcon());

    // Labels end where their boxes begin.
    const struct {
        int index;
        const char16_t *caption;
        int y;
    } labels[] = {{2, u"Yöntem", 12}, {0, u"Dönem Ay", 36}, {1, u"Limit", 62}};
    for (const auto &l : labels) {
        auto *label = new QLabel(QString::fromUtf16(l.caption), this);
        label->setObjectName(QStringLiteral("Label1(%1)").arg(l.index));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        label->setGeometry(4, l.y - 3, 78, 20);
        Label1[size_t(l.index)] = label;
    }

    // ComboBox1[0] is the side and ComboBox1[1] the month; index 0 sits at y 4 and index 1 at y
    // 28.
    for (int i = 0; i < 2; ++i) {
        auto *box = new QComboBox(this);
        box->setObjectName(QStringLiteral("ComboBox1(%1)").arg(i));
        box->setGeometry(86, i == 0 ? 4 : 28, 125, 23);
        ComboBox1[size_t(i)] = box;
    }
    ComboBox1[0]->addItems({QStringLiteral("BS Raporu"), QStringLiteral("BA Raporu")});
    ComboBox1[0]->setCurrentIndex(0);
    ComboBox1[1]->addItems({QStringLiteral("Ocak"), QStringLiteral("Şubat"), QStringLiteral("Mart"),
                            QStringLiteral("Nisan"), QStringLiteral("Mayıs"),
                            QStringLiteral("Haziran"), QStringLiteral("Temmuz"),
                            QStringLiteral("Ağustos"), QStringLiteral("Eylül"),
                            QStringLiteral("Ekim"), QStringLiteral("Kasım"),
                            QStringLiteral("Aralık")});
    // Month indexes run from 0 for Ocak to 11 for Aralık; the current month is preselected, and
    // ReadBabsDocuments adds 1 to the index.
    ComboBox1[1]->setCurrentIndex(QDate::currentDate().month() - 1);

    xtext1[0] = new xtext(this);
    xtext1[0]->setObjectName(QStringLiteral("xtext1(0)"));
    xtext1[0]->readProperties({{QStringLiteral("xtexttip"), QStringLiteral("1")},
                               {QStringLiteral("max"), QStringLiteral("999999999999")},
                               {QStringLiteral("xtextonda"), QStringLiteral("0")},
                               {QStringLiteral("xtextgrup"), QStringLiteral("0")},
                               {QStringLiteral("xtextautoselect"), QStringLiteral("True")}});
    xtext1[0]->setGeometry(86, 52, 125, 23);
    // Esc in the limit box closes the window.
    connect(xtext1[0], &xtext::KeyDown, this, [this](int16_t &key, int16_t &) {
        if (key == kEsc) {
            key = 0;
            close();
        }
    });

    CommandButton1 = new QPushButton(QStringLiteral("Hesapla"), this);
    CommandButton1->setObjectName(QStringLiteral("CommandButton1"));
    CommandButton1->setGeometry(236, 52, 165, 25);
    CommandButton1->setAutoDefault(false);
    connect(CommandButton1, &QPushButton::clicked, this, [this] { CommandButton1_Click(); });

    dclist1 = new dclist(this);
    dclist1->setObjectName(QStringLiteral("dclist1"));
    dclist1->setGeometry(6, 86, 683, 323);
    dclist1->setProperty("zlook", QStringLiteral("none"));
    connect(dclist1, &dclist::KeyDown, this, [this](int16_t &key, int16_t &, int16_t &) {
        if (key == kEsc) {
            key = 0;
            close();
        }
    });

    setTabOrder(ComboBox1[0], ComboBox1[1]);
    setTabOrder(ComboBox1[1], xtext1[0]);
    setTabOrder(xtext1[0], CommandButton1);
    setTabOrder(CommandButton1, dclist1);

    ApplyWindowLook(this);
    dclist1->Editable(false);
    dclist1->scroll(1);
    ApplyGridColors(dclist1);
    // Column order fixes the indexes 0 to 4 that showRows passes to Caption: kod, unv, tc, adet,
    // tutar.
    dclist1->Add(QStringLiteral("a"), QStringLiteral("kod"), QStringLiteral("Kod"), 120, 50, 0, 0, 0);
    dclist1->Add(QStringLiteral("a"), QStringLiteral("unv"), QStringLiteral("Unvan"), 220, 50, 0, 0, 0);
    dclist1->Add(QStringLiteral("a"), QStringLiteral("tc"), QStringLiteral("TCno"), 120, 50, 0, 0, 0);
    dclist1->Add(QStringLiteral("n"), QStringLiteral("adet"), QStringLiteral("Adet"), 70, 999, 0, 0, 0);
    dclist1->Add(QStringLiteral("n"), QStringLiteral("tutar"), QStringLiteral("Tutar"), 120,
                 999999999, 0, 0, 3);
    dclist1->Tazele();

    // The stored limit shows as its number: an empty text shows "0". A
    // settings file that cannot be read opens no window: the default
    // shown would be stored over the limit at the next listing.
    ini::Document userSettings(ini::Encoding::Utf8);
    if (!ReadSettingsForWindow(this, userSettings, settings::SettingsFilePath(kApp),
                               QStringLiteral("BaBs Limiti")))
        return;
    // "5000" is used when the key is missing; BabsLimitOf reads the text and WholeUnits shows it
    // with no decimals.
    const QString stored = ReadIniString(userSettings, kSection, kLimitKey, QStringLiteral("5000"));
    xtext1[0]->Text(WholeUnits(BabsLimitOf(stored)).toText(0));
    ComboBox1[0]->setFocus();
}

void babsrap::keyPressEvent(QKeyEvent *e)
{
    // Esc closes the window from any control that does not take the key for itself.
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

void babsrap::CommandButton1_Click()
{
    // The limit is stored as typed before each listing; when storing fails the user is told, and
    // the listing still runs.
    if (!settings::SaveSetting(kApp, kSection, kLimitKey, xtext1[0]->Text()))
        MsgBox(QStringLiteral("Limit Kaydedilemedi."), vbExclamation | vbOKOnly,
               QStringLiteral("Tarvena"));
    ReadBabsDocuments();
}

void babsrap::ReadBabsDocuments()
{
    const LoadingCursor hourglass;
    // The month number is the combo index plus one (Ocak gives 1), and the year is gFiscalYear. A
    // failed read empties the documents, so the list shows only the "Limit Altı" line.
    if (!::ReadBabsDocuments(gDatabase, ComboBox1[1]->currentIndex() + 1, gFiscalYear, m_docs))
        m_docs.clear();
    ListBabsRows();
}

void babsrap::ListBabsRows()
{
    const BabsSide side = ComboBox1[0]->currentIndex() == 0 ? BabsSide::BS : BabsSide::BA;
    // ListBabsRows decides when to ask; each question about an unbalanced document shows a yes/no
    // box and passes true only for Yes.
    const auto ask = [](const babscls &doc) {
        return MsgBox(BabsUnbalancedQuestion(doc), vbYesNo, QStringLiteral("BaBs Rapor")) == vbYes;
    };
    // A failure empties the rows, so again only the "Limit Altı" line is shown.
    if (!::ListBabsRows(m_docs, side, ask, m_rows))
        m_rows.clear();
    showRows();
}

void babsrap::showRows()
{
    // The limit is read from the box as it stands now.
    const BabsListing listing = SplitAtLimit(m_rows, BabsLimitOf(xtext1[0]->Text()));
    dclist1->Clear();
    auto line = [this](const QString &code, const QString &title, const QString &taxNo,
                       int32_t count, Currency amount) {
        const int16_t row = dclist1->CreateNewCaption();
        // A negative row means the list could not make a new row, and that line is skipped.
        if (row < 0)
            return;
        dclist1->Caption(row, 0, code);
        dclist1->Caption(row, 1, title);
        dclist1->Caption(row, 2, taxNo);
        dclist1->Caption(row, 3, FieldValue(count));
        dclist1->Caption(row, 4, FieldValue(WholeUnits(amount)));
    };
    // The "Limit Altı" line always has its row; rows past what the list
    // holds are counted and told.
    const size_t room = size_t(DclistModel::kMaxLastRow);
    int32_t notShown = 0;
    // Once the list holds room rows, each further row only adds 1 to notShown; TellRowsNotShown
    // reports the count after the list is refreshed.
    for (const BabsReportRow *r : listing.listed) {
        if (size_t(dclist1->ListCount()) >= room) {
            ++notShown;
            continue;
        }
        line(r->code, r->title, r->taxNo, r->count, r->amount);
    }
    // The line below the limit has no code and no tax number; it carries the count and the total
    // of the rows that fell under the limit.
    line(QString(), QStringLiteral("Limit Altı"), QString(), listing.belowCount, listing.belowTotal);
    dclist1->Tazele();
    dclist1->TellRowsNotShown(notShown);
}
