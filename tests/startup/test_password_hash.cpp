// The stored password form and the password match.
#include "startup/PasswordHash.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

using namespace cad::startup;

namespace {

// A low cost keeps the tests fast; the form and the rule do not depend on it.
class PasswordHashTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = passwordIterations();
        setPasswordIterations(1000);
    }
    void TearDown() override { setPasswordIterations(saved); }
    int saved = 0;
};

// Unless told otherwise the program hashes with 600,000 rounds, and says so in the
// stored form.
TEST_F(PasswordHashTest, DefaultCostIsTheSlowOne)
{
    EXPECT_EQ(saved, 600000);
    setPasswordIterations(saved);
    const std::string h = hashPassword("Rythme");
    EXPECT_EQ(h.rfind("pbkdf2-sha256$600000$", 0), 0u) << h;
    EXPECT_TRUE(passwordMatches("Rythme", h));
}

TEST_F(PasswordHashTest, HashFormHidesThePasswordAndUsesAFreshSalt)
{
    // Each holds a character that base64 and the marker never use, so finding
    // it in the stored form can only mean the password leaked into it.
    const std::vector<std::string> passwords{"secret!", "Secret123!", "mot de passe",
                                             "ÄÖÜ日本", "a.b", std::string(200, '#')};
    std::set<std::string> seen;
    for (const auto& pw : passwords) {
        const std::string h1 = hashPassword(pw);
        const std::string h2 = hashPassword(pw);
        EXPECT_TRUE(isHashForm(h1)) << h1;
        EXPECT_NE(h1, pw);
        EXPECT_EQ(h1.find(pw), std::string::npos) << "password visible in " << h1;
        EXPECT_NE(h1, h2) << "two hashes of one password must differ by their salt";
        EXPECT_EQ(h1.rfind("pbkdf2-sha256$1000$", 0), 0u) << h1;
        EXPECT_TRUE(passwordMatches(pw, h1));
        EXPECT_TRUE(passwordMatches(pw, h2));
        seen.insert(h1);
        seen.insert(h2);
    }
    EXPECT_EQ(seen.size(), passwords.size() * 2);
}

TEST_F(PasswordHashTest, StoredCostIsTheOneUsedToCheck)
{
    const std::string h = hashPassword("tempo", 1500);
    setPasswordIterations(3);  // a later change of the setting does not break old hashes
    EXPECT_TRUE(passwordMatches("tempo", h));
    EXPECT_FALSE(passwordMatches("Tempo", h));
    // Changing the stored cost changes the digest: the cost is part of the form.
    std::string doctored = h;
    doctored.replace(doctored.find("$1500$"), 6, "$1501$");
    ASSERT_TRUE(isHashForm(doctored));
    EXPECT_FALSE(passwordMatches("tempo", doctored));
}

// The password match: stored value (empty, hash form, plain) x typed text.
struct MatchCase {
    const char* name;
    const char* stored;  // "#hash:<pw>" stands for the hash form of <pw>
    const char* typed;
    bool match;
};

void PrintTo(const MatchCase& c, std::ostream* os)
{
    *os << "stored \"" << c.stored << "\", typed \"" << c.typed << "\"";
}

class PasswordMatchTest : public PasswordHashTest,
                          public ::testing::WithParamInterface<MatchCase> {};

TEST_P(PasswordMatchTest, FollowsTheStoredForm)
{
    const MatchCase& c = GetParam();
    std::string stored = c.stored;
    if (stored.rfind("#hash:", 0) == 0)
        stored = hashPassword(stored.substr(6));
    EXPECT_EQ(passwordMatches(c.typed, stored), c.match)
        << "stored " << c.stored << ", typed \"" << c.typed << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Table, PasswordMatchTest,
    ::testing::Values(
        // No password stored: only an empty box goes on.
        MatchCase{"NoneStored_EmptyTyped", "", "", true}, MatchCase{"NoneStored_LetterTyped", "", "x", false},
        MatchCase{"NoneStored_SpaceTyped", "", " ", false},
        // Hash form.
        MatchCase{"Hash_Same", "#hash:Rythme", "Rythme", true},
        MatchCase{"Hash_OtherCase", "#hash:Rythme", "rythme", false},
        MatchCase{"Hash_TrailingSpace", "#hash:Rythme", "Rythme ", false},
        MatchCase{"Hash_EmptyTyped", "#hash:Rythme", "", false},
        MatchCase{"Hash_Prefix", "#hash:Rythme", "Rythm", false},
        // A hash form stored for an empty password is still a hash form.
        MatchCase{"HashOfEmpty_EmptyTyped", "#hash:", "", true},
        MatchCase{"HashOfEmpty_LetterTyped", "#hash:", "a", false},
        // Plain values from older files: exact, case-sensitive comparison.
        MatchCase{"Plain_Same", "Rythme", "Rythme", true}, MatchCase{"Plain_OtherCase", "Rythme", "rythme", false},
        MatchCase{"Plain_TrailingSpace", "Rythme", "Rythme ", false},
        MatchCase{"Plain_EmptyTyped", "Rythme", "", false},
        MatchCase{"PlainWithSpaces_Same", " x ", " x ", true},
        MatchCase{"PlainWithSpaces_Trimmed", " x ", "x", false},
        // Something that only looks like the form is a plain value.
        MatchCase{"LookAlike_Same", "pbkdf2-sha256$1000$abc$def", "pbkdf2-sha256$1000$abc$def", true},
        MatchCase{"LookAlike_Part", "pbkdf2-sha256$1000$abc$def", "abc", false}),
    [](const ::testing::TestParamInfo<MatchCase>& info) { return std::string(info.param.name); });

TEST_F(PasswordHashTest, MalformedFormsAreNotHashForms)
{
    const std::string good = hashPassword("pw");
    ASSERT_TRUE(isHashForm(good));
    const auto parts = [&] {
        std::vector<std::string> p;
        std::size_t start = 0, end;
        while ((end = good.find('$', start)) != std::string::npos) {
            p.push_back(good.substr(start, end - start));
            start = end + 1;
        }
        p.push_back(good.substr(start));
        return p;
    }();
    ASSERT_EQ(parts.size(), 4u);
    const std::string shortSalt = "AAAAAAAAAAAAAAAAAAAA";  // 15 bytes
    const std::vector<std::string> bad{
        "",
        "pw",
        "pbkdf2-sha256",
        "scrypt$" + parts[1] + "$" + parts[2] + "$" + parts[3],
        parts[0] + "$$" + parts[2] + "$" + parts[3],
        parts[0] + "$0$" + parts[2] + "$" + parts[3],
        parts[0] + "$-5$" + parts[2] + "$" + parts[3],
        parts[0] + "$01000$" + parts[2] + "$" + parts[3],
        parts[0] + "$1e3$" + parts[2] + "$" + parts[3],
        parts[0] + "$999999999$" + parts[2] + "$" + parts[3],
        parts[0] + "$" + parts[1] + "$" + shortSalt + "$" + parts[3],
        parts[0] + "$" + parts[1] + "$" + parts[2] + "$" + parts[3].substr(4),
        parts[0] + "$" + parts[1] + "$" + parts[2] + "!$" + parts[3],
        parts[0] + "$" + parts[1] + "$" + parts[2] + "$" + parts[3] + "$",
        good + " ",
        " " + good,
    };
    for (const auto& b : bad)
        EXPECT_FALSE(isHashForm(b)) << b;
}

TEST_F(PasswordHashTest, AStoredCostAboveAFewMillionIsRefused)
{
    // A doctored file could otherwise freeze the login for many seconds: a
    // cost above the cap is no hash form, so it is compared as plain text and
    // the check returns at once.
    const std::string h = hashPassword("pw");
    const std::string rest = h.substr(h.find('$', h.find('$') + 1));
    const struct {
        const char* cost;
        bool accepted;
    } cases[] = {{"4000000", true}, {"4000001", false}, {"100000000", false}};
    for (const auto& c : cases) {
        const std::string form = std::string("pbkdf2-sha256$") + c.cost + rest;
        EXPECT_EQ(isHashForm(form), c.accepted) << c.cost;
    }
    EXPECT_FALSE(passwordMatches("pw", "pbkdf2-sha256$100000000" + rest));
    EXPECT_THROW(hashPassword("pw", 4000001), std::invalid_argument);
}

TEST_F(PasswordHashTest, SaveHashesOnlyPlainPasswords)
{
    EXPECT_EQ(passwordForSave(""), "");
    const std::string h = hashPassword("kept");
    EXPECT_EQ(passwordForSave(h), h);  // a stored hash is not hashed again

    // A plain password from an older file is hashed at the next save and still matches.
    const std::string saved = passwordForSave("Plain01");
    EXPECT_TRUE(isHashForm(saved));
    EXPECT_EQ(saved.find("Plain01"), std::string::npos);
    EXPECT_TRUE(passwordMatches("Plain01", saved));
    EXPECT_FALSE(passwordMatches("plain01", saved));
    EXPECT_EQ(passwordForSave(saved), saved);
}

}  // namespace
