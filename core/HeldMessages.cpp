// Message boxes kept while a read may still run again; see the header.
#include "core/HeldMessages.h"

// Saves the responder in place before installing this one; held boxes and every other dialog go on
// to it.
HeldMessages::HeldMessages() : m_previous(dialogResponder())
{
    setDialogResponder(this);
}

HeldMessages::~HeldMessages()
{
    // Shows what is still kept if show() was never called, and restores the previous responder.
    show();
}

void HeldMessages::show()
{
    // A second call, such as the destructor's after an explicit show(), does nothing, so each kept
    // box shows once.
    if (!m_holding)
        return;
    m_holding = false;
    // Restored before showing, so boxes raised while these show are not kept.
    setDialogResponder(m_previous);
    const std::vector<MessageRequest> held = std::move(m_held);
    m_held.clear();
    for (const MessageRequest &req : held)
        m_previous->messageBox(req);
}

int HeldMessages::messageBox(const MessageRequest &req)
{
    // A box with a choice needs a real answer, so it is asked at once.
    if (msgButtons(req.style) != vbOKOnly)
        return m_previous->messageBox(req);
    m_held.push_back(req);
    // A kept box answers as if OK had been pressed.
    return vbOK;
}

bool HeldMessages::inputBox(const InputRequest &req, QString *text)
{
    return m_previous->inputBox(req, text);
}

bool HeldMessages::fileDialog(const FileDialogRequest &req, FileDialogAnswer *answer)
{
    return m_previous->fileDialog(req, answer);
}

bool HeldMessages::colorDialog(const ColorDialogRequest &req, ColorDialogAnswer *answer)
{
    return m_previous->colorDialog(req, answer);
}

bool HeldMessages::fontDialog(const FontDialogRequest &req, FontDialogAnswer *answer)
{
    return m_previous->fontDialog(req, answer);
}

bool HeldMessages::folderDialog(const FolderDialogRequest &req, QString *folder)
{
    return m_previous->folderDialog(req, folder);
}

bool HeldMessages::printerDialog(const PrinterDialogRequest &req, PrinterDialogAnswer *answer)
{
    return m_previous->printerDialog(req, answer);
}
