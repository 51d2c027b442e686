// Registration of the statutory-book windows.
#include "books/BooksWindows.h"

#include "shell/WindowRegistry.h"

void RegisterBooksWindows()
{
}
