// Renders the start-up warning and the message box to PNG files, the way a
// player sees them (the warning on a screen too narrow for the game).
//   cad_screenshots <output folder>
#include "forms/Form.h"
#include "forms/Runtime.h"
#include "shell/Screen.h"
#include "startup/Form_password.h"
#include "startup/Form_resolution.h"
#include "startup/Texts.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <cstdio>

using namespace cad::forms;

namespace {

// The screen's drawing area, with a title bar drawn above it for titled dialogs.
QImage shoot(Form& f)
{
    QCoreApplication::processEvents();
    const QImage body = f.grab().toImage();
    if (f.borderStyle() != BorderStyle::FixedDialog)
        return body;
    const int bar = 24, edge = 3;
    QImage img(body.width() + 2 * edge, body.height() + bar + edge, QImage::Format_RGB32);
    img.fill(QColor(0xB4, 0xB4, 0xB4));
    QPainter p(&img);
    p.fillRect(QRect(edge, edge, body.width(), bar - edge), QColor(0x0A, 0x24, 0x6A));
    f.windowIcon().paint(&p, QRect(edge + 3, edge + 2, 16, 16));
    p.setPen(Qt::white);
    QFont font("Liberation Sans");
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(edge + 24, edge, body.width() - 48, bar - edge), Qt::AlignVCenter, f.Caption());
    p.drawText(QRect(edge + body.width() - 20, edge, 16, bar - edge), Qt::AlignCenter, "x");
    p.drawImage(edge, bar, body);
    return img;
}

bool save(const QImage& img, const QString& path)
{
    const bool ok = img.save(path);
    std::printf("%s %s (%dx%d)\n", ok ? "wrote" : "FAILED", qPrintable(path), img.width(), img.height());
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Cadencello");
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[argc - 1]) : QStringLiteral("screenshots");
    QDir().mkpath(out);
    setEndAction([] {});
    bool ok = true;

    cad::shell::setScreenSize(640, 480);
    Form_resolution& warning = get<Form_resolution>();
    ok &= save(shoot(warning), out + "/Form_resolution.png");
    warning.Timer1->setEnabled(false);
    End();

    cad::shell::setScreenSize(1024, 768);
    Form_password::setMessage(cad::startup::text("passe_incorret"));
    get<Form_password>().Show();
    ok &= save(shoot(get<Form_password>()), out + "/Form_password.png");
    get<Form_password>().Unload();

    Form_password::setMessage(cad::startup::text("choisir_utilisateur"));
    get<Form_password>().Show();
    ok &= save(shoot(get<Form_password>()), out + "/Form_password_long.png");
    End();
    return ok ? 0 : 1;
}
