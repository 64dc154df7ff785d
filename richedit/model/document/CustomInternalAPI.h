#pragma once

#include <functional>
#include <memory>

#include "platform/core/String.h"
#include "richedit/model/document/DocumentModelStructureChangedListener.h"
#include "richedit/model/utils/UIUnit.h"

class TdxDocumentModel;
class TdxDocumentModelPositionAnchor;
class TdxUnitConverter;

// The document's facade for its whole content in one format and for the positions that API
// objects hold: the document owns one and tells it of every structural edit, so that the
// anchors registered with it follow the text. The facade itself (importers and exporters by
// format, content caches, API events) is built above the model, which knows only this contract;
// that layer registers how a document makes its facade.
//
// Structure notifications reach the facade after the deferred changes and before the selection,
// never while content is set; paragraph and field notifications not while fields are updated
// after a load.
class TdxCustomInternalAPI : public IdxDocumentModelStructureChangedListener {
 public:
  using TFactory = std::function<std::unique_ptr<TdxCustomInternalAPI>(TdxDocumentModel&)>;

  // What every new document makes its facade with; none (the default) leaves documents without
  // one. Registered once at program start, on the UI thread.
  static void RegisterFactory(TFactory AFactory);
  static const TFactory& Factory();

  // Forgets every registered anchor: a document being replaced keeps no positions.
  virtual void ClearAnchors() = 0;
  virtual String HtmlText() = 0;
  virtual void SetHtmlText(const String& AValue) = 0;
  virtual String Text() = 0;
  virtual void SetText(const String& AValue) = 0;
  virtual String RtfText() = 0;
  virtual void SetRtfText(const String& AValue) = 0;
  virtual bool Modified() = 0;
  virtual void SetModified(bool AValue) = 0;
  // The converter between model units and a unit of the API; owned by the facade.
  virtual TdxUnitConverter* GetConverter(TdxRichEditDocumentUnit AIndex) = 0;
  // While registered, the anchor's position follows the edits of its piece table; the anchor
  // stays the caller's.
  virtual void RegisterAnchor(TdxDocumentModelPositionAnchor* APos) = 0;
  virtual void UnregisterAnchor(TdxDocumentModelPositionAnchor* APos) = 0;
  // Replaces the document with a new empty one.
  virtual void CreateNewDocument() = 0;
};
