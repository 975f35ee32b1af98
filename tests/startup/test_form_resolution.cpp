// The start-up width check.
#include "FormsTestSupport.h"
#include "GameFolder.h"

#include "design/Design.h"
#include "forms/Controls.h"
#include "shell/Documents.h"
#include "startup/Form_joueurs.h"
#include "startup/Form_resolution.h"

#include <QFontInfo>

using namespace cad::forms;

namespace {

// Records every program the screens ask to start, together with its arguments, in place of
// starting it.
class ResolutionTest : public cad::testing::ScreensTest {
protected:
    std::vector<QStringList> opened;
    std::vector<QString> programs;

    // The player screen works in the current folder (player table, language
    // file): each test gets a game folder of its own.
    cad::testing::GameFolder gameFolder;

    // Swaps in the recording starter after the base setup; it reports success, so the code under
    // test takes its started path.
    void SetUp() override
    {
        ScreensTest::SetUp();
        // A failed assertion in SetUp skips the test body, so no test runs without its own game
        // folder.
        ASSERT_TRUE(gameFolder.isValid());
        cad::shell::setProcessStarter([this](const QString& program, const QStringList& args) {
            programs.push_back(program);
            opened.push_back(args);
            return true;
        });
    }
    void TearDown() override
    {
        // Resets the starter to an empty function before the base teardown, so no later test
        // inherits this fixture's recorder or its captured this.
        cad::shell::setProcessStarter({});
        ScreensTest::TearDown();
    }
};

} // namespace

TEST_F(ResolutionTest, WideEnoughGoesStraightToThePlayerScreen)
{
    // Every width of at least 800 passes, whatever the height: 800 x 500 is included.
    const std::pair<int, int> screens[] = {{800, 600}, {800, 500}, {960, 600}, {1280, 1024}, {1024, 768}};
    for (auto [w, h] : screens) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        cad::shell::setScreenSize(w, h);
        Form_resolution& r = get<Form_resolution>();
        // get() loads the warning and, on a wide enough screen, leaves it unloaded straight away,
        // with the player screen in its place.
        EXPECT_FALSE(isLoaded<Form_resolution>());
        EXPECT_FALSE(r.isVisible()) << "never seen";
        ASSERT_TRUE(isLoaded<Form_joueurs>());
        EXPECT_TRUE(get<Form_joueurs>().isVisible());
        EXPECT_TRUE(opened.empty());
        EXPECT_EQ(ends, 0);
        // Ten seconds is five of the warning's 2000 ms ticks; nothing is opened, so its timer did
        // not outlive it.
        clock->advance(10000);
        EXPECT_TRUE(opened.empty()) << "its timer stopped with it";
        unload<Form_joueurs>();
        flushDeletes();
        ends = 0;
    }
}

TEST_F(ResolutionTest, TooNarrowShowsTheWarningCentred)
{
    // 799 is one pixel below the minimum width, the widest case that still keeps the warning.
    cad::shell::setScreenSize(799, 600);
    Form_resolution& r = get<Form_resolution>();
    EXPECT_TRUE(isLoaded<Form_resolution>());
    EXPECT_TRUE(r.isVisible());
    EXPECT_FALSE(isLoaded<Form_joueurs>());
    EXPECT_EQ(r.Caption(), "Balancino");
    EXPECT_EQ(r.borderStyle(), BorderStyle::FixedDialog);
    // The window icon is the program's picture for this screen.
    const QPixmap art = cad::design::picture("resolution_icone.png");
    ASSERT_FALSE(art.isNull());
    ASSERT_FALSE(r.windowIcon().isNull());
    EXPECT_EQ(r.windowIcon().pixmap(art.size()).toImage().convertToFormat(QImage::Format_ARGB32),
              art.toImage().convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(r.size(), QSize(247, 177));
    // Centred before it is shown, with its drawing area's size.
    EXPECT_EQ(r.pos(), QPoint(276, 211)) << "centred on the 799 x 600 screen";
    // Left and Top are the pixel position times 15: 276 × 15 = 4140 and 211 × 15 = 3165.
    EXPECT_EQ(r.Left(), 4140);
    EXPECT_EQ(r.Top(), 3165);
    EXPECT_EQ(r.Label1->Caption(), "La résolution minimale pour pouvoir jouer avec Balancino doit être de 800 x 600");
    EXPECT_EQ(r.Label2->Caption(), "Veuillez changer la résolution!");
    EXPECT_EQ(r.Command1->Caption(), "Ok!");
    for (Label* l : {r.Label1, r.Label2}) {
        EXPECT_EQ(l->alignment(), Alignment::Center);
        EXPECT_EQ(l->font().pixelSize(), 13);
        EXPECT_EQ(QFontInfo(l->font()).family(), "Liberation Sans");
        EXPECT_EQ(l->widget()->parentWidget(), r.Frame1->widget());
    }
    EXPECT_EQ(r.Frame1->Caption(), "");
    EXPECT_EQ(r.Frame1->geometry(), QRect(8, 0, 233, 169));
    EXPECT_EQ(r.Label1->geometry(), QRect(8, 16, 209, 65));
    EXPECT_EQ(r.Label2->geometry(), QRect(8, 88, 209, 41));
    EXPECT_EQ(r.Command1->geometry(), QRect(80, 128, 97, 25));
    EXPECT_TRUE(r.Command1->isVisibleTo(&r));
    // The hit test at the button's centre returns the button, so it is stacked above Frame1, which
    // covers that point too.
    EXPECT_EQ(r.childAt(r.Command1->geometry().center()), r.Command1) << "the button lies above the frame";
    EXPECT_EQ(r.Timer1->Interval(), 2000);
    EXPECT_TRUE(r.Timer1->running());
}

TEST_F(ResolutionTest, WarningGoesOnByItselfWhenTheScreenGrows)
{
    cad::shell::setScreenSize(640, 480);
    get<Form_resolution>();
    // The first 2000 ms tick finds the screen still 640 wide, so the warning stays.
    clock->advance(2000);
    EXPECT_TRUE(isLoaded<Form_resolution>()) << "still too narrow";
    EXPECT_FALSE(isLoaded<Form_joueurs>());
    cad::shell::setScreenSize(1024, 768);
    // After the tick at 2000 ms the next one is due at 4000 ms: 1999 ms later it has not fired,
    // and one more millisecond fires it.
    clock->advance(1999);
    EXPECT_FALSE(isLoaded<Form_joueurs>()) << "the next check is 2 s after the last";
    clock->advance(1);
    EXPECT_FALSE(isLoaded<Form_resolution>());
    ASSERT_TRUE(isLoaded<Form_joueurs>());
    EXPECT_TRUE(get<Form_joueurs>().isVisible());
    EXPECT_TRUE(opened.empty()) << "the document is not opened";
    EXPECT_EQ(ends, 0);
}

// "Ok!" while the screen is still too narrow opens the advice file and ends the
// program, whether or not an opener starts; once it is wide enough, the game goes on.
TEST_F(ResolutionTest, OkOpensTheAdviceAndEndsOnlyWhileTooNarrow)
{
    // Each case gives the width at the moment Ok is pressed, what the starter returns, and the
    // expected advice request and end count.
    const struct {
        const char* name;
        int widthWhenPressed;
        bool openerStarts;
        bool advice;  // the opener was asked for the advice file
        int ends;
    } cases[] = {
        {"still too narrow", 799, true, true, 1},
        {"no opener starts", 700, false, true, 1},
        {"grown meanwhile", 800, true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        programs.clear();
        ends = 0;
        resetProgramEnded();
        // The starter captures the case by reference, so its return value follows openerStarts of
        // the current row.
        cad::shell::setProcessStarter([&](const QString& program, const QStringList& args) {
            programs.push_back(program);
            opened.push_back(args);
            return c.openerStarts;
        });
        cad::shell::setScreenSize(799, 600);
        Form_resolution& r = get<Form_resolution>();
        // The width changes only after the load, so Ok decides on the width at the moment it is
        // pressed, not at load time.
        cad::shell::setScreenSize(c.widthWhenPressed, 600);
        cad::testing::mouseClick(r.Command1, {10, 10});
        if (c.advice) {
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(programs[0], "xdg-open");
            // The advice file is named without a folder, so the opener gets it relative to the
            // current directory.
            EXPECT_EQ(opened[0], QStringList{"Change_res.txt"});
        } else {
            EXPECT_TRUE(opened.empty());
        }
        EXPECT_FALSE(isLoaded<Form_resolution>());
        // The player screen follows only in the case that does not end the program.
        EXPECT_EQ(isLoaded<Form_joueurs>(), c.ends == 0);
        EXPECT_EQ(ends, c.ends);
        EXPECT_TRUE(errors.empty());
        EXPECT_TRUE(messages.empty());
        unload<Form_joueurs>();
        flushDeletes();
    }
}

TEST_F(ResolutionTest, PlayerScreenHasItsSize)
{
    Form_joueurs& j = get<Form_joueurs>();
    EXPECT_EQ(j.size(), QSize(293, 190));
    EXPECT_EQ(j.borderStyle(), BorderStyle::None);
    EXPECT_TRUE(j.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(j.Caption(), "Cadencello");
    EXPECT_TRUE(errors.empty());
}
