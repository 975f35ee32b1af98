// A player picked, the menu loaded and shown, and the listening screen's music
// rendered into memory from a fixture style whose motifs tell themselves apart
// by their velocity (motif i: 1 + i % 127) and whose band i plays program i.
#pragma once

#include "HostScreen.h"
#include "MenuTestSupport.h"

#include "audio/Device.h"
#include "listen/Form_ecouter.h"
#include "music/Engine.h"
#include "music/Performance.h"

#include <mutex>

namespace cad::testing {

class ListenTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        writeStyle(path("rythme.sty"));
        std::string error;
        synth = music::Engine::create({}, &error);
        ASSERT_TRUE(synth) << error;
        device.mixer().addSource(synth);
        Form_ecouter::setSynth(synth);
    }
    void TearDown() override
    {
        MenuTest::TearDown();
        flushDeletes();
        Form_ecouter::setSynth({});
        device.mixer().removeSource(synth.get());
    }

    // The player "Zoé" (and others before her) with some fields of her record
    // set and saved, picked, and the menu loaded and shown.
    Form_choix_rythme& menuOf(const std::map<std::string, QString>& fields = {},
                              const QStringList& others = {})
    {
        start();
        for (const QString& other : others)
            create(other);
        Form_joueurs& j = create("Zoé");
        j.DBCombo1->setListIndex(indexOf(j, "Zoé"));
        for (const auto& [field, value] : fields)
            holder().setField(field, value);
        holder().Command_UpdateRecord->setValue(true);
        Form_choix_rythme& menu = forms::get<Form_choix_rythme>();
        menu.Show();
        return menu;
    }

    // The listening button of the menu, clicked.
    Form_ecouter& open(Form_choix_rythme& menu)
    {
        mouseClick(menu.Image_ecoute->widget());
        Form_ecouter& f = forms::get<Form_ecouter>();
        if (f.music().performance())
            f.music().performance()->setDispatchHook([this](const music::Dispatch& d) {
                std::lock_guard lock(logMutex);
                if (d.noteOn && d.part == style::Part::Rhythm)
                    started.push_back(d.velocity);
            });
        render(20);
        return f;
    }

    std::vector<float> render(int ms) { return device.render(audio::kSampleRate * ms / 1000, 512); }

    // Velocities of the rhythm notes started over the next `ms` milliseconds.
    std::vector<int> notesOver(int ms)
    {
        {
            std::lock_guard lock(logMutex);
            started.clear();
        }
        render(ms);
        std::lock_guard lock(logMutex);
        return started;
    }

    // The tempo in force on the screen's performance.
    double tempo(Form_ecouter& f)
    {
        render(10);
        return f.music().performance()->tempo();
    }

    // The record of a player as stored in the player table.
    Row rowOf(const std::string& name) const
    {
        for (const Row& r : rows())
            if (r.at("Nom") == name)
                return r;
        return {};
    }

    audio::MemoryDevice device;
    std::shared_ptr<music::Engine> synth;
    std::mutex logMutex;
    std::vector<int> started;
};

} // namespace cad::testing
