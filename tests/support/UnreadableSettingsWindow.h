// The check every window that shows settings and writes them back must
// pass: loaded while its file is there but cannot be read (each form of
// support/UnreadableFile.h), it says "<what> Okunamadı." with the file and
// the system's reason and does not open, and the file keeps its bytes. A
// window that did open is worked by the user once the file can be read
// again (save), as a real user would: whatever that writes shows.
#pragma once

#include "support/ScriptedResponder.h"
#include "support/UnreadableFile.h"

#include <QApplication>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

// open loads the window as its opener does: a modeless window is returned
// (shown), a modal one has run its event loop by the time open returns
// (nullptr). root is the test's own top folder.
inline void ExpectNoWindowOverUnreadableFile(ScriptedResponder &dialogs, const QString &root,
                                             const QString &path, const QString &what,
                                             const std::function<QWidget *()> &open,
                                             const std::function<void(QWidget *)> &save)
{
    const auto bytes = [&path] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    };
    const QByteArray stored = bytes();
    for (Unreadable form : kUnreadableForms) {
        SCOPED_TRACE(UnreadableName(form));
        dialogs.clear();
        std::optional<UnreadableFile> file;
        file.emplace(form, path, root);
        ASSERT_TRUE(file->ok());
        const QString reason = file->systemError();
        bool opened = false;
        const auto work = [&](QWidget *w) {
            opened = true;
            file.reset();
            QPointer<QWidget> guard(w);
            save(w);
            if (guard && guard->isVisible())
                guard->close();
        };
        // A modal window is worked inside its own event loop.
        QObject scope;
        QTimer::singleShot(0, &scope, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (modal && modal->isVisible() && modal->isEnabled())
                work(modal);
        });
        QPointer<QWidget> w = open();
        QCoreApplication::processEvents();
        if (w && w->isVisible() && w->isEnabled() && !opened)
            work(w);
        file.reset();
        EXPECT_FALSE(opened);
        EXPECT_EQ(dialogs.texts().value(0), what + QStringLiteral(" Okunamadı.\n") + reason);
        EXPECT_EQ(bytes(), stored);
        delete w.data();
    }
}
