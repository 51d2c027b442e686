// Crash-test children; see the header.
#include "CrashChild.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <csignal>

KilledChild RunChildAndKill(const QString &test, const QList<QPair<QString, QString>> &environment,
                            const QByteArray &marker, int count, const QByteArray &input)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto &[name, value] : environment)
        env.insert(name, value);
    // Qt's offscreen platform lets the child create windows without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    // The child is this same test program, limited by the gtest filter to the one test.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=") + test});
    KilledChild result;
    if (!child.waitForStarted())
        return result;
    if (!input.isEmpty())
        child.write(input);
    // Markers are counted over everything read so far, so a marker split across two reads still
    // counts once joined; each turn waits at most a second, and the loop also ends when the child
    // exits on its own.
    while (result.out.count(marker) < count && child.state() == QProcess::Running) {
        child.waitForReadyRead(1000);
        result.out += child.readAllStandardOutput();
    }
    // False when the child ended first, e.g. count 3 with only 2 markers seen.
    result.reached = result.out.count(marker) >= count;
    // A child that has ended already has no process id (0), and kill(0)
    // would kill this test's own process group.
    if (const qint64 pid = child.processId(); pid > 0)
        ::kill(pid_t(pid), SIGKILL);
    // Output written between the last read and the kill is collected once the child is gone.
    child.waitForFinished();
    result.out += child.readAllStandardOutput();
    result.err = child.readAllStandardError();
    return result;
}
