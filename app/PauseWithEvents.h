#pragma once

// Waits ms milliseconds with the window messages running, so that a window
// stays alive (and a cancel button answers) during a pause the amplifier
// needs between commands.
void PauseWithEvents(int ms);
