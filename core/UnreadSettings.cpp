// Windows over settings files that cannot be read; see the header.
#include "core/UnreadSettings.h"

#include "platform/MessageSeam.h"

#include <QTimer>
#include <QWidget>

QString UnreadSettingsText(const QString &what, const QString &error)
{
    return what + QStringLiteral(" Okunamadı.\n") + error;
}

void RefuseToOpen(QWidget *window, const QString &what, const QString &error)
{
    // Disabled first, so the window takes no input while the message is up and until the queued
    // close runs.
    window->setEnabled(false);
    MsgBox(UnreadSettingsText(what, error), vbExclamation | vbOKOnly, QStringLiteral("Tarvena"));
    // The close is queued rather than done now, so a window refused during its own loading closes
    // once control is back in the event loop.
    QTimer::singleShot(0, window, &QWidget::close);
}

bool ReadSettingsForWindow(QWidget *window, ini::Document &file, const QString &path,
                           const QString &what)
{
    QString error;
    // Any result but Failed, a missing file included, lets the window load.
    if (file.read(path, &error) != ini::ReadResult::Failed)
        return true;
    RefuseToOpen(window, what, error);
    return false;
}
