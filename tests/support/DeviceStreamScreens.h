// Screens on the program's own audio device, whose stream SDL's disk driver
// writes to a file in the test's game folder, with the real style file and the
// real clock: tests that play through a screen and then read from the stream
// when each sound started.
#pragma once

#include "DeviceStream.h"
#include "FormsTestSupport.h"
#include "GameFolder.h"

#include "startup/Form_nouveau_joueur.h"
#include "style/Style.h"

#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace cad::testing {

class DeviceStreamScreensTest : public ScreensTest {
protected:
    void SetUp() override
    {
        // Before anything opens the audio device.
        raw = folder.filePath("stream.raw");
        streamDeviceTo(raw);
        ScreensTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(CAD_SOURCE_DIR "/resources/rythme.sty"), folder.filePath("rythme.sty")));
        // The stream is written in real time, and the screens' timers tick in it.
        shell::setClock(nullptr);
    }

    // A player at `tempo` whose instruments are a wood knock and a side stick:
    // sharp attacks, whose onsets the stream shows to the frame.
    void makePlayer(int tempo)
    {
        Form_nouveau_joueur& h = forms::get<Form_nouveau_joueur>();
        h.Command1->setValue(true);
        h.Text_nom->setText("Onsets");
        h.setField("tempo", QString::number(tempo));
        h.setField("instruments", "12");
    }

    // Runs the event loop until `t` reads `untilMs`.
    static void waitUntil(const QElapsedTimer& t, qint64 untilMs)
    {
        while (t.elapsed() < untilMs)
            forms::DoEvents();
    }

    // The exact frames, from its start, of the notes of motif `index` (from 0)
    // of the style file at `tempo`.
    std::vector<int64_t> exactMotifOnsets(size_t index, int tempo)
    {
        const auto style = style::loadStyle(folder.filePath("rythme.sty").toStdString());
        if (!style || index >= style->motifs.size()) {
            ADD_FAILURE() << "no motif " << index << " in the style file";
            return {};
        }
        return exactOnsets(*style, style->motifs[index], tempo);
    }

    // The onsets of what the device wrote.
    std::vector<int64_t> streamedOnsets() const { return streamOnsets(readDeviceStream(raw)); }

    GameFolder folder;
    QString raw;
};

} // namespace cad::testing
