// The frame of the benchmarks that run on the generated company: the
// session opened on demand, and a main that makes the company ready, runs
// the registered benchmarks and closes the session again.
#pragma once

#include "bench/BenchResponder.h"
#include "bench/CompanyGenerator.h"

#include "core/CompanyDatabase.h"
#include "core/ProgramState.h"
#include "platform/MessageSeam.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

// Opens the company session unless it is open; a session that cannot be
// opened skips the benchmark with an error.
inline bool ensureBenchCompanyOpen(benchmark::State &state)
{
    if (gDatabase && gDatabase->isOpen())
        return true;
    if (OpenCompanyDatabase() == CompanyOpenResult::Open)
        return true;
    state.SkipWithError("company does not open");
    return false;
}

// Runs sql on the company file in the sqlite3 shell, read-only, and times
// each run (for UseManualTime): the yardstick of plain SQL beside the
// program's own computation. The session is closed first; the counter
// "rows" is the number of lines the shell printed.
inline void runPlainSqlInShell(benchmark::State &state, const char *sql)
{
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (shell.isEmpty()) {
        state.SkipWithError("no sqlite3 shell");
        return;
    }
    if (gDatabase && gDatabase->isOpen())
        CloseCompanyDatabase();
    const QString file = gDataPath + gCompanyCode + QStringLiteral("/lomb.dat");
    int rows = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QProcess p;
        p.start(shell, {QStringLiteral("-readonly"), file, QString::fromLatin1(sql)});
        p.waitForFinished(-1);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (p.exitCode() != 0) {
            state.SkipWithError(p.readAllStandardError().constData());
            break;
        }
        rows = int(p.readAllStandardOutput().count('\n'));
    }
    state.counters["rows"] = rows;
}

// Runs the registered benchmarks on the company of the size the
// environment asks for (size is set to it first); answers main's exit
// code. With prepareAfter the company is made ready once more at the end,
// so what the benchmarks wrote under the scratch voucher goes and the
// next run reuses the file.
inline int runCompanyBenchmarks(int argc, char **argv, CompanySize &size, bool prepareAfter)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    PrintingResponder responder;
    setDialogResponder(&responder);
    size = benchSizeFromEnvironment();
    if (!prepareBenchCompany(size))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (gDatabase && gDatabase->isOpen())
        CloseCompanyDatabase();
    if (prepareAfter)
        prepareBenchCompany(size);
    setDialogResponder(nullptr);
    return 0;
}
