// A stand-in for the games screen's options panel Picture_option: the panel as
// large as the screen, hidden, with the controls the screen's load and its games
// read and write by name. The options panel component takes its place.
#pragma once

namespace cad::forms { class Form; }

namespace cad::games {

void buildOptionPanelStandIn(forms::Form& form);

// The panel's layout for one or two players: player 2's switches, controller
// list, frame and test swatch shown only for two; player 1's switches and the
// previews moved into the room player 2's leave free; player 1's controller
// list over the place of player 2's; the duration inputs hidden for one
// player, shown and enabled for two.
void layOutOptionPanel(forms::Form& form, bool twoPlayers);

} // namespace cad::games
