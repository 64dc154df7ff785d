#pragma once

// Enters the editing commands into the control: their classes into the command table every inner
// control copies, their shortcuts into the keyboard tables, and the commands the control makes
// by role. Call before the first control is made; calling again
// does nothing until the registry is cleared.
void RegisterRichEditCommands();
