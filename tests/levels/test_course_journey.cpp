// The first road through the course, as a player takes it on a real display:
// a new player, the menu, level 1a played with the arrow keys and Space to
// 1000 points, level 1b unlocked, quit; then the program started again and
// level 1b still open for that player.
#include "JourneyPlay.h"
#include "JourneySupport.h"

#include "exercise/Form_resultat.h"
#include "exercise/Form_rythme.h"
#include "menu/Form_choix_rythme.h"

using namespace cad::forms;
using namespace cad::testing;

namespace {

class CourseJourney : public JourneyTest {
protected:
    std::vector<QString> results;  // the result screen's texts

    void SetUp() override
    {
        JourneyTest::SetUp();
        const auto previous = modalObserver();
        setModalObserver([this, previous](Form& shown) {
            if (auto* result = dynamic_cast<Form_resultat*>(&shown)) {
                results.push_back(result->Label_resultat->Caption());
                mouseClick(result->Image_cacher_options->widget());
                return;
            }
            previous(shown);
        });
    }
};

} // namespace

TEST_F(CourseJourney, LevelOneAToAThousandPointsOpensLevelOneBForGood)
{
    start();
    create("Zoé");
    Form_choix_rythme& menu = enter("Zoé");
    ASSERT_TRUE(menu.isVisible());
    EXPECT_FALSE(menu.control<Label>("Label_1b").Enabled());

    mouseClick(menu.control<Label>("Label_1a").widget());
    Form_rythme& ex = get<Form_rythme>();
    ASSERT_TRUE(ex.isVisible());
    mouseClick(ex.control<Label>("question").widget());

    // Each question: listen (the asked slot), walk to its cell, validate;
    // after a right answer the next question comes 2 seconds later.
    for (int answers = 0; answers < 40 && results.empty(); ++answers) {
        const int slot = ex.control<Label>("Label_question").Caption().toInt();
        for (int key : levelOneAKeys(ex.cursorCell(), slot))
            press(ex, key);
        press(ex, Qt::Key_Space);
        clock->advance(2000);
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(results.size(), 1u) << "the level ends once, at 1000 points";
    EXPECT_TRUE(menu.control<Label>("Label_1b").Enabled());
    EXPECT_EQ(rows().at(0).at("jeu_binaire"), "1b");

    mouseClick(menu.Image_quitter->widget());
    flushDeletes();
    EXPECT_TRUE(loadedForms().empty());
    EXPECT_EQ(ends, 1);

    // Started again: the player's progress is there.
    start();
    Form_choix_rythme& again = enter("Zoé");
    EXPECT_TRUE(again.control<Label>("Label_1b").Enabled());
    EXPECT_FALSE(again.control<Label>("Niveau1").Enabled());
}
