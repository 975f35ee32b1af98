// Where the shipped content lives in the source tree.
#pragma once

#include <QString>
#include <QStringList>
#include <ostream>

// Readable names for parameterised tests.
inline void PrintTo(const QString& s, std::ostream* os) { *os << s.toStdString(); }

namespace cad::arttest {

inline QString sourcePath(const QString& relative)
{
    return QStringLiteral(CAD_SOURCE_DIR "/") + relative;
}

// The eight theme words, in the order the theme picker lists them.
inline const QStringList& themeWords()
{
    static const QStringList words{"espace", "jaune", "cowboy", "voiture", "ordinateur", "cheval", "train", "coq"};
    return words;
}

// The eight sound sets of the answer sounds.
inline const QStringList& soundSets()
{
    static const QStringList sets{"prof", "espace", "cowboy", "voiture", "ordinateur", "cheval", "train", "coq"};
    return sets;
}

} // namespace cad::arttest
