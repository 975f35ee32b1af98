// The help document "aide.pdf" and its sources: a whole PDF with pages, and the French and
// English sources telling the same things section for section.
#include "ContentPaths.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace cad::arttest;

namespace {

QByteArray readAll(const QString& relative)
{
    QFile f(sourcePath(relative));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int countMatches(const QString& text, const QString& pattern)
{
    int n = 0;
    auto it = QRegularExpression(pattern).globalMatch(text);
    while (it.hasNext()) {
        it.next();
        ++n;
    }
    return n;
}

} // namespace

TEST(HelpDocument, IsAWholePdfWithPages)
{
    const QByteArray pdf = readAll("resources/aide.pdf");
    ASSERT_FALSE(pdf.isEmpty()) << "resources/aide.pdf is missing";
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF")) << "the file is cut short";
    // Page objects are "/Type /Page"; the page tree is "/Type /Pages".
    const int pages = countMatches(QString::fromLatin1(pdf), R"(/Type\s*/Page(?![s\w]))");
    EXPECT_GE(pages, 2) << "French and English each start on a page of their own";
}

TEST(HelpSources, FrenchAndEnglishTellTheSameThings)
{
    const QString fr = QString::fromUtf8(readAll("resources/help/aide.fr.html"));
    const QString en = QString::fromUtf8(readAll("resources/help/aide.en.html"));
    ASSERT_FALSE(fr.isEmpty());
    ASSERT_FALSE(en.isEmpty());
    const struct {
        const char* what;
        const char* pattern;
    } parts[] = {
        {"title", "<h1>"}, {"sections", "<h2>"}, {"items", "<li>"}, {"paragraphs", "<p>"}, {"key table rows", "<tr>"},
    };
    for (const auto& p : parts) {
        EXPECT_GT(countMatches(fr, p.pattern), 0) << p.what;
        EXPECT_EQ(countMatches(fr, p.pattern), countMatches(en, p.pattern)) << p.what;
    }
}
