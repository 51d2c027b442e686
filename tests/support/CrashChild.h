// Crash tests run this test program again as a child that does the work,
// and kill it half-way: the child prints a marker line at each step, the
// parent kills it with SIGKILL once enough markers came, wherever it then
// is, and then checks what the child left on disk.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

struct KilledChild {
    QByteArray out; // the child's standard output up to its end
    QByteArray err;
    bool reached = false; // the markers came before the child ended
};

// Starts the child running only the test `test` (its gtest name), with
// the given environment variables added and `input` written to its
// standard input, waits until its output holds `marker` `count` times,
// and kills it.
KilledChild RunChildAndKill(const QString &test, const QList<QPair<QString, QString>> &environment,
                            const QByteArray &marker, int count, const QByteArray &input = {});
