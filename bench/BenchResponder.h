// The dialog responder of the benchmarks: nothing they run should ask the
// user anything, so a message is printed as a fault of the run and every
// dialog is cancelled.
#pragma once

#include "platform/MessageSeam.h"

#include <cstdio>

// Cancels every dialog; what a message box answers is the subclass's.
class CancellingResponder : public DialogResponder {
public:
    bool inputBox(const InputRequest &, QString *text) override
    {
        text->clear();
        return false;
    }
    bool fileDialog(const FileDialogRequest &, FileDialogAnswer *) override { return false; }
    bool colorDialog(const ColorDialogRequest &, ColorDialogAnswer *) override { return false; }
    bool fontDialog(const FontDialogRequest &, FontDialogAnswer *) override { return false; }
    bool folderDialog(const FolderDialogRequest &, QString *) override { return false; }
    bool printerDialog(const PrinterDialogRequest &, PrinterDialogAnswer *) override
    {
        return false;
    }
};

class PrintingResponder final : public CancellingResponder {
public:
    int messageBox(const MessageRequest &req) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(req.prompt));
        return vbOK;
    }
};
