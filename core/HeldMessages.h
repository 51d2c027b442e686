// The messages of a read that may run again. A read of one committed
// state (ReadOneState) runs again from its start when another computer
// committed meanwhile; what a discarded attempt said must not be shown,
// and what the kept attempt says must be shown once. While a HeldMessages
// lives, every message box with the OK button alone is kept instead of
// shown (it answers OK); any other box is asked at once. drop() forgets
// what was kept; show() (or the destructor) shows what was kept, in the
// order it came, and lets message boxes through again.
#pragma once

#include "platform/MessageSeam.h"

#include <vector>

class HeldMessages final : private DialogResponder {
public:
    HeldMessages();
    ~HeldMessages() override;
    HeldMessages(const HeldMessages &) = delete;
    HeldMessages &operator=(const HeldMessages &) = delete;

    // Forgets what was kept: at the start of each attempt, and when the
    // read gave up.
    void drop() { m_held.clear(); }
    void show();

private:
    int messageBox(const MessageRequest &req) override;
    bool inputBox(const InputRequest &req, QString *text) override;
    bool fileDialog(const FileDialogRequest &req, FileDialogAnswer *answer) override;
    bool colorDialog(const ColorDialogRequest &req, ColorDialogAnswer *answer) override;
    bool fontDialog(const FontDialogRequest &req, FontDialogAnswer *answer) override;
    bool folderDialog(const FolderDialogRequest &req, QString *folder) override;
    bool printerDialog(const PrinterDialogRequest &req, PrinterDialogAnswer *answer) override;

    DialogResponder *m_previous = nullptr;
    bool m_holding = true;
    std::vector<MessageRequest> m_held;
};
