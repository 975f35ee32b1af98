// The interface text table: initial texts, the fill by language word, and
// the exact texts (blanks included) of the six languages.
#include "texts/TextTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using cad::texts::kLanguageWords;
using cad::texts::languageNumber;
using cad::texts::TextTable;

namespace {

// Turns a UTF-8 literal into a QString, so expected texts with accents compare equal to what the
// table returns.
QString u(const char* s) { return QString::fromUtf8(s); }

// Checks the fixed key set. It has no duplicates and exactly 50 keys, the sampled keys are
// present, keys are case-sensitive, and an unknown key or a language outside 1 to 6 throws
// std::out_of_range.
TEST(TextTable, KeysAreTheFixedSet)
{
    const auto& keys = TextTable::keys();
    std::set<std::string_view> distinct(keys.begin(), keys.end());
    EXPECT_EQ(distinct.size(), keys.size());
    EXPECT_EQ(keys.size(), 50u);  // the 49 interface keys and the copyright line
    for (const char* k : {"nom_du_joueur", "passe_incorret", "choisir_utilisateur", "Label_directx",
                          "Label_copyright", "Label_scores_identiques", "niveau", "cog_v2"}) {
        // The expectation is true for every sampled key except "cog_v2", so one loop checks both
        // the keys that are present and the one that is absent.
        EXPECT_EQ(TextTable::hasKey(k), std::string_view(k) != "cog_v2") << k;
    }
    EXPECT_FALSE(TextTable::hasKey("Suivant"));  // keys are case-sensitive
    TextTable t;
    EXPECT_THROW(t.text("no_such_key"), std::out_of_range);
    // Language numbers run from 1 to 6, so both 0 and 7 fall outside the range and make textIn
    // throw.
    EXPECT_THROW(TextTable::textIn(7, "oui"), std::out_of_range);
    EXPECT_THROW(TextTable::textIn(0, "oui"), std::out_of_range);
}

struct Initial {
    const char* key;
    const char* text;
};

// Checks that a new table serves its initial texts until a fill matches. Some initial texts are
// the key itself, some differ from it ("Label_jeux" reads "Label1"), and one is empty.
TEST(TextTable, InitialTextsUntilTheFirstMatchingFill)
{
    const Initial cases[] = {
        {"nom_du_joueur", "nom_du_joueur"},
        {"suivant", "suivant"},
        {"Label_scores", "scores"},
        {"Label_vrai", "VRAI"},
        {"Label_jeux", "Label1"},
        {"Label_version", "Label1"},
        {"Label_montrer_reponses", "Montrer le nombre de bonnes réponses :"},
        {"Label_binaire1", "Mesures binaires : 2/4, 3/4, 4/4 (C) :"},
        {"choisir_utilisateur", "Vous devez choisir un nom d'utilisateur"},
        {"Label_directx", ""},
    };
    TextTable t;
    // A table that has not been filled reports language 0, meaning no language is chosen yet.
    EXPECT_EQ(t.language(), 0);
    for (const auto& c : cases)
        EXPECT_EQ(t.text(c.key), u(c.text)) << c.key;
    // An empty word and "english" are not language words, so fill returns false and leaves every
    // initial text as it was.
    EXPECT_FALSE(t.fill(""));
    EXPECT_FALSE(t.fill("english"));
    for (const auto& c : cases)
        EXPECT_EQ(t.text(c.key), u(c.text)) << c.key;
}

// Exact texts of the six languages, with their blanks.
struct Exact {
    const char* word;
    const char* key;
    const char* text;
};

// Each parameter fills a fresh table with one word and checks one key's text exactly, so a missing
// or extra blank fails the case.
class ExactTextTest : public ::testing::TestWithParam<Exact> {};

TEST_P(ExactTextTest, FillGivesTheTextAsWritten)
{
    const Exact& c = GetParam();
    TextTable t;
    ASSERT_TRUE(t.fill(c.word));
    // Comparing as std::string checks the UTF-8 bytes, and a failure prints both texts in readable
    // form.
    EXPECT_EQ(t.text(c.key).toStdString(), std::string(c.text)) << c.word << " " << c.key;
}

// Each case is named after its word and index, e.g. the second value becomes "anglais_1". This
// keeps the names unique even though words repeat across cases.
INSTANTIATE_TEST_SUITE_P(
    Table, ExactTextTest,
    ::testing::Values(
        Exact{"francais", "suivant", "Suivant"}, Exact{"anglais", "suivant", "Next"},
        Exact{"espagnol", "suivant", "Siguiente"}, Exact{"portugais", "suivant", "Seguinte"},
        Exact{"italien", "suivant", "Avanti"}, Exact{"allemand", "suivant", "Weiter"},
        Exact{"francais", "passe_incorret", "Mot de passe incorrect"},
        Exact{"francais", "choisir_utilisateur", "Tu dois choisir un nom d'utilisateur"},
        Exact{"francais", "indiquez_votre_nom", "Indique ton nom"},
        Exact{"francais", "niveau", "NIVEAU "}, Exact{"anglais", "niveau", "LEVEL "},
        Exact{"italien", "niveau", "LIVELLO "}, Exact{"portugais", "niveau", "NÍVEL "},
        Exact{"italien", "oui", " Sì"}, Exact{"espagnol", "oui", "Sí"},
        Exact{"espagnol", "Label_jeux", "JUEGOS "},
        Exact{"espagnol", "Label_niveaux_progressifs", " NIVELES PROGRESIVOS"},
        Exact{"portugais", "Label_montrer_balancino", "Mostrar  Balancino"},
        Exact{"portugais", "Label_joystick", " Utilizar um joystick :"},
        Exact{"portugais", "Label_test", "Teste"},
        Exact{"allemand", "Label_montrer_compteur", "Spielstände :"},
        Exact{"anglais", "Label_resultat1",
              "The score is lower than 1000.  The following level cannot be started."},
        Exact{"anglais", "Label_scores_identiques", "The scores are the same.  There is no winner."},
        Exact{"portugais", "Label_resultat1",
              "O resultado é inferior à 1000. O nível seguinte não pode ser começado. "},
        Exact{"italien", "Label_resultat2",
              "Il punteggio è superiore o uguale a 1000. Il livello seguente può essere cominciato. "},
        Exact{"espagnol", "Label_scores_identiques", " Los resultados son idénticos. No hay vencedor."},
        Exact{"allemand", "Label_resultat3",
              "Der Stand ist niedriger als 1000. Alle Niveaus sind nicht erfolgereich gewesen worden."},
        Exact{"francais", "arreter", "Arrêter"},
        Exact{"francais", "Label_montrer_compteur", "Montrer le chronomètre :"},
        Exact{"anglais", "Label_version", "Version 1.2"},
        Exact{"portugais", "Label_version", "Versão 1.2"},
        // The high-score screen's title.
        Exact{"francais", "Label_scores", "SCORES"}, Exact{"anglais", "Label_scores", "SCORES"},
        Exact{"espagnol", "Label_scores", "TANTEOS"}, Exact{"portugais", "Label_scores", "RESULTADOS"},
        Exact{"italien", "Label_scores", "PUNTEGGI"}, Exact{"allemand", "Label_scores", "PUNKTE"}),
    [](const auto& info) { return std::string(info.param.word) + "_" + std::to_string(info.index); });

// For the word at position lang in kLanguageWords, fill must report language lang + 1, and
// languageNumber must agree. For example, the first word yields 1.
TEST(TextTable, EachLanguageWritesEveryKey)
{
    // A fresh table per language keeps texts left over from an earlier fill from hiding a key the
    // current language leaves unwritten.
    for (std::size_t lang = 0; lang < kLanguageWords.size(); ++lang) {
        TextTable t;
        ASSERT_TRUE(t.fill(kLanguageWords[lang]));
        EXPECT_EQ(t.language(), static_cast<int>(lang) + 1);
        EXPECT_EQ(languageNumber(kLanguageWords[lang]), static_cast<int>(lang) + 1);
        for (auto key : TextTable::keys()) {
            const QString text = t.text(key);
            EXPECT_FALSE(text.isEmpty()) << kLanguageWords[lang] << " " << key;
            // The key is a string_view, which need not end in a null, so its size is passed
            // explicitly when building the QString. A text equal to its own key name counts as
            // untranslated.
            EXPECT_NE(text, QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())))
                << "untranslated: " << kLanguageWords[lang] << " " << key;
        }
        // The title stays the same in every language.
        EXPECT_EQ(t.text("Label_titre"), u("CADENCELLO"));
        // The missing-sound message names what this program needs, in every language.
        const QString sound = t.text("Label_directx");
        EXPECT_TRUE(sound.contains("FluidSynth")) << sound.toStdString();
        EXPECT_TRUE(sound.contains("General") && sound.contains("MIDI")) << sound.toStdString();
        EXPECT_TRUE(sound.contains("SoundFont")) << sound.toStdString();
        EXPECT_FALSE(sound.contains("DirectX", Qt::CaseInsensitive)) << sound.toStdString();
        // The level title: the key's text directly followed by the number.
        EXPECT_TRUE(t.text("niveau").endsWith(' '));
    }
}

// Reads every language and key through the static textIn, without filling a table. A text is odd
// if it has a leading, trailing or double blank. It must be odd exactly when its pair is listed in
// deliberate, so both an unlisted stray blank and a listed text that lost its blank fail.
TEST(TextTable, OwnTranslationsCarryNoStrayBlanks)
{
    // Texts with a leading, trailing or double blank on purpose.
    const std::set<std::pair<int, std::string>> deliberate{
        {1, "niveau"}, {2, "niveau"}, {3, "niveau"}, {4, "niveau"}, {5, "niveau"}, {6, "niveau"},
        {5, "oui"}, {3, "Label_jeux"}, {3, "Label_niveaux_progressifs"},
        {4, "Label_montrer_balancino"}, {4, "Label_joystick"}, {2, "Label_resultat1"},
        {2, "Label_resultat3"}, {2, "Label_resultat4"}, {2, "Label_scores_identiques"},
        {3, "Label_resultat2"}, {4, "Label_resultat1"}, {4, "Label_resultat2"},
        {4, "Label_resultat3"}, {5, "Label_resultat2"}, {3, "Label_scores_identiques"},
        {4, "Label_scores_identiques"}};
    for (int lang = 1; lang <= 6; ++lang) {
        for (auto key : TextTable::keys()) {
            const QString t = TextTable::textIn(lang, key);
            // The same blank check the message-text tests use, applied here to the interface
            // texts.
            const bool odd = t.startsWith(' ') || t.endsWith(' ') || t.contains("  ");
            EXPECT_EQ(odd, deliberate.count({lang, std::string(key)}) == 1)
                << lang << " " << key << " \"" << t.toStdString() << "\"";
        }
    }
}

// A fill needs the exact word. Other case, surrounding blanks, the accented spelling, a word from
// another language and a digit are all refused. After each refusal the French texts and language 1
// stay, and languageNumber has no value.
TEST(TextTable, OnlyAnExactWordFills)
{
    TextTable t;
    // French is filled first, so each refused word can be seen to leave a chosen language in place
    // rather than the initial texts.
    ASSERT_TRUE(t.fill("francais"));
    const std::vector<std::string> notWords{
        "Anglais", "ANGLAIS", "anglais ", " anglais", "english", "français", "Allemand", "", "7"};
    for (const auto& w : notWords) {
        EXPECT_FALSE(t.fill(w)) << w;
        EXPECT_EQ(t.text("suivant"), u("Suivant")) << w;
        EXPECT_EQ(t.language(), 1) << w;
        EXPECT_FALSE(languageNumber(w).has_value()) << w;
    }
    // French, then German, then a word outside the six: German stays.
    ASSERT_TRUE(t.fill("allemand"));
    EXPECT_FALSE(t.fill("klingon"));
    EXPECT_EQ(t.text("suivant"), u("Weiter"));
    EXPECT_EQ(t.text("non"), u("Nein"));
    // Filling twice with one word changes nothing.
    ASSERT_TRUE(t.fill("anglais"));
    const QString once = t.text("Label_resultat4");
    ASSERT_TRUE(t.fill("anglais"));
    EXPECT_EQ(t.text("Label_resultat4"), once);
    // After switching from German to English, "oui" reads "Yes", which shows the later fill
    // replaced the earlier language.
    EXPECT_EQ(t.text("oui"), u("Yes"));
}

}  // namespace
