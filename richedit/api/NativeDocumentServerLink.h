#pragma once

// The API document of a document server's main text: made once per server, in the server's
// measurement unit, with the server's list templates and, for an editing control, the control for
// the clipboard commands; the server finalizes it before it goes, so that API objects a program
// still holds refuse use with "Error: this document is no longer valid".

#include <memory>

class TdxInnerRichEditDocumentServer;
class TdxNativeDocument;

// None for a server without a document.
std::shared_ptr<TdxNativeDocument> NativeDocumentOf(TdxInnerRichEditDocumentServer& AServer);
