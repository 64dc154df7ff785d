#pragma once

class QCoreApplication;

// The toolkit's own Russian texts (the file, colour, font, print and message dialogs and their
// standard buttons), from the translations the system installs beside the toolkit; loaded before
// the first window so that every dialog of the toolkit speaks the program's language. True when
// a catalogue was found (without one the toolkit stays English).
bool dxInstallToolkitTranslations(QCoreApplication& AApplication);
