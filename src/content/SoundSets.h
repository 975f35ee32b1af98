// The answer sound sets: each names a right and a wrong sound ("prof_vrai",
// "prof_faux"), in the order the sets are drawn.
#pragma once

#include <array>

namespace cad::content {

inline constexpr std::array<const char*, 8> kSoundSets = {"prof",       "espace", "cowboy", "voiture",
                                                          "ordinateur", "cheval", "train",  "coq"};

} // namespace cad::content
