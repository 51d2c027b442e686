// Printing a temporary print file: a file of line-printer bytes (one line
// per record, ended by CR LF) written by a report into a private
// temporary file (NewTempFileName). Its bytes go unchanged to the current
// printer as one raw job named gPrintTitle, and the file, which may hold
// ledger data, is deleted whether the job could be handed over or not.
#pragma once

#include <QString>

// Prints and deletes the file. False, after a message, when the file
// could not be read or the job could not be opened or handed over.
bool SubmitPrintFile(const QString &path);
