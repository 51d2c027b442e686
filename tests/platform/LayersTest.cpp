// The layers of the source tree, checked on the files themselves: a folder
// includes headers of its own layer and the layers below it only, so no
// library depends upward, and every source file is named in its folder's
// one CMakeLists.txt, so none can drop out of the build unseen.
//
// The layers, lowest first: platform, core, controls, shell, printing,
// then accounts, vouchers, reports, maintenance, books, statements,
// inflation, declarations. app/, bench/ and tests/ stand above them all.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

const QStringList kLayers = {
    QStringLiteral("platform"),   QStringLiteral("core"),       QStringLiteral("controls"),
    QStringLiteral("shell"),      QStringLiteral("printing"),   QStringLiteral("accounts"),
    QStringLiteral("vouchers"),   QStringLiteral("reports"),    QStringLiteral("maintenance"),
    QStringLiteral("books"),      QStringLiteral("statements"), QStringLiteral("inflation"),
    QStringLiteral("declarations"),
};

QString sourceRoot()
{
    return QDir::cleanPath(QStringLiteral(ZIDURARA_SOURCE_DIR)) + u'/';
}

// Every file under folder (relative to the source root) whose name ends
// in one of suffixes, as paths relative to the source root, sorted.
QStringList filesUnder(const QString &folder, const QStringList &suffixes)
{
    QStringList out;
    const QDir root(sourceRoot());
    QDirIterator it(sourceRoot() + folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        for (const QString &suffix : suffixes)
            if (path.endsWith(suffix)) {
                out.append(root.relativeFilePath(path));
                break;
            }
    }
    out.sort();
    return out;
}

// The layer folder a project include of file names, or the empty text for
// a header from outside the tree. A path is tried beside the including
// file first, then from the source root, as the compiler would.
QString includedFolder(const QString &file, const QString &included)
{
    const QDir root(sourceRoot());
    for (const QString &base : {QFileInfo(sourceRoot() + file).path(), sourceRoot()}) {
        const QString candidate = QDir::cleanPath(base + u'/' + included);
        if (QFileInfo(candidate).isFile() && candidate.startsWith(sourceRoot()))
            return root.relativeFilePath(candidate).section(u'/', 0, 0);
    }
    return QString();
}

QString readText(const QString &relativePath)
{
    QFile f(sourceRoot() + relativePath);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST(LayersTest, NoFolderIncludesAHeaderOfAHigherFolder)
{
    static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])"),
                                            QRegularExpression::MultilineOption);
    QStringList upward;
    int checked = 0;
    for (int layer = 0; layer < kLayers.size(); ++layer) {
        for (const QString &file : filesUnder(kLayers[layer], {QStringLiteral(".h"),
                                                               QStringLiteral(".cpp")})) {
            ++checked;
            const QString text = readText(file);
            auto matches = include.globalMatch(text);
            while (matches.hasNext()) {
                const QRegularExpressionMatch m = matches.next();
                const QString target = includedFolder(file, m.captured(1));
                const int targetLayer = kLayers.indexOf(target);
                if (targetLayer > layer) {
                    const int line = int(text.left(m.capturedStart()).count(u'\n')) + 1;
                    upward.append(QStringLiteral("%1:%2 includes %3 (%4 is above %5)")
                                      .arg(file)
                                      .arg(line)
                                      .arg(m.captured(1), target, kLayers[layer]));
                }
            }
        }
    }
    EXPECT_GT(checked, 100) << "the source tree was not found at " << ZIDURARA_SOURCE_DIR;
    EXPECT_TRUE(upward.isEmpty()) << upward.join(u'\n').toStdString();
}

// The words of a CMakeLists.txt without its comments: target names, file
// names, options.
QStringList cmakeWords(const QString &path)
{
    QStringList words;
    for (QString line : readText(path).split(u'\n')) {
        const qsizetype hash = line.indexOf(u'#');
        if (hash >= 0)
            line.truncate(hash);
        static const QRegularExpression separators(QStringLiteral(R"re([\s()"]+)re"));
        for (QString w : line.split(separators, Qt::SkipEmptyParts)) {
            w.remove(QStringLiteral("${CMAKE_CURRENT_SOURCE_DIR}/"));
            words.append(w);
        }
    }
    return words;
}

// Every .cpp of the program's folders, app/, bench/ and tests/support/ is
// named in the nearest CMakeLists.txt above it. The test programs of
// tests/<folder>/ are gathered by a pattern and left out here. No folder
// has .cmake fragments, which could leave a file out without a word.
TEST(LayersTest, EverySourceIsListedInItsFoldersOneCMakeLists)
{
    QStringList folders = kLayers;
    folders << QStringLiteral("app") << QStringLiteral("bench") << QStringLiteral("tests");
    QStringList unlisted;
    QStringList fragments;
    int checked = 0;
    for (const QString &folder : folders) {
        if (!QFileInfo(sourceRoot() + folder).isDir())
            continue;
        fragments += filesUnder(folder, {QStringLiteral(".cmake")});
        for (const QString &file : filesUnder(folder, {QStringLiteral(".cpp")})) {
            if (folder == u"tests" && kLayers.contains(file.section(u'/', 1, 1)))
                continue;
            QString dir = QFileInfo(file).path();
            while (!QFileInfo::exists(sourceRoot() + dir + QStringLiteral("/CMakeLists.txt")) &&
                   dir.contains(u'/'))
                dir = dir.section(u'/', 0, -2);
            const QString lists = dir + QStringLiteral("/CMakeLists.txt");
            const QString name = QDir(sourceRoot() + dir).relativeFilePath(sourceRoot() + file);
            ++checked;
            if (!cmakeWords(lists).contains(name))
                unlisted.append(QStringLiteral("%1 is not listed in %2").arg(file, lists));
        }
    }
    EXPECT_GT(checked, 50) << "the source tree was not found at " << ZIDURARA_SOURCE_DIR;
    EXPECT_TRUE(unlisted.isEmpty()) << unlisted.join(u'\n').toStdString();
    EXPECT_TRUE(fragments.isEmpty()) << "CMake fragments: " << fragments.join(u", ").toStdString();
}

// A struct or class declared in the headers of two folders under one name
// is one type to the linker: it keeps a single inline constructor for both
// layouts, and the other folder's objects are built wrong. The voucher
// list's header once shared its name with the voucher editor's, and a save
// crashed in a clang build.
TEST(LayersTest, RegressionNoTwoHeadersDeclareTheSameTypeName)
{
    const QRegularExpression opens(QStringLiteral("^namespace\\s+(\\w+)\\s*\\{"));
    const QRegularExpression closes(QStringLiteral("^\\}\\s*//\\s*namespace"));
    const QRegularExpression type(QStringLiteral("^(?:struct|class)\\s+(\\w+)\\b[^;]*$"));
    QMap<QString, QString> declaredIn;
    for (const QString &layer : kLayers)
        for (const QString &file : filesUnder(layer, {QStringLiteral(".h")})) {
            QStringList scope;
            for (const QString &line : readText(file).split(u'\n')) {
                if (const auto m = opens.match(line); m.hasMatch())
                    scope.append(m.captured(1));
                else if (closes.match(line).hasMatch() && !scope.isEmpty())
                    scope.removeLast();
                else if (const auto t = type.match(line); t.hasMatch()) {
                    const QString name = (scope + QStringList{t.captured(1)}).join(QStringLiteral("::"));
                    const QString first = declaredIn.value(name);
                    EXPECT_TRUE(first.isEmpty() || first == file)
                        << name.toStdString() << " in " << first.toStdString() << " and " << file.toStdString();
                    declaredIn.insert(name, file);
                }
            }
        }
    EXPECT_GT(declaredIn.size(), 50);
}

} // namespace
