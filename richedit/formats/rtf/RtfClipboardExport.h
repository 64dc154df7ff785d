#pragma once

// Lets copy offer documents as RTF through this library's writer; the programs call it at
// start-up, next to the other format registrations.
void RegisterRtfClipboardExporter();

// Lets the RTF paste of the model read "Rich Text Format" through this library's reader.
void RegisterRtfPasteImporter();
