// The messages beyond the interface texts: kept apart from the text table, one text per
// language in the table's order, and read in the current language (French
// until one is chosen).
#include "texts/MessageTexts.h"
#include "texts/TextTable.h"
#include "texts/Texts.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <set>
#include <string>

using cad::texts::MessageTable;
using cad::texts::TextTable;

namespace {

// The places (%1, %2, ...) a text holds.
std::set<QString> places(const QString& text)
{
    std::set<QString> out;
    static const QRegularExpression place(QStringLiteral("%[1-9]"));
    for (auto it = place.globalMatch(text); it.hasNext();)
        out.insert(it.next().captured());
    return out;
}

TEST(MessageTexts, AreKeptApartFromTheInterfaceTextTable)
{
    const auto& keys = MessageTable::keys();
    EXPECT_EQ(std::set<std::string_view>(keys.begin(), keys.end()).size(), keys.size());
    for (const char* k : {"images_illisibles", "scores_non_enregistres", "nom_nettoye", "aide_introuvable",
                          "joueurs_inutilisable", "banque_de_sons_illisible", "fond_menu_introuvable",
                          "langue_non_enregistree"}) {
        EXPECT_TRUE(MessageTable::hasKey(k)) << k;
        EXPECT_FALSE(TextTable::hasKey(k)) << k;
    }
    EXPECT_EQ(keys.size(), 8u);
    EXPECT_THROW(MessageTable::textIn(1, "no_such_key"), std::out_of_range);
    EXPECT_THROW(MessageTable::textIn(0, "aide_introuvable"), std::out_of_range);
    EXPECT_THROW(MessageTable::textIn(7, "aide_introuvable"), std::out_of_range);
}

// Six different texts, each with the same places as the French one and no
// stray blank.
TEST(MessageTexts, EachLanguageHasItsOwnTextWithTheSamePlaces)
{
    for (auto key : MessageTable::keys()) {
        SCOPED_TRACE(std::string(key));
        const QString french = MessageTable::textIn(1, key);
        EXPECT_FALSE(places(french).empty());
        std::set<QString> seen;
        for (int lang = 1; lang <= 6; ++lang) {
            const QString t = MessageTable::textIn(lang, key);
            EXPECT_FALSE(t.isEmpty()) << lang;
            EXPECT_EQ(places(t), places(french)) << lang << " " << t.toStdString();
            EXPECT_FALSE(t.startsWith(' ') || t.endsWith(' ') || t.contains("  ")) << lang << " " << t.toStdString();
            seen.insert(t);
        }
        EXPECT_EQ(seen.size(), 6u) << "each language its own text";
    }
}

// The language comes from whoever holds the text table: French while nobody
// does or no language is chosen, the chosen one after.
TEST(MessageTexts, AreReadInTheCurrentLanguage)
{
    const struct {
        int language;  // what the holder of the table says (0: none chosen yet)
        const char* text;
    } cases[] = {
        {0, "Le fichier d'aide est introuvable : %1"},
        {1, "Le fichier d'aide est introuvable : %1"},
        {2, "The help file cannot be found: %1"},
        {3, "No se encuentra el archivo de ayuda: %1"},
        {4, "O ficheiro de ajuda não foi encontrado: %1"},
        {5, "Il file della guida non è stato trovato: %1"},
        {6, "Die Hilfedatei wurde nicht gefunden: %1"},
    };
    EXPECT_EQ(cad::texts::message("aide_introuvable"), QString::fromUtf8(cases[0].text)) << "nobody holds the table";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        cad::texts::setCurrentTexts([](std::string_view) { return std::nullopt; }, [&] { return c.language; });
        EXPECT_EQ(cad::texts::currentLanguage(), c.language == 0 ? 1 : c.language);
        EXPECT_EQ(cad::texts::message("aide_introuvable"), QString::fromUtf8(c.text));
    }
    cad::texts::setCurrentTexts({});
    EXPECT_EQ(cad::texts::currentLanguage(), 1);
    EXPECT_EQ(cad::texts::message("no_such_key"), QStringLiteral("no_such_key"));
}

}  // namespace
