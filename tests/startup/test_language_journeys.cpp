// The language file and the six flags, through the player screens.
#include "JourneySupport.h"

#include "texts/TextTable.h"
#include "texts/Texts.h"

using namespace cad::forms;
using namespace cad::testing;
using cad::texts::TextTable;

namespace {

class LanguageJourney : public JourneyTest {
protected:
    // Where each of the eleven copied keys is shown.
    struct Shown {
        bool onHolder;
        const char* control;
        const char* key;
    };
    static constexpr Shown kShown[] = {
        {false, "Label_nom", "nom_du_joueur"},   {false, "Label_password", "mot_de_passe"},
        {false, "Label_quitter", "quitter"},     {false, "Command_nouveau", "nouveau_joueur"},
        {false, "Label_jouer", "suivant"},       {true, "Command_save", "valider"},
        {true, "Label_cancel", "annuler"},       {true, "Label_passe", "utiliser_un_mot_de_passe"},
        {true, "Label_nom", "indiquez_votre_nom"}, {true, "Label_oui", "oui"},
        {true, "Label_Non", "non"},
    };

    // Language 0: the table's initial texts.
    void expectCaptionsIn(int language)
    {
        for (const Shown& s : kShown) {
            Form& f = s.onHolder ? static_cast<Form&>(holder()) : get<Form_joueurs>();
            const QString want =
                language ? TextTable::textIn(language, s.key) : TextTable::initialText(s.key);
            EXPECT_EQ(f.control<Label>(s.control).Caption(), want) << s.control << " in " << language;
        }
    }
};

} // namespace

TEST_F(LanguageJourney, TheLanguageFileDecidesTheLanguageOfTheFirstScreens)
{
    const struct {
        const char* content;  // nullptr: no file
        int language;         // 0: the table's initial texts
    } cases[] = {
        {"1\r\n", 1}, {"2\r\n", 2}, {"3\r\n", 3}, {"4\r\n", 4}, {"5\r\n", 5}, {"6", 6},
        {"  \r\n 2, 5\r\n", 2}, {"0", 1}, {"7", 1}, {"99", 1}, {"-1", 1}, {"abc", 1}, {"", 1}, {nullptr, 1},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.content ? c.content : "(missing)");
        QFile::remove(path("langue.bln"));
        if (c.content)
            write("langue.bln", c.content);
        start();
        expectCaptionsIn(c.language);
        if (c.content)
            EXPECT_EQ(bytes("langue.bln"), QByteArray(c.content)) << "reading never rewrites the file";
        else
            EXPECT_FALSE(QFile::exists(path("langue.bln")));
        End();
        flushDeletes();
    }
}

TEST_F(LanguageJourney, EachFlagRewritesTheFileAndSwitchesEveryText)
{
    // The next button's text of each language, as the game shows it.
    const char* const next[] = {"Suivant", "Next", "Siguiente", "Seguinte", "Avanti", "Weiter"};
    start();
    create("Léo", QString("pw"));
    for (int i : {1, 2, 3, 4, 5, 0}) {
        const int language = i + 1;
        SCOPED_TRACE(language);
        Form_joueurs& j = get<Form_joueurs>();
        mouseClick(&j.control<Image>(Form_joueurs::flagName(i)));
        EXPECT_EQ(bytes("langue.bln"), QByteArray::number(language) + "\r\n");
        EXPECT_EQ(j.Label_jouer->Caption(), next[i]);
        expectCaptionsIn(language);
        for (std::string_view key : TextTable::keys())
            EXPECT_EQ(get<Form_traduction>().text(key), TextTable::textIn(language, key)) << key;

        // The message box that follows comes up in the same language.
        boxes.clear();
        boxButtons.clear();
        login(j, 0, "wrong");
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], TextTable::textIn(language, "passe_incorret"));
        EXPECT_EQ(boxButtons[0], TextTable::textIn(language, "recommencer"));
        EXPECT_EQ(cad::texts::text("choisir_utilisateur"), TextTable::textIn(language, "choisir_utilisateur"));
    }
    EXPECT_FALSE(QFile::exists(path("langue.bln.tmp")));
}

TEST_F(LanguageJourney, TheNextStartComesUpInTheLanguageLastChosen)
{
    Form_joueurs& j = start();
    mouseClick(&j.control<Image>("Image_italie"));
    mouseClick(j.Label_quitter);
    flushDeletes();
    ASSERT_EQ(ends, 1);
    ASSERT_TRUE(loadedForms().empty());

    Form_joueurs& again = start();
    EXPECT_EQ(again.Label_jouer->Caption(), "Avanti");
    EXPECT_EQ(holder().Label_langue->Caption(), "italien");
}

TEST_F(LanguageJourney, AnUnknownLanguageKeepsWhatTheTableHolds)
{
    Form_joueurs& j = start();
    mouseClick(&j.control<Image>("Image_allemagne"));
    ASSERT_EQ(j.Label_jouer->Caption(), "Weiter");

    // A word that is not one of the six, even by case only, changes nothing.
    for (const char* word : {"Anglais", "english", ""}) {
        holder().Label_langue->setCaption(word);
        get<Form_traduction>().Command_langue->setValue(true);
        EXPECT_EQ(get<Form_traduction>().text("suivant"), "Weiter") << word;
    }

    // A file number outside 1..6 read by a later load keeps the language: the
    // screen comes back in German, the table still holds German.
    holder().Label_langue->setCaption("allemand");
    get<Form_traduction>().Command_langue->setValue(true);
    for (const char* content : {"7\r\n", "0\r\n", "-3\r\n"}) {
        SCOPED_TRACE(content);
        write("langue.bln", content);
        mouseClick(get<Form_joueurs>().Command_nouveau);
        mouseClick(holder().Label_cancel);
        flushDeletes();
        Form_joueurs& back = get<Form_joueurs>();
        EXPECT_TRUE(back.isVisible());
        EXPECT_EQ(holder().Label_langue->Caption(), "allemand");
        EXPECT_EQ(back.Label_jouer->Caption(), "Weiter");
        expectCaptionsIn(6);
        EXPECT_EQ(bytes("langue.bln"), QByteArray(content)) << "reading never rewrites the file";
    }

    // A later load of a file that holds no number, or none at all, means French.
    for (const char* content : {"abc", ""}) {
        SCOPED_TRACE(content);
        holder().Label_langue->setCaption("allemand");
        write("langue.bln", content);
        mouseClick(get<Form_joueurs>().Command_nouveau);
        mouseClick(holder().Label_cancel);
        flushDeletes();
        EXPECT_EQ(holder().Label_langue->Caption(), "francais");
        expectCaptionsIn(1);
    }
}

// A language file that cannot be written (a folder holds its name): the flag
// still switches the texts, and the message says so in the language chosen.
TEST_F(LanguageJourney, ALanguageThatCannotBeKeptIsSaidInTheLanguageChosen)
{
    const struct {
        int flag;  // 0 French, 5 German
        const char* text;
    } cases[] = {
        {0, "La langue choisie n'a pas pu être enregistrée dans « %1 » : %2"},
        {5, "Die gewählte Sprache konnte nicht in „%1“ gespeichert werden: %2"},
    };
    Form_joueurs& j = start();
    ASSERT_TRUE(QDir().mkdir(path("langue.bln")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        messages.clear();
        mouseClick(&j.control<Image>(Form_joueurs::flagName(c.flag)));
        const QString file = path("langue.bln");
        EXPECT_EQ(messages, std::vector<QString>{QString::fromUtf8(c.text).arg(
                                file, QStringLiteral("cannot replace %1: Is a directory").arg(file))});
        EXPECT_EQ(j.Label_jouer->Caption(), TextTable::textIn(c.flag + 1, "suivant"));
    }
    EXPECT_TRUE(QFileInfo(path("langue.bln")).isDir());
}
