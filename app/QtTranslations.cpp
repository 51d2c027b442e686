// Loading Qt's Turkish catalogue at start-up.
#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

QString QtTranslationsFolder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool LoadQtTranslations(const QString &folder)
{
    // Remembers the translator from the previous call. QPointer turns null if that translator was
    // deleted elsewhere, for example with its parent application.
    static QPointer<QTranslator> installed;
    // With no application object there is nothing to install on, and nothing is changed.
    if (!QCoreApplication::instance())
        return false;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    auto *translator = new QTranslator(QCoreApplication::instance());
    // The earlier catalogue was already removed above, so a failed reload leaves no Qt catalogue
    // installed.
    if (!translator->load(QStringLiteral("qtbase_tr"), folder)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}
