// A file that is there and cannot be read, in each of the forms the file
// system gives, made real for the life of an UnreadableFile and undone
// after it: a folder in its place, no read permission (mode 0200, this
// thread's file access checked as the user "nobody" while it lasts, since
// the superuser reads any file: see AsOrdinaryUser), and a read error
// (the name made a link to /proc/self/mem, whose read at its start fails
// with EIO, while the open succeeds).
#pragma once

#include "support/OrdinaryUser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>

enum class Unreadable {
    FolderInItsPlace,
    NoReadPermission,
    ReadError,
};

inline constexpr Unreadable kUnreadableForms[] = {
    Unreadable::FolderInItsPlace, Unreadable::NoReadPermission, Unreadable::ReadError};

inline const char *UnreadableName(Unreadable form)
{
    switch (form) {
    case Unreadable::FolderInItsPlace:
        return "a folder in its place";
    case Unreadable::NoReadPermission:
        return "no read permission";
    case Unreadable::ReadError:
        return "a read error";
    }
    return "";
}

class UnreadableFile {
public:
    // The file at path must exist; it is there again, as it was,
    // afterwards. root is the test's own top folder: the folders from it
    // down to the file's are opened to the ordinary user.
    UnreadableFile(Unreadable form, const QString &path, const QString &root)
        : m_form(form), m_path(path), m_kept(path + QStringLiteral(".kept~"))
    {
        EXPECT_TRUE(QFileInfo(path).isFile()) << path.toStdString();
        switch (form) {
        case Unreadable::FolderInItsPlace:
            m_ok = QFile::rename(path, m_kept) && QDir().mkpath(path);
            break;
        case Unreadable::ReadError:
            m_ok = QFile::rename(path, m_kept)
                   && QFile::link(QStringLiteral("/proc/self/mem"), path);
            break;
        case Unreadable::NoReadPermission:
            m_ok = QFile::setPermissions(path, QFileDevice::WriteOwner);
            m_user.emplace(root, QFileInfo(path).absolutePath());
            m_ok = m_ok && m_user->ok();
            break;
        }
    }
    ~UnreadableFile()
    {
        m_user.reset();
        switch (m_form) {
        case Unreadable::FolderInItsPlace:
            QDir(m_path).removeRecursively();
            EXPECT_TRUE(QFile::rename(m_kept, m_path));
            break;
        case Unreadable::ReadError:
            QFile::remove(m_path);
            EXPECT_TRUE(QFile::rename(m_kept, m_path));
            break;
        case Unreadable::NoReadPermission:
            QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            break;
        }
    }
    UnreadableFile(const UnreadableFile &) = delete;
    UnreadableFile &operator=(const UnreadableFile &) = delete;

    // False when the form could not be made: the test would mean nothing.
    bool ok() const { return m_ok; }
    // How the program names the file it could not read: its path and the
    // system's reason ("path: Permission denied").
    QString systemError() const
    {
        const int err = m_form == Unreadable::FolderInItsPlace ? EISDIR
                        : m_form == Unreadable::NoReadPermission ? EACCES
                                                                  : EIO;
        return m_path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(err));
    }

private:
    Unreadable m_form;
    QString m_path;
    QString m_kept; // the file itself while a folder or a link has its name
    bool m_ok = false;
    std::optional<AsOrdinaryUser> m_user;
};
