// The URL opener lookup: the first executable "xdg-open" along the folders.
#include "menu/BrowserCommand.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Writes a one-line shell script. The owner execute bit is added only when executable is true, so
// a file with the right name that cannot be run can also be set up.
void makeFile(const QString& path, bool executable)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n");
    f.close();
    if (executable)
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

} // namespace

// Each folder poses one case: a is empty, b holds a file that cannot be run, c holds a directory
// with that name, and d holds the only real opener. The search must pass over every rejected case
// to reach d.
TEST(BrowserCommand, TheFirstExecutableOpenerAlongTheFoldersIsFound)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString a = root.filePath("a"), b = root.filePath("b"), c = root.filePath("c"), d = root.filePath("d");
    for (const QString& dir : {a, b, c, d})
        QDir().mkpath(dir);
    makeFile(b + "/xdg-open", false);  // not executable
    QDir().mkpath(c + "/xdg-open");    // a folder of that name
    makeFile(d + "/xdg-open", true);

    using cad::menu::findUrlOpener;
    EXPECT_EQ(findUrlOpener({a, b, c, d}), d + "/xdg-open");
    // Without d no candidate qualifies, and the result is an empty string rather than a path.
    EXPECT_EQ(findUrlOpener({a, b, c}), QString());
    EXPECT_EQ(findUrlOpener({}), QString());
    // An empty folder entry is passed over instead of stopping the search.
    EXPECT_EQ(findUrlOpener({QString(), d}), d + "/xdg-open");
}

// BrowserCommand reads PATH each time it is called, so PATH is changed between calls and put back
// at the end.
TEST(BrowserCommand, ThePathOfTheEnvironmentIsSearched)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    makeFile(root.filePath("xdg-open"), true);
    const QByteArray saved = qgetenv("PATH");
    // A missing folder comes first, so the lookup has to carry on to the second entry.
    qputenv("PATH", ("/nonexistent:" + root.path()).toLocal8Bit());
    EXPECT_EQ(BrowserCommand(), root.filePath("xdg-open"));
    qputenv("PATH", "/nonexistent");
    EXPECT_EQ(BrowserCommand(), QString());
    qputenv("PATH", saved);
}
