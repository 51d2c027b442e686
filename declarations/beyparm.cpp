// The declaration parameters window; see the header.
#include "declarations/beyparm.h"

#include "controls/xtext.h"
#include "core/ProgramState.h"
#include "declarations/DeclarationParameters.h"
#include "platform/MessageSeam.h"
#include "shell/ShellState.h"
#include "shell/WindowLook.h"
#include "shell/WindowRegistry.h"
#include "shell/anamenu.h"

#include <QButtonGroup>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

// Captions in button-id order. selectRole maps each id to the role key at the same position in
// kDeclarationRoles, so the two must stay in step.
const char16_t *const kRoleCaptions[] = {u"Mükellef", u"Dar Mükellef", u"Kanuni Tems.",
                                         u"Düzenleyen SM/SMMM", u"Gönderen SM/SMMM",
                                         u"YMM Bilgileri"};

} // namespace

// Builds the window, starts on the first role and loads its values. Nothing is saved until Kaydet
// is clicked.
beyparm::beyparm(QWidget *parent) : QWidget(parent)
{
    const LoadingCursor hourglass;
    gParameter.clear();
    setObjectName(QStringLiteral("beyparm"));
    setWindowTitle(QStringLiteral("E-Beyan Parametre"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(633, 360);
    if (anamenu *main = MainWindow())
        setWindowIcon(main->windowIcon());

    for (int i = 0; i < 2; ++i) {
        Shape1[size_t(i)] = new QFrame(this);
        Shape1[size_t(i)]->setObjectName(QStringLiteral("Shape1(%1)").arg(i));
        Shape1[size_t(i)]->setFrameShape(QFrame::Box);
    }
    Shape1[0]->setGeometry(8, 6, 617, 100);
    Shape1[1]->setGeometry(8, 144, 617, 208);

    // The helpers store each control by index in its array, and that index also forms the object
    // name. Creation order and index differ: Label1(8) is the folder label, Label1(0) is the tax
    // office label, and Label1(1) to Label1(7) are the party labels.
    auto label = [this](int i, const QString &text, int x, int y) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        l->setGeometry(x, y, 130, 24);
        Label1[size_t(i)] = l;
    };
    auto box = [this](int i, int max, int x, int y, int w) {
        auto *b = new xtext(this);
        b->setObjectName(QStringLiteral("xtext1(%1)").arg(i));
        b->readProperties({{QStringLiteral("max"), QString::number(max)}});
        b->setGeometry(x, y, w, 24);
        connect(b, &xtext::KeyDown, this, [this](int16_t &key, int16_t &) {
            if (key == 27) { // Esc closes the window as its close box does
                key = 0;
                close();
            }
        });
        xtext1[size_t(i)] = b;
    };
    auto tool = [this](int i, int x, int y) {
        auto *b = new QToolButton(this);
        b->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        b->setGeometry(x, y, 26, 24);
        b->setIconSize(QSize(16, 16));
        LoadButtonPicture(b, QStringLiteral("penc.ico"));
        Command1[size_t(i)] = b;
    };

    label(8, QStringLiteral("E-Beyan Dizini"), 16, 14);
    // Box 0 is the folder, box 1 the tax office code, and boxes 2 to 9 the party values in the
    // order loadRole and Kaydet_Click use.
    box(0, 250, 150, 14, 430);
    tool(0, 588, 14);
    Command1[0]->setToolTip(QStringLiteral("E-Beyan Dizini"));
    label(0, QStringLiteral("Vergi Dairesi"), 16, 44);
    box(1, 6, 150, 44, 70);
    tool(1, 226, 44);
    Command1[1]->setToolTip(QStringLiteral("Vergi Daire Kodları"));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(150, 74, 464, 22);
    Label2->setFrameShape(QFrame::Box);
    Label2->setProperty("zlook", QStringLiteral("warning"));

    auto *roles = new QButtonGroup(this);
    // Exclusive, so only one role is checked at a time. The id given to addButton is the index
    // selectRole receives.
    roles->setExclusive(true);
    for (int i = 0; i < 6; ++i) {
        auto *b = new QPushButton(QString::fromUtf16(kRoleCaptions[i]), this);
        b->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        b->setCheckable(true);
        b->setAutoDefault(false);
        // The filter lets Enter on a role button move on to the first party box instead of
        // pressing the button.
        b->installEventFilter(this);
        // The longest captions fit only a size smaller than the window's.
        QFont small = b->font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        b->setFont(small);
        roles->addButton(b, i);
        Option1[size_t(i)] = b;
    }
    // Each button as wide as its caption needs, the row filling the frame.
    int captions = 0;
    for (QPushButton *b : Option1)
        captions += b->fontMetrics().horizontalAdvance(b->text());
    // Five gaps of 2 sit between the six buttons. For example, captions totalling 427 leave spare
    // 180, so each button grows by 30, and 427 + 180 + 10 = 617 spans the frame from x 8 to 625.
    // The remainder of spare / 6 is dropped, so the row can end up to 5 pixels short.
    const int spare = 617 - 5 * 2 - captions;
    int x = 8;
    for (QPushButton *b : Option1) {
        const int w = b->fontMetrics().horizontalAdvance(b->text()) + spare / 6;
        b->setGeometry(x, 112, w, 28);
        x += w + 2;
    }
    // Matches m_role, which the constructor sets to the first role key before loading.
    Option1[0]->setChecked(true);
    connect(roles, &QButtonGroup::idClicked, this, &beyparm::selectRole);

    const struct {
        const char16_t *caption;
        int max, width;
    } party[] = {{u"Vergi No (TC)", 11, 110},   {u"Vergi No", 10, 100},
                 {u"Soyadı (Unvan)", 50, 320},   {u"Adı (Unvan Devam)", 50, 320},
                 {u"Ticaret Sicil No", 15, 150}, {u"E-Posta Adresi", 250, 320},
                 {u"İrtibat Telefonu", 3, 40}};
    for (int k = 0; k < 7; ++k) {
        // Rows sit 28 apart, from 152 for the first field down to 320 for the telephone.
        const int y = 152 + k * 28;
        label(k + 1, QString::fromUtf16(party[k].caption), 16, y);
        box(k + 2, party[k].max, 150, y, party[k].width);
    }
    // Box 9 shares the telephone row. It starts at 196, just right of box 8, which ends at 190.
    box(9, 7, 196, 152 + 6 * 28, 100);
    // The telephone number field holds 15 characters; the box takes 7.

    Command3 = new QPushButton(QStringLiteral(" Sil"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setGeometry(506, 156, 110, 34);
    Command3->setAutoDefault(false);
    LoadButtonPicture(Command3, QStringLiteral("uncheck.ico"));
    Command2 = new QPushButton(QStringLiteral(" Kaydet"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(506, 196, 110, 34);
    Command2->setAutoDefault(false);
    LoadButtonPicture(Command2, QStringLiteral("check.ico"));

    // Tab runs through boxes 0 to 9, then the six role buttons, the folder and tax-office pickers,
    // Kaydet and Sil.
    QWidget *previous = xtext1[0];
    auto chain = [&previous](QWidget *next) {
        setTabOrder(previous, next);
        previous = next;
    };
    for (int i = 1; i < 10; ++i)
        chain(xtext1[size_t(i)]);
    for (QPushButton *b : Option1)
        chain(b);
    chain(Command1[0]);
    chain(Command1[1]);
    chain(Command2);
    chain(Command3);

    connect(Command1[0], &QToolButton::clicked, this, &beyparm::pickFolder);
    connect(Command1[1], &QToolButton::clicked, this, &beyparm::pickTaxOffice);
    connect(Command2, &QPushButton::clicked, this, &beyparm::Kaydet_Click);
    connect(Command3, &QPushButton::clicked, this, &beyparm::Sil_Click);

    ApplyWindowLook(this);
    m_role = QString::fromUtf16(kDeclarationRoles[0]);
    loadRole();
    xtext1[0]->setFocus();
}

void beyparm::clearPartyBoxes()
{
    // Only the party boxes are cleared; the folder and tax office stay.
    for (int i = 2; i < 10; ++i)
        xtext1[size_t(i)]->Text(QString());
}

void beyparm::loadRole()
{
    // The general row is made sure of first. Its folder, code and name are shown only when it is
    // read as Found.
    if (EnsureDeclarationGeneralRow()) {
        DeclarationGeneral g;
        if (ReadDeclarationGeneral(g) == ParameterRead::Found) {
            xtext1[0]->Text(g.folder);
            xtext1[1]->Text(g.taxOfficeCode);
            Label2->setText(g.taxOfficeName);
        }
    }
    // An empty or blank folder falls back to the default folder.
    if (xtext1[0]->Text().trimmed().isEmpty())
        xtext1[0]->Text(QString::fromUtf16(kDefaultDeclarationFolder));
    DeclarationParty p;
    ReadDeclarationParty(m_role, p);
    const QStringList values = p.values();
    // The loop reads values[0] to values[7], so p.values() must yield at least eight entries, in
    // box order.
    for (int i = 0; i < 8; ++i)
        xtext1[size_t(i + 2)]->Text(values[i]);
}

void beyparm::selectRole(int index)
{
    // An id outside the role list is ignored and the boxes keep their contents.
    if (index < 0 || index >= int(kDeclarationRoles.size()))
        return;
    m_role = QString::fromUtf16(kDeclarationRoles[size_t(index)]);
    // The boxes are cleared before loading. loadRole also rereads the general row, so unsaved
    // edits to the folder or tax office are replaced when that row is found.
    clearPartyBoxes();
    loadRole();
}

void beyparm::Kaydet_Click()
{
    // The tax-office name is saved as Label2 shows it, whether it came from the picker or from
    // loading.
    const DeclarationGeneral g{xtext1[0]->Text(), xtext1[1]->Text(), Label2->text()};
    QStringList values;
    // Boxes 2 to 9 are gathered in the same order loadRole fills them.
    for (int i = 2; i < 10; ++i)
        values.append(xtext1[size_t(i)]->Text());
    const bool saved = SaveDeclarationRole(m_role, g, DeclarationParty::fromValues(values));
    // A refused tax-office code is corrected where it was typed.
    if (!saved && !g.taxOfficeCode.isEmpty() && !IsTaxOfficeCode(g.taxOfficeCode))
        xtext1[1]->setFocus();
    else
        xtext1[2]->setFocus();
}

void beyparm::Sil_Click()
{
    // The second button, No, is the default, so Enter alone does not delete.
    if (MsgBox(QStringLiteral("Kayıt Silinecek Eminmisiniz ?"), vbYesNo | vbQuestion | vbDefaultButton2,
               QStringLiteral("Tarvena"))
        == vbYes) {
        // The boxes are cleared only when the delete reports success. Focus returns to the first
        // party box either way.
        if (DeleteDeclarationRole(m_role))
            clearPartyBoxes();
    }
    xtext1[2]->setFocus();
}

void beyparm::pickFolder()
{
    QString folder;
    // A cancelled dialog or an empty choice leaves the box as it is. A chosen folder is stored
    // with a trailing '/'.
    if (dialogResponder()->folderDialog(
            {this, QStringLiteral("E-Beyan Dizini"), DeclarationFolderPath(xtext1[0]->Text())},
            &folder)
        && !folder.isEmpty())
        xtext1[0]->Text(folder.endsWith(u'/') ? folder : folder + u'/');
    xtext1[0]->setFocus();
}

void beyparm::pickTaxOffice()
{
    // The shared result globals are cleared before and after the picker, so only a value set
    // during this picker's run can fill the code and name.
    gDialogResult.clear();
    gDialogResultName.clear();
    ShowModalWindow(QStringLiteral("beyparg"), this);
    if (!gDialogResult.isEmpty()) {
        xtext1[1]->Text(gDialogResult);
        Label2->setText(gDialogResultName);
    }
    gDialogResult.clear();
    gDialogResultName.clear();
    xtext1[1]->setFocus();
}

void beyparm::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

bool beyparm::eventFilter(QObject *watched, QEvent *e)
{
    // Only Return or Enter pressed on a role button is taken; returning true keeps the button from
    // acting on it. Every other event goes to the base class.
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        for (QPushButton *b : Option1)
            if (watched == b && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
                xtext1[2]->setFocus();
                return true;
            }
    }
    return QWidget::eventFilter(watched, e);
}
