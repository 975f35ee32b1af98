// A stand-in for the games screen's options panel Picture_option: the panel as
// large as the screen, hidden, with the controls the screen's load and its games
// read and write by name. The options panel component takes its place.
#pragma once

namespace cad::forms { class Form; }

namespace cad::games {

void buildOptionPanelStandIn(forms::Form& form);

} // namespace cad::games
