#pragma once

// The process-wide objects of the formats framework, built once before the first document is
// opened and freed at shutdown in the reverse order. Start-up builds, in this order: the picture
// file-dialog filters, the open dialogs' "All Files" entry, then the "Text Files" filter with the
// plain-text format registrations, and then how every new document makes its facade
// (TdxInternalAPI).
// The shading table of the readers is a constant and needs no building. The RTF, DOC, DOCX and
// HTML formats register themselves after these when their start-up runs. A second start-up, or
// a shutdown without one, changes nothing.
void InitializeDocumentFormats();
void FinalizeDocumentFormats();
