// Brings the menu's level buttons up to the current player's three progress
// values (the record holder's Label_binaire1, Label_binaire2, Label_ternaire).
// It only ever enables: a later call with lower values takes nothing back.
#pragma once

void RefreshLevelMenu();
