// The screens' benchmarks run where the game runs: in a game folder of their
// own, the current folder while they last, that holds the music style file the
// screens load from it.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>

namespace cad::bench {

class GameFolder {
public:
    // A new temporary folder, made current, holding a copy of `styleFile`.
    explicit GameFolder(const QString& styleFile)
    {
        ready_ = dir_.isValid() && QDir::setCurrent(dir_.path()) &&
                 QFile::copy(styleFile, dir_.filePath(QStringLiteral("rythme.sty")));
        if (!ready_)
            std::fprintf(stderr, "no game folder with the style file %s\n", qPrintable(styleFile));
    }
    bool isValid() const { return ready_; }
    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
    bool ready_ = false;
};

// Deletes the screens' widgets whose deletion was posted, as the event loop
// would between two rounds.
inline void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

} // namespace cad::bench
