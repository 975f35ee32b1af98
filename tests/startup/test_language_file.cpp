// The language file: reading its number (with the mends for missing, empty
// and unreadable files) and rewriting it through a temporary file and a rename.
#include "startup/LanguageFile.h"

#include "FileBytes.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace fs = std::filesystem;
using namespace cad::startup;
using cad::testing::readBytes;
using cad::testing::writeBytes;

namespace {

struct Content {
    const char* name;
    std::optional<std::string> bytes;  // empty: no file at all
    int number;                        // what is read
    const char* word;                  // the language word it selects, "" for none
};

void PrintTo(const Content& c, std::ostream* os) { *os << c.name; }

class LanguageFileContent : public ::testing::TestWithParam<Content> {};

TEST_P(LanguageFileContent, ReadsTheNumberAndItsWord)
{
    const Content& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path f = fs::path(dir.path().toStdString()) / kLanguageFileName;
    if (c.bytes)
        writeBytes(f, *c.bytes);
    const int n = readLanguageNumber(f);
    EXPECT_EQ(n, c.number);
    const auto word = languageWordFor(n);
    EXPECT_EQ(std::string(word.value_or("")), std::string(c.word));
}

INSTANTIATE_TEST_SUITE_P(
    Table, LanguageFileContent,
    ::testing::Values(
        Content{"one", "1\r\n", 1, "francais"}, Content{"two", "2\r\n", 2, "anglais"},
        Content{"three", "3\r\n", 3, "espagnol"}, Content{"four", "4\r\n", 4, "portugais"},
        Content{"five", "5\r\n", 5, "italien"}, Content{"six", "6\r\n", 6, "allemand"},
        Content{"six_without_line_end", "6", 6, "allemand"},
        // Outside 1..6: French, like a file that holds no number.
        Content{"zero", "0", 1, "francais"}, Content{"seven", "7", 1, "francais"},
        Content{"ninety_nine", "99\r\n", 1, "francais"}, Content{"minus_one", "-1\r\n", 1, "francais"},
        Content{"negative", "-2\r\n", 1, "francais"},
        // Not a number, empty or missing: French.
        Content{"letters", "abc", 1, "francais"}, Content{"empty", "", 1, "francais"},
        Content{"missing", std::nullopt, 1, "francais"},
        Content{"blanks_only", "  \r\n\r\n", 1, "francais"},
        Content{"digits_then_letters", "2abc\r\n", 1, "francais"},
        Content{"too_large", "99999999999\r\n", 1, "francais"},
        // Leading blanks and line ends are skipped; the number ends at a blank,
        // a comma or a line end.
        Content{"leading_blanks", "   \r\n 4\r\n", 4, "portugais"},
        Content{"comma", "5,2\r\n", 5, "italien"}, Content{"blank", "3 9", 3, "espagnol"},
        Content{"plus_sign", "+2\r\n", 2, "anglais"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LanguageFile, ALoadKeepsTheLanguageShownWhenTheNumberNamesNone)
{
    const struct {
        const char* name;
        std::optional<std::string> bytes;  // empty: no file at all
        const char* current;               // the word shown before the load
        const char* word;                  // the word after it
    } cases[] = {
        {"a language replaces the one shown", "2\r\n", "allemand", "anglais"},
        {"a language at the first load", "5\r\n", "", "italien"},
        {"seven keeps German", "7\r\n", "allemand", "allemand"},
        {"zero keeps Spanish", "0", "espagnol", "espagnol"},
        {"minus one keeps Portuguese", "-1\r\n", "portugais", "portugais"},
        {"seven at the first load is French", "7\r\n", "", "francais"},
        {"seven after an unknown word is French", "7\r\n", "Anglais", "francais"},
        {"letters mean French", "abc", "allemand", "francais"},
        {"an empty file means French", "", "allemand", "francais"},
        {"no file means French", std::nullopt, "italien", "francais"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const fs::path f = fs::path(dir.path().toStdString()) / kLanguageFileName;
        if (c.bytes)
            writeBytes(f, *c.bytes);
        EXPECT_EQ(std::string(languageWordOnLoad(f, c.current)), std::string(c.word));
    }
}

TEST(LanguageFile, AFolderInPlaceOfTheFileMeansFrench)
{
    QTemporaryDir dir;
    const fs::path f = fs::path(dir.path().toStdString()) / kLanguageFileName;
    fs::create_directory(f);
    EXPECT_EQ(readLanguageNumber(f), kFrenchLanguage);
}

TEST(LanguageFile, WritesDigitsAndCrLfForEveryLanguage)
{
    QTemporaryDir dir;
    const fs::path f = fs::path(dir.path().toStdString()) / kLanguageFileName;
    for (int n = 1; n <= 6; ++n) {
        writeLanguageNumber(f, n);
        EXPECT_EQ(readBytes(f), std::to_string(n) + "\r\n");
        EXPECT_EQ(readLanguageNumber(f), n);
    }
}

TEST(LanguageFile, RewriteReplacesTheFileWholeThroughARename)
{
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    const fs::path f = folder / kLanguageFileName;
    writeBytes(f, "4\r\n and some trailing bytes that must go\r\n");
    // A second name for the old file: an in-place rewrite would change it too,
    // a rename leaves it holding the old bytes.
    const fs::path oldName = folder / "old.bln";
    fs::create_hard_link(f, oldName);

    writeLanguageNumber(f, 2);
    EXPECT_EQ(readBytes(f), "2\r\n");
    EXPECT_EQ(readBytes(oldName), "4\r\n and some trailing bytes that must go\r\n");

    std::vector<std::string> entries;
    for (const auto& e : fs::directory_iterator(folder))
        entries.push_back(e.path().filename().string());
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"langue.bln", "old.bln"}));  // no temporary left
}

TEST(LanguageFile, AFailedWriteIsReportedAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const fs::path missingFolder = fs::path(dir.path().toStdString()) / "gone" / kLanguageFileName;
    try {
        writeLanguageNumber(missingFolder, 3);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("langue.bln"), std::string::npos) << e.what();
    }
    // A folder where the file should be cannot be replaced; it stays as it was.
    const fs::path blocked = fs::path(dir.path().toStdString()) / kLanguageFileName;
    fs::create_directory(blocked);
    EXPECT_THROW(writeLanguageNumber(blocked, 3), std::runtime_error);
    EXPECT_TRUE(fs::is_directory(blocked));
}

}  // namespace
