#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Geometry.h"
#include "richedit/api/NativeSubDocument.h"

class TdxOfficeImage;
class TdxOfficeImageReference;
class TdxTextRunBase;

// One picture of a sub-document: an inline picture run, or a floating object whose content is a
// picture. It refers to its run by the one-character range made when it was made.
class TdxNativeDocumentImage {
 public:
  // How long reading or writing Uri waits for a picture that is still arriving before it goes on
  // with the placeholder (10 seconds unless set); the UI thread's queue is drained meanwhile, as
  // the picture is delivered through it.
  static int32_t LoadTimeOut();
  static void SetLoadTimeOut(int32_t AMilliseconds);

  TdxNativeDocumentImage(std::shared_ptr<TdxNativeSubDocument> ADocument, int32_t ARunIndex);

  static bool CanCreateImage(const TdxNativeSubDocument& ADocument, TdxTextRunBase* ARun);
  static std::shared_ptr<TdxNativeDocumentImage> TryCreate(
      const std::shared_ptr<TdxNativeSubDocument>& ADocument, TdxTextRunBase* ARun, int32_t ARunIndex);
  static std::shared_ptr<TdxNativeDocumentImage> CreateUnsafe(
      const std::shared_ptr<TdxNativeSubDocument>& ADocument, int32_t ARunIndex);
  // The picture file's bytes as an office image; none for no bytes or bytes that are no picture.
  static std::unique_ptr<TdxOfficeImage> CreateImage(const std::vector<uint8_t>& AGraphic);

  const TdxDocumentRangePtr& Range() const { return FRange; }
  bool LockAspectRatio() const;
  void SetLockAspectRatio(bool AValue);
  TSizeF OriginalSize() const;
  // 1 is 100 %.
  float ScaleX() const;
  void SetScaleX(float AValue);
  float ScaleY() const;
  void SetScaleY(float AValue);
  TSizeF Size() const;
  // Each side at least one model unit.
  void SetSize(const TSizeF& AValue);
  String Uri() const;
  void SetUri(const String& AValue);

  // Waits at most ATimeOut milliseconds for the picture, draining the UI thread's queue.
  static void WaitForImage(TdxOfficeImageReference& AImage, int32_t ATimeOut);

 private:
  TdxTextRunBase* Run() const;
  TdxOfficeImageReference* LoadedImage() const;

  std::shared_ptr<TdxNativeSubDocument> FDocument;
  TdxDocumentRangePtr FRange;
};

using TdxNativeDocumentImagePtr = std::shared_ptr<TdxNativeDocumentImage>;

// The pictures of a sub-document, or of a range of it. The runs that are pictures are found once
// and kept until the document changes, so that a walk by index costs one look-up per item.
class TdxNativeDocumentImageCollection {
 public:
  TdxNativeDocumentImageCollection(TdxNativeSubDocument* ADocument, TdxDocumentRangePtr ARange = nullptr);
  TdxNativeDocumentImageCollection(const TdxNativeDocumentImageCollection&) = delete;
  TdxNativeDocumentImageCollection& operator=(const TdxNativeDocumentImageCollection&) = delete;

  int32_t Count() const;
  // None past the end.
  TdxNativeDocumentImagePtr GetItem(int32_t AIndex) const;
  TdxNativeDocumentImagePtr Append(const std::vector<uint8_t>& AGraphic);
  // None for no graphic, or bytes that are no picture; nothing changes then.
  TdxNativeDocumentImagePtr Insert(const IdxRichEditDocumentPosition& APos,
                                   const std::vector<uint8_t>& AGraphic);
  std::shared_ptr<TdxNativeDocumentImageCollection> Get(const IdxRichEditDocumentRange& ARange) const;

  // Forgets the runs found; the next read finds them again.
  void Invalidate() { FRunIndicesValid = false; }

 private:
  const std::vector<int32_t>& RunIndices() const;

  TdxNativeSubDocument* FDocument;                   // not owned: the sub-document outlives what it hands out
  std::shared_ptr<TdxNativeSubDocument> FKeepAlive;  // for collections restricted to a range
  TdxDocumentRangePtr FRange;
  mutable std::vector<int32_t> FRunIndices;
  mutable bool FRunIndicesValid = false;
  // What the runs were found for: the sub-document's content version and the run count.
  mutable uint64_t FContentVersion = 0;
  mutable int32_t FRunCount = -1;
};
