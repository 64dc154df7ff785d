#pragma once

// Enters the view, zoom and page-colour commands, the section layout commands, the header and
// footer commands and the floating-object commands into the control's tables.
void RegisterViewAndLayoutCommands();
