// The login window; see the header.
#include "shell/start.h"

#include "controls/EditableComboBox.h"
#include "core/CompanyDatabase.h"
#include "core/CompanyFolders.h"
#include "core/ProgramState.h"
#include "core/RecordHelpers.h"
#include "core/SystemHelpers.h"
#include "core/UniformChart.h"
#include "platform/MessageSeam.h"
#include "platform/SafeFile.h"
#include "platform/SettingsStore.h"
#include "platform/TurkishText.h"
#include "shell/ShellState.h"
#include "shell/ViewSettings.h"
#include "shell/WindowLook.h"
#include "shell/WindowRegistry.h"
#include "shell/anamenu.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <stdexcept>

namespace {

QPointer<start> g_loginWindow;

const QString kTitle = QStringLiteral("Tarvena Zidurara");

void letMessagesRun()
{
    QCoreApplication::processEvents();
}

} // namespace

start::start(QWidget *parent) : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool)
{
    setObjectName(QStringLiteral("start"));
    setWindowTitle(kTitle);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(450, 241);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 0, 0));
    setPalette(pal);
    setAutoFillBackground(true);

    const QFont inputFont = FontFor(QStringLiteral("Tahoma"), 9.75);
    // Bold 9.75 point Tahoma; DejaVu Sans runs wider, so a little smaller
    // keeps "Kullanıcı" clear of its box.
    QFont labelFont = FontFor(QStringLiteral("Tahoma"), 8.5, true);

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // Enter opens the company whose code the box shows.
    MakeEditableComboBox(ComboBox1);
    ComboBox1->setGeometry(232, 24, 209, 25);
    ComboBox1->setToolTip(QStringLiteral(" Secilecek / Açılacak  Şirket Kodu"));
    ComboBox1->setFont(inputFont);

    const char16_t *labelTexts[2] = {u"Kullanıcı", u"Şifre"};
    const int labelTops[2] = {82, 138};
    const int boxTops[2] = {74, 130};
    const char16_t *tips[2] = {u"Kullanıcı Adı", u"Kullanıcı Şifresi"};
    for (int i = 0; i < 2; ++i) {
        Label1[i] = new QLabel(QString::fromUtf16(labelTexts[i]), this);
        Label1[i]->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        Label1[i]->setFont(labelFont);
        Label1[i]->move(232, labelTops[i]);
        Label1[i]->adjustSize();
        QPalette lp = Label1[i]->palette();
        lp.setColor(QPalette::WindowText, QColor(255, 255, 0));
        Label1[i]->setPalette(lp);
        Label1[i]->setAttribute(Qt::WA_TranslucentBackground);
        TextBox1[i] = new QLineEdit(this);
        TextBox1[i]->setObjectName(QStringLiteral("TextBox1(%1)").arg(i));
        TextBox1[i]->setGeometry(294, boxTops[i], 147, 31);
        TextBox1[i]->setToolTip(QString::fromUtf16(tips[i]));
        TextBox1[i]->setFont(inputFont);
    }
    TextBox1[1]->setEchoMode(QLineEdit::Password);

    CommandButton2 = new QPushButton(QStringLiteral("Vazgeç"), this);
    CommandButton2->setObjectName(QStringLiteral("CommandButton2"));
    CommandButton2->setGeometry(234, 178, 93, 31);
    CommandButton2->setFont(inputFont);
    CommandButton1 = new QPushButton(QStringLiteral("Tamam"), this);
    CommandButton1->setObjectName(QStringLiteral("CommandButton1"));
    CommandButton1->setGeometry(344, 178, 97, 31);
    CommandButton1->setFont(inputFont);
    CommandButton1->setDefault(true);
    connect(CommandButton1, &QPushButton::clicked, this, [this] { CommandButton1_Click(); });
    connect(CommandButton2, &QPushButton::clicked, this, [] { EndProgram(); });
    for (QWidget *w : {static_cast<QWidget *>(ComboBox1), static_cast<QWidget *>(TextBox1[0]),
                       static_cast<QWidget *>(TextBox1[1]),
                       static_cast<QWidget *>(CommandButton1)})
        w->installEventFilter(this);
    // Enter in the text boxes is OK, as the default button of the form.
    for (QLineEdit *box : TextBox1)
        connect(box, &QLineEdit::returnPressed, this, [this] { CommandButton1_Click(); });
    connect(ComboBox1->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { CommandButton1_Click(); });
    setTabOrder(ComboBox1, TextBox1[0]);
    setTabOrder(TextBox1[0], TextBox1[1]);
    setTabOrder(TextBox1[1], CommandButton1);
    setTabOrder(CommandButton1, CommandButton2);

    // Loading.
    newCompany = false;
    FillCompanyList();
    ComboBox1->setEditText(gCompanyCode);
    TextBox1[0]->setText(gUserName);
    ComboBox1->lineEdit()->selectAll();
    TextBox1[0]->selectAll();
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // The login picture; a missing one is reported by the loader and the
    // window shows its red background.
    const QString picture = gProgramPath + QStringLiteral("image/muhstart.bmp");
    QImageReader reader(picture);
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull())
        LoadPictureInto(nullptr, picture);
    else
        m_picture = QPixmap::fromImage(image);
    QPainterPath left;
    left.addRoundedRect(QRectF(0, 0, 222, 241), 12.5, 12.5);
    QPainterPath right;
    right.addRoundedRect(QRectF(225, 0, 225, 241), 12.5, 12.5);
    setMask(QRegion((left.united(right)).toFillPolygon().toPolygon()));
}

void start::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(192, 0, 0));
    if (!m_picture.isNull())
        p.drawPixmap(0, 0, m_picture);
}

void start::FillCompanyList()
{
    QStringList names;
    if (!listCompanyFolderNames(gDataPath, &names)) {
        MsgBox(QStringLiteral("Şirket Dizinlerine Erişilemiyor"), vbInformation | vbOKOnly, kTitle);
        ShowModalWindow(QStringLiteral("yapi"), this);
        EndProgram();
        return;
    }
    ComboBox1->clear();
    ComboBox1->addItems(names);
}

QString start::CompanyFolderOf(const QString &text) const
{
    return gDataPath.isEmpty() ? QString() : FindSubfolder(gDataPath, text.trimmed());
}

bool start::CompanyFolderExists() const
{
    return !CompanyFolderOf(ComboBox1->currentText()).isEmpty();
}

bool start::CheckLogin()
{
    const QString user = turkish::toUpper(TextBox1[0]->text());
    const QString password = TextBox1[1]->text();
    // The first user is made only for a table that could be read and is
    // empty; a count that cannot be read (-1) makes nobody.
    if (RecordCountOf(gKullanRs) == 0) {
        if (TryAddNew(gKullanRs)) {
            WriteField(gKullanRs, QStringLiteral("kod"), user);
            WriteField(gKullanRs, QStringLiteral("pasw"), HashPassword(password));
            TryUpdate(gKullanRs);
        }
    }
    return CheckPassword(user, turkish::toUpper(password));
}

void start::CommandButton1_Click()
{
    try {
        const QString typed = ComboBox1->currentText();
        // A company code names a folder: it must be a plain name.
        if (!IsPlainName(typed.trimmed())) {
            MsgBox(QStringLiteral("Geçersiz Şirket Kodu: ") + typed + u'\n' +
                       QStringLiteral("Şirket kodu bir dizin adıdır; boş olamaz, \"/\", \"\\\", "
                                      "\"..\" ve kontrol karakterleri içeremez."),
                   vbExclamation | vbOKOnly, kTitle);
            return;
        }
        for (;;) {
            letMessagesRun();
            if (CompanyFolderExists())
                break;
            const int answer = MsgBox(typed + u'\n' + QStringLiteral("Şirketi Bulunamadı") + u'\n' +
                                          QStringLiteral("Yeni Şirket Yaratılsın mı?"),
                                      vbInformation | vbYesNo, kTitle);
            if (answer != vbYes) {
                MsgBox(QStringLiteral("Şirket Yaratılamadan Çıkıldı"), vbInformation | vbOKOnly,
                       kTitle);
                return;
            }
            durable::makeFolder(gDataPath + turkish::toUpper(typed.trimmed()) + u'/');
            letMessagesRun();
            newCompany = true;
        }
        // Paths are built from the folder's own name, so a code typed in
        // small letters opens the folder made in capitals.
        gCompanyCode = CompanyFolderOf(typed);
        gUserName = TextBox1[0]->text();
        // A session left open by a failed login is opened afresh.
        if (gDatabase && gDatabase->isOpen())
            CloseCompanyDatabase();
        switch (OpenCompanyDatabase()) {
        case CompanyOpenResult::Open:
            break;
        case CompanyOpenResult::CursorFailed:
            // Its message was shown; a session that did not open completely
            // is not worked on.
            CloseCompanyDatabase();
            return;
        case CompanyOpenResult::CannotCreate:
            EndProgram();
            return;
        }
        if (!CheckLogin()) {
            CloseCompanyDatabase();
            MsgBox(QStringLiteral("Kullanıcı Adı veya Şifresi Geçersiz.."), vbExclamation | vbOKOnly,
                   kTitle);
            return;
        }
        // A chart that cannot be loaded is reported and the login goes on:
        // the accounts can be transferred later.
        if (newCompany) {
            letMessagesRun();
            LoadingCursor hourglass;
            ImportUniformChart();
            newCompany = false;
        }
        if (!ShowMainWindow()) {
            // A company whose parameters cannot be read is not worked on:
            // its message was shown; the session closes again, as for a
            // database that cannot be read, and nothing is remembered.
            CloseCompanyDatabase();
            return;
        }
        letMessagesRun();
        settings::SaveSetting(QStringLiteral("tarvena"), QStringLiteral("muhasebe"),
                              QStringLiteral("firmpath"), typed);
        settings::SaveSetting(QStringLiteral("tarvena"), QStringLiteral("muhasebe"),
                              QStringLiteral("lastuser"), gUserName);
        close();
    } catch (const std::exception &) {
        MsgBox(QStringLiteral("Şirket Yaratilamıyor."), vbExclamation | vbOKOnly, kTitle);
    }
}

bool start::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        EndProgram();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void start::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
        m_dragging = true;
    }
    QWidget::mousePressEvent(event);
}

void start::mouseMoveEvent(QMouseEvent *event)
{
    // Dragged by its surface while the left button alone is held.
    if (m_dragging && event->buttons() == Qt::LeftButton) {
        if (QWindow *handle = windowHandle(); handle && handle->startSystemMove()) {
            m_dragging = false;
            return;
        }
        move(event->globalPosition().toPoint() - m_dragOffset);
    }
    QWidget::mouseMoveEvent(event);
}

start *ShowLoginWindow()
{
    auto *w = new start;
    g_loginWindow = w;
    if (!gProgramEnded)
        w->show();
    return w;
}

start *LoginWindow()
{
    return g_loginWindow.data();
}
