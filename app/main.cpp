// zidurara: the program's entry point. Start-up hands over to the shell;
// until the login window exists the program starts and ends cleanly.
#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvena Zidurara"));
    QApplication::setOrganizationName(QStringLiteral("Tarvena"));
    return 0;
}
