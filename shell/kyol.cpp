// The shortcut editor; see the header.
#include "shell/kyol.h"

#include "core/CommonDialogs.h"
#include "core/ProgramState.h"
#include "core/SystemHelpers.h"
#include "core/UnreadSettings.h"
#include "platform/MessageSeam.h"
#include "platform/SafeFile.h"
#include "shell/Dispatcher.h"
#include "shell/ShellState.h"
#include "shell/ShortcutDesktop.h"
#include "shell/Shortcuts.h"
#include "shell/WindowLook.h"
#include "shell/anamenu.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace {

// Title shown on each message box that Command1_Click raises.
const QString kTitle = QStringLiteral("Tarvena");

// Creates a QLabel owned by parent, at (x, y) with its natural size. The constructor drops the
// returned pointer, because the parent keeps the label alive.
QLabel *caption(QWidget *parent, const QString &text, int x, int y)
{
    auto *l = new QLabel(text, parent);
    l->move(x, y);
    return l;
}

} // namespace

kyol::kyol(QWidget *parent) : QDialog(parent)
{
    LoadingCursor loading;
    setObjectName(QStringLiteral("kyol"));
    setWindowTitle(QStringLiteral("Kısa Yol"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(330, 220);

    caption(this, QStringLiteral("Program"), 10, 14);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setGeometry(80, 10, 240, 24);
    caption(this, QStringLiteral("İsim"), 10, 46);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(80, 42, 240, 24);
    caption(this, QStringLiteral("Icon"), 10, 78);
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setGeometry(80, 74, 240, 24);
    Text2->setReadOnly(true);
    caption(this, QStringLiteral("Parametre"), 10, 110);
    Text3 = new QLineEdit(this);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text3->setGeometry(80, 106, 240, 24);
    Text3->setReadOnly(true);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(80, 140, 36, 36);
    Image1->setFrameShape(QFrame::Box);
    Image1->setScaledContents(true);
    Command3 = new QPushButton(QStringLiteral("İcon Seç"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setGeometry(124, 146, 90, 26);
    Command2 = new QPushButton(QStringLiteral("Vazgeç"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(140, 184, 86, 28);
    Command1 = new QPushButton(QStringLiteral("Tamam"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(234, 184, 86, 28);
    Command1->setDefault(true);

    // The programs in number order, the first chosen.
    for (int16_t n = 0; n <= 21; ++n)
        Combo1->addItem(ProgramName(n));
    // The list was filled with programs 0 to 21 in order, so a row's index is its program number.
    // Command1_Click saves that index as "prg", so the list must stay in number order.
    Combo1->setCurrentIndex(0);
    Text1->setText(QStringLiteral("Yeni"));
    // Until an icon is picked the preview shows the application's own icon, and "Yok" in Text2 is
    // what a save writes as the icon.
    Text2->setText(QStringLiteral("Yok"));
    Image1->setPixmap(QApplication::windowIcon().pixmap(32, 32));

    // Without a desktop, m_desk stays null and m_position stays -1. The editor still opens, but
    // every desktop update and the save are skipped.
    m_desk = ShortcutDesktop::of(MainWindow());
    // Index 0 never enters edit mode, and every later use needs m_position > 0, so the shortcut at
    // position 0 is never edited, relabelled or removed.
    if (m_desk && gShortcutIndex > 0 && gShortcutIndex < m_desk->count()) {
        // Edit mode: the shortcut gShortcutIndex, as its file holds it.
        gParameter = QStringLiteral("eski");
        // Edit mode and the position are set before the file is read. If the editor is refused
        // below and then closed, done() still hands back the old label and picture.
        m_editMode = true;
        m_position = gShortcutIndex;
        m_fileName = m_desk->fileName(m_position);
        m_oldLabel = m_desk->label(m_position)->text();
        m_oldPicture = m_desk->iconPicture(m_position);
        // A file that is there but cannot be read opens no editor: its
        // program, icon and parameter would be saved back empty.
        ShortcutFileData data;
        QString error;
        const bool found = ReadShortcutFile(m_fileName, &data, &error);
        if (!found && !error.isEmpty()) {
            RefuseToOpen(this, QStringLiteral("Kısa Yol Dosyası"), error);
            return;
        }
        // A missing "prg" reads as "0" here, as the editor writes it.
        if (!found || !data.hasPrg) {
            data.prg = QStringLiteral("0");
            data.hasPrg = true;
        }
        const std::optional<int16_t> program = ShortcutProgram(data, true);
        // A number from 0 to 21 selects that row. Any other value, for example "35", leaves no row
        // chosen and keeps "35" so that a save writes it back.
        if (program && *program >= 0 && *program <= 21) {
            Combo1->setCurrentIndex(*program);
        } else {
            Combo1->setCurrentIndex(-1);
            m_unlistedPrg = data.prg;
        }
        // The desktop label carries one space on each side, so " Notes " appears here as "Notes".
        // The text is set before textChanged is connected, so it does not rewrite the label.
        Text1->setText(m_oldLabel.trimmed());
        Text2->setText(data.icon);
        Text3->setText(data.param);
        if (!data.icon.isEmpty())
            LoadPictureInto(Image1, data.icon);
    } else if (m_desk && gParameter == u"yeni" && m_desk->count() > 1) {
        // New mode: the provisional shortcut is the last one.
        m_position = m_desk->count() - 1;
    }

    // Each edit renames the desktop label at once, padded with a space on each side. For example,
    // typing "Mail" shows " Mail ". If the editor closes without a save, done() undoes this.
    connect(Text1, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_desk && m_position > 0)
            m_desk->setLabelText(m_position, u' ' + text + u' ');
    });
    connect(Command3, &QPushButton::clicked, this, &kyol::Command3_Click);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Command1, &QPushButton::clicked, this, &kyol::Command1_Click);
    ApplyWindowLook(this);
}

void kyol::Command3_Click()
{
    // The open dialog starts in the program's "image" folder and shows only .ico files. If it is
    // cancelled, nothing changes.
    QString file = QStringLiteral("*.ico"), fileTitle, filter = QStringLiteral("Icon |*.ico");
    bool readOnly = false;
    int32_t filterIndex = 1, flags = 0;
    if (!ShowOpenDialog(file, fileTitle, true, false, readOnly, true, filter, filterIndex,
                        gProgramPath + QStringLiteral("image"), QStringLiteral("Icon Seçiniz"),
                        QString(), this, flags))
        return;
    const QPixmap before = Image1->pixmap();
    LoadPictureInto(Image1, file);
    // A failed load leaves the previous pixmap, with the same cache key, so the icon path and the
    // desktop picture stay as they were.
    if (Image1->pixmap().cacheKey() == before.cacheKey())
        return; // not a picture: reported, nothing changes
    Text2->setText(file);
    // The desktop shows the new picture before any save. If the edit is cancelled, done() puts
    // m_oldPicture back.
    if (m_desk && m_position > 0)
        m_desk->setIconPicture(m_position, Image1->pixmap());
}

void kyol::Command1_Click()
{
    // With nothing to save to, the dialog stays open, and only "Vazgeç" or the close box ends it.
    if (!m_desk || m_position <= 0)
        return;
    // The name must differ from every other shortcut's.
    for (int i = 0; i < m_desk->count(); ++i) {
        // The shortcut's own entry is skipped, so an edited shortcut can be saved again under its
        // unchanged name.
        if (i == m_position)
            continue;
        if (SameShortcutName(Text1->text(), m_desk->label(i)->text())) {
            MsgBox(QStringLiteral("Aynı isimde kısa yol mevcut."), vbExclamation | vbOKOnly,
                   kTitle);
            return;
        }
    }
    // The old file name is passed along with the typed name. An empty result is the only sign that
    // the name cannot be used.
    const QString fileName = PlainShortcutName(Text1->text(), m_fileName);
    if (fileName.isEmpty()) {
        MsgBox(QStringLiteral("Kısa Yol İsmi Geçersiz."), vbExclamation | vbOKOnly, kTitle);
        return;
    }
    // The new file is written first, so a failed write leaves the
    // old one in place.
    const QPointF at = m_desk->labelPos(m_position);
    const QString prg =
        Combo1->currentIndex() >= 0 ? QString::number(Combo1->currentIndex()) : m_unlistedPrg;
    if (!WriteShortcutFile(fileName, Text2->text(), prg,
                           int32_t(std::lround(at.x())), int32_t(std::lround(at.y())),
                           Text3->text())) {
        MsgBox(QStringLiteral("Kısa Yol Dosyası Yazılamadı.") + u'\n' + ShortcutFilePath(fileName),
               vbExclamation | vbOKOnly, kTitle);
        return;
    }
    // The old file is removed only after the new one is written, and only when the name changed. A
    // save under the same name has already overwritten it.
    if (m_editMode && !m_fileName.isEmpty() && m_fileName != fileName)
        durable::remove(ShortcutFilePath(m_fileName));
    m_desk->setFileName(m_position, fileName);
    m_fileName = fileName;
    // Clearing edit mode here, and the mode word below, means done() neither removes nor restores
    // the shortcut when accept() closes the dialog.
    m_editMode = false; // saved: nothing to give back
    // The mode word is used up.
    gParameter.clear();
    accept();
}

void kyol::done(int result)
{
    // The guard lets the removal or restore run only once, however many times done() is called.
    if (!m_closed) {
        m_closed = true;
        if (m_desk && m_position > 0) {
            // If "yeni" is still set, no save happened, because Command1_Click clears it. The
            // provisional shortcut is then dropped, while a cancelled edit gets its old label and
            // picture back.
            if (gParameter == u"yeni")
                m_desk->remove(m_position);
            else if (m_editMode) {
                m_desk->setLabelText(m_position, m_oldLabel);
                m_desk->setIconPicture(m_position, m_oldPicture);
            }
        }
        // Both globals are reset on every close, saved or not, so the next editor starts with no
        // mode and no index.
        gParameter.clear();
        gShortcutIndex = -1;
    }
    QDialog::done(result);
}
