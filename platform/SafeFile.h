// Writing a file whole: the bytes go to a temporary file beside the target
// which is renamed over it only when everything was written, so a failure
// (a full disk, a missing folder) leaves the old file as it was.
#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file at path by bytes. False when it could not be written;
// the old file, if any, is then unchanged.
bool writeWholeFile(const QString &path, const QByteArray &bytes);
