// Prints the time from process start to the first screen shown, and the time to
// load and unload a screen of 200 controls.
//   bench_startup [-platform offscreen|xcb] [--rounds N]
#include "../support/BenchSupport.h"
#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/Layout.h"
#include "startup/Form_joueurs.h"
#include "startup/Form_resolution.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <unistd.h>

using namespace cad::forms;

namespace {

// Seconds since the process started, from the kernel's process table.
double secondsSinceProcessStart()
{
    QFile stat("/proc/self/stat"), up("/proc/uptime");
    if (!stat.open(QIODevice::ReadOnly) || !up.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray s = stat.readAll();
    const QList<QByteArray> fields = s.mid(s.lastIndexOf(')') + 2).split(' ');
    // Field 22 of the whole line is the start time; after the name it is index 19.
    const double startTicks = fields.value(19).toDouble();
    const double uptime = up.readAll().split(' ').value(0).toDouble();
    return uptime - startTicks / double(sysconf(_SC_CLK_TCK));
}

class Crowded : public Form {
public:
    Crowded() : Form("Crowded", 12000, 9000)
    {
        static const Kind kinds[] = {Kind::Label, Kind::Image, Kind::Label, Kind::Shape, Kind::Frame,
                                     Kind::Label, Kind::CommandButton, Kind::Label};
        names.reserve(200);
        for (int i = 0; i < 200; ++i)
            names.push_back("Control" + QByteArray::number(i));
        for (int i = 0; i < 200; ++i) {
            const Kind k = i == 199 ? Kind::Timer : kinds[i % 8];
            build(*this, ControlRow{.kind = k, .name = names[i].constData(), .left = (i % 20) * 600,
                                    .top = (i / 20) * 900, .width = 540, .height = 375,
                                    .caption = "Niveau", .flags = (k == Kind::Label ? BorderSingle | Center | Pressable : 0u),
                                    .value = k == Kind::Timer ? 1000 : 0});
        }
    }
    void Form_Load() override { centreOnScreen(); }
    std::vector<QByteArray> names;
};

} // namespace

int main(int argc, char** argv)
{
    const auto mainEntered = std::chrono::steady_clock::now();
    const double atMain = secondsSinceProcessStart();
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const int rounds = cad::bench::roundsArg(argc, argv, 50);
    setEndAction([] {});

    // First screen: the start-up check hands over to the player screen at once
    // on a screen 800 pixels wide or more (the width check is part of the path).
    get<Form_resolution>();
    QWidget* first = isLoaded<Form_joueurs>() ? static_cast<QWidget*>(&get<Form_joueurs>())
                                              : static_cast<QWidget*>(&get<Form_resolution>());
    QElapsedTimer guard;
    guard.start();
    while ((!first->windowHandle() || !first->windowHandle()->isExposed()) && guard.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    const double sinceMain =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - mainEntered).count();
    std::printf("first screen shown (%s, %s): %.1f ms after process start (%.1f ms in main)\n",
                first->windowTitle().toUtf8().constData(), QGuiApplication::platformName().toUtf8().constData(),
                atMain >= 0 ? atMain * 1000 + sinceMain : -1.0, sinceMain);

    // A screen of 200 controls, loaded (built and Form_Load) and unloaded.
    double loadMs = 0, unloadMs = 0;
    for (int r = 0; r < rounds; ++r) {
        auto t0 = std::chrono::steady_clock::now();
        get<Crowded>();
        auto t1 = std::chrono::steady_clock::now();
        get<Crowded>().Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto t2 = std::chrono::steady_clock::now();
        loadMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        unloadMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    std::printf("screen of 200 controls: load %.2f ms, unload %.2f ms (mean of %d)\n", loadMs / rounds,
                unloadMs / rounds, rounds);
    End();
    return 0;
}
