// A game folder of a test's own: a new temporary folder that is the current
// folder for as long as the object lives. The game opens its files (player
// table, language file) in the current folder, so each test gets fresh ones and
// the previous current folder comes back, before the folder is removed.
#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

namespace cad::testing {

class GameFolder {
public:
    GameFolder() : previous_(QDir::currentPath())
    {
        entered_ = dir_.isValid() && QDir::setCurrent(dir_.path());
    }
    ~GameFolder()
    {
        if (entered_)
            QDir::setCurrent(previous_);
    }
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

    // True when the folder was made and became the current one.
    bool isValid() const { return entered_; }
    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
    QString previous_;
    bool entered_ = false;
};

} // namespace cad::testing
