// Builds a company of a given size for the benchmarks, through the
// program's own writers (the record-access wrappers, in transactions of a
// batch of vouchers), and finds it again on the next run.
//
// The company lives in $ZIDURARA_BENCH_DIR (or /tmp) under
// "zidurara-bench/", its code made from its size; a file that is complete
// and of the right size is reused, anything else is built anew. A finished
// file carries its size in genel.hazirlayan, written in the last
// transaction, so a run cut short is never taken for a finished one, and
// the generator's version in genel.onaylayan, so a file of an older
// generator is built anew.
//
// The chart holds the leaves ("100-00-000": a hundred under each main
// account) and the main and middle accounts above them ("100", "100-00").
// The vouchers of the year's first day are opening vouchers (type 0), the
// rest journal vouchers (type 1).
//
// Not here: timing; the benchmarks themselves.
#pragma once

#include <QString>

#include <cstdint>

struct CompanySize {
    int accounts = 5000;
    int vouchers = 100000;
    int lines = 1000000; // spread evenly over the vouchers
};

// The size from $ZIDURARA_BENCH_SIZE ("accounts,vouchers,lines"), else the
// default.
CompanySize benchSizeFromEnvironment();

// Makes the company ready and sets gDataPath and gCompanyCode to it; the
// session is left closed. False after a line on stderr when it cannot.
bool prepareBenchCompany(const CompanySize &size);

// The generated keys, for seeks: account i (0-based) and line i.
QString benchAccountCode(int i);
QString benchLineReference(int64_t i);
// A voucher number the generator never uses, for the benchmarks' writes;
// whatever a benchmark left under it is removed by prepareBenchCompany.
int32_t benchScratchVoucher(const CompanySize &size);
