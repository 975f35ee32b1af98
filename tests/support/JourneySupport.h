// A game folder of its own for each journey: the test runs in a temporary
// folder (the program's current folder), with a low password cost, the
// message box answered and recorded, and the lock keys observed.
#pragma once

#include "FormsTestSupport.h"
#include "GameFolder.h"

#include "exercise/Form_rythme.h"
#include "forms/Controls.h"
#include "games/Form_jeux.h"
#include "menu/Form_choix_rythme.h"
#include "startup/Form_accueil.h"
#include "startup/Form_joueurs.h"
#include "startup/Form_nouveau_joueur.h"
#include "startup/Form_password.h"
#include "startup/PasswordHash.h"
#include "startup/ProgramFile.h"
#include "startup/Form_traduction.h"

#include <QDir>
#include <QFile>
#include <map>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace cad::testing {

// Lock keys that start in a given state and record what is asked of them.
struct LockLog {
    shell::LockState state;
    int reads = 0;
    std::vector<shell::LockActions> applied;
};

class FakeLocks final : public shell::KeyboardLockBackend {
public:
    explicit FakeLocks(LockLog& log) : log_(log) {}
    std::optional<shell::LockState> read() override
    {
        ++log_.reads;
        return log_.state;
    }
    void apply(const shell::LockActions& a) override { log_.applied.push_back(a); }

private:
    LockLog& log_;
};

using Row = std::map<std::string, std::string>;

class JourneyTest : public ScreensTest {
protected:
    GameFolder folder;
    std::vector<QString> boxes;  // texts of the message boxes shown, in order
    std::vector<QString> boxButtons;
    LockLog locks;

    void SetUp() override
    {
        ScreensTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        // The game folder holds the style the music screens load.
        ASSERT_TRUE(QFile::copy(QStringLiteral(CAD_SOURCE_DIR "/resources/rythme.sty"), path("rythme.sty")));
        startup::setPasswordIterations(1000);
        forms::setModalObserver([this](forms::Form& shown) {
            if (auto* box = dynamic_cast<Form_password*>(&shown)) {
                boxes.push_back(box->Label_password->Caption());
                boxButtons.push_back(box->Label_quitter->Caption());
                box->Label_quitter_Click();
            }
        });
        Form_accueil::setLockBackendFactory([this] { return std::make_unique<FakeLocks>(locks); });
    }

    void TearDown() override
    {
        ScreensTest::TearDown();
        startup::setPasswordIterations(startup::kDefaultPasswordIterations);
        Form_accueil::setLockBackendFactory({});
        startup::setProgramFile({});
    }

    // A file of the game folder: the current folder, the test's own unless a
    // second start of the program moved into the first one's.
    QString path(const QString& name) const { return QDir::current().filePath(name); }

    QByteArray bytes(const QString& name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void write(const QString& name, const QByteArray& content) const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }

    // Every row of the player table, read straight from the file.
    std::vector<Row> rows() const
    {
        std::vector<Row> out;
        sqlite3* db = nullptr;
        const std::string file = path("JOUEURS.MDB").toStdString();
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return out;
        }
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT * FROM Cadencello ORDER BY rowid", -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                Row r;
                for (int i = 0; i < sqlite3_column_count(st); ++i) {
                    auto* t = sqlite3_column_text(st, i);
                    r[sqlite3_column_name(st, i)] = t ? reinterpret_cast<const char*>(t) : "";
                }
                out.push_back(r);
            }
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        return out;
    }

    void sql(const std::string& statement) const
    {
        sqlite3* db = nullptr;
        const std::string file = path("JOUEURS.MDB").toStdString();
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        char* err = nullptr;
        EXPECT_EQ(sqlite3_exec(db, statement.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
        sqlite3_free(err);
        sqlite3_close(db);
    }

    // The player screen as the start-up check shows it.
    Form_joueurs& start()
    {
        Form_joueurs& j = forms::get<Form_joueurs>();
        j.Show();
        return j;
    }

    static Form_nouveau_joueur& holder() { return forms::get<Form_nouveau_joueur>(); }

    // "Nouveau joueur", a name, optionally a password, "Valider"; returns the
    // player screen that comes back.
    Form_joueurs& create(const QString& name, std::optional<QString> password = std::nullopt)
    {
        mouseClick(forms::get<Form_joueurs>().Command_nouveau);
        Form_nouveau_joueur& h = holder();
        h.Text_nom->setText(name);
        if (password) {
            h.Option1->setValue(true);
            h.Text_password->setText(*password);
        } else {
            h.Option2->setValue(true);
        }
        mouseClick(h.Command_save);
        flushDeletes();
        return forms::get<Form_joueurs>();
    }

    // The player's choice and "Suivant", with the mouse: the menu.
    Form_choix_rythme& enter(const QString& name)
    {
        Form_joueurs& j = forms::get<Form_joueurs>();
        const int i = indexOf(j, name);
        EXPECT_GE(i, 0);
        j.DBCombo1->setListIndex(i);
        mouseClick(j.Label_jouer);
        EXPECT_TRUE(forms::isLoaded<Form_choix_rythme>());
        return forms::get<Form_choix_rythme>();
    }

    int indexOf(Form_joueurs& j, const QString& name, int nth = 0) const
    {
        for (int i = 0; i < j.DBCombo1->ListCount(); ++i)
            if (j.DBCombo1->List(i) == name && nth-- == 0)
                return i;
        return -1;
    }

    // Picks a name in the list as a player does (the list opened with a click,
    // the row chosen with the keys), types a password and presses "Suivant".
    void login(Form_joueurs& j, int index, const QString& typed)
    {
        keyToItem(j.DBCombo1, index);
        ASSERT_EQ(j.DBCombo1->ListIndex(), index) << "the pick reached the list";
        j.Text_password_test->setText(typed);
        mouseClick(j.Label_jouer);
    }
};

} // namespace cad::testing
