// Registration of the statutory-book windows.
#include "books/BooksWindows.h"

#include "books/yevrap.h"
#include "shell/WindowRegistry.h"
// book options includes
#include "books/numarfrm.h"
#include "books/ydefter.h"
#include "books/ykebir.h"

void RegisterBooksWindows()
{
    // A new book window for every book: several are compared side by side.
    RegisterWindow(QStringLiteral("yevrap"), [] { return new yevrap; },
                   WindowInstancing::NewEachOpening);
    // book options windows
    RegisterWindow(QStringLiteral("ydefter"), [] { return new ydefter; });
    RegisterWindow(QStringLiteral("ykebir"), [] { return new ykebir; });
    RegisterWindow(QStringLiteral("numarfrm"), [] { return new numarfrm; });
}
