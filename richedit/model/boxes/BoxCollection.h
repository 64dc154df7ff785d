#pragma once

#include <cstdint>

#include "platform/core/OwningPtrList.h"
#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/BoxComparable.h"
#include "richedit/model/boxes/ReferencedObjectList.h"
#include "richedit/model/boxes/UnderlineBox.h"

class TdxBoxHitTestCustomCalculator;

// A counted list whose items are boxes of a row or a paragraph.
class TdxBoxList : public TdxBoxListBase {
 public:
  using TdxBoxListBase::TdxBoxListBase;
  TdxBox* GetItem(int32_t AIndex) const { return static_cast<TdxBox*>(TdxBoxListBase::GetItem(AIndex)); }
  TdxBox* operator[](int32_t AIndex) const { return GetItem(AIndex); }
};

// A box list ordered by position, searched by binary search, exported and moved as a whole.
class TdxCustomBoxCollection : public TdxBoxList {
 public:
  // The index of the box holding the position, or where such a box would be inserted.
  int32_t BinarySearchBoxIndex(const TdxFormatterPosition& APos) const;
  int32_t BinarySearchBoxIndex(TdxCustomPieceTable* APieceTable, int32_t ALogPosition) const;
  void ExportTo(IdxSimpleDocumentLayoutExporter& AExporter) const;
  void MoveVertically(int32_t ADeltaY) const;

  virtual void RegisterSuccessfulItemHitTest(TdxBoxHitTestCustomCalculator& ACalculator,
                                             TdxBoxBase* AItem) = 0;
  virtual void RegisterFailedItemHitTest(TdxBoxHitTestCustomCalculator& ACalculator) = 0;
};

template <typename T>
class TdxBoxCollectionBase : public TdxCustomBoxCollection {
 public:
  T* GetItem(int32_t AIndex) const { return static_cast<T*>(TdxBoxListBase::GetItem(AIndex)); }
  T* operator[](int32_t AIndex) const { return GetItem(AIndex); }
  T* Items(int32_t AIndex) const { return static_cast<T*>(TdxBoxListBase::Items(AIndex)); }
  T* First() const { return Empty() ? nullptr : Items(0); }
  T* Last() const { return Empty() ? nullptr : Items(Count() - 1); }
  int32_t Add(T* AItem) { return TdxBoxListBase::Add(AItem); }
  void Insert(int32_t AIndex, T* AItem) { TdxBoxListBase::Insert(AIndex, AItem); }
};

// The boxes of a row or a paragraph.
class TdxBoxCollection : public TdxBoxCollectionBase<TdxBox> {
 public:
  void RegisterSuccessfulItemHitTest(TdxBoxHitTestCustomCalculator& ACalculator, TdxBoxBase* AItem) override;
  void RegisterFailedItemHitTest(TdxBoxHitTestCustomCalculator& ACalculator) override;
};

// The character boxes of a detail row.
class TdxCharacterBoxCollection : public TdxBoxCollectionBase<TdxCharacterBox> {
 public:
  void RegisterSuccessfulItemHitTest(TdxBoxHitTestCustomCalculator& ACalculator, TdxBoxBase* AItem) override;
  void RegisterFailedItemHitTest(TdxBoxHitTestCustomCalculator& ACalculator) override;
};

class TdxUnderlineBoxCollectionBase : public TdxReferencedObjectList<TdxUnderlineBox> {
 public:
  void MoveVertically(int32_t ADeltaY) const {
    for (TdxUnderlineBox* box : *this)
      if (box) box->MoveVertically(ADeltaY);
  }
};

class TdxUnderlineBoxCollection : public TdxUnderlineBoxCollectionBase {};

class TdxErrorBoxCollection : public TdxUnderlineBoxCollectionBase {
 public:
  TdxErrorBox* GetItem(int32_t AIndex) const {
    return static_cast<TdxErrorBox*>(TdxUnderlineBoxCollectionBase::GetItem(AIndex));
  }
  int32_t Add(TdxErrorBox* AItem) { return TdxUnderlineBoxCollectionBase::Add(AItem); }
};

using TdxSpecialTextBoxCollection = TdxReferencedObjectList<TdxSpecialTextBox>;
using TdxHiddenTextUnderlineBoxCollection = platform::OwningPtrList<TdxHiddenTextUnderlineBox>;
using TdxVisitableDocumentIntervalBoxCollection = platform::OwningPtrList<TdxVisitableDocumentIntervalBox>;

// The boxes made for one paragraph, kept with it between formatting passes; a start run index
// of -1 marks them as needing to be measured again.
class TdxSimpleParagraphBoxCollection {
 public:
  TdxSimpleParagraphBoxCollection() = default;
  virtual ~TdxSimpleParagraphBoxCollection() { SetNumberingListBox(nullptr); }
  TdxSimpleParagraphBoxCollection(const TdxSimpleParagraphBoxCollection&) = delete;
  TdxSimpleParagraphBoxCollection& operator=(const TdxSimpleParagraphBoxCollection&) = delete;

  TdxBoxCollection& InnerCollection() { return FBoxCollection; }
  const TdxBoxCollection& InnerCollection() const { return FBoxCollection; }
  int32_t ParagraphStartRunIndex() const { return FParagraphStartRunIndex; }
  // Valid boxes follow the paragraph when it moves: their run indexes shift with it.
  void SetParagraphStartRunIndex(int32_t AValue);

  virtual bool IsValid() const { return FParagraphStartRunIndex >= 0; }
  virtual void Add(TdxBox* ABox) { FBoxCollection.Add(ABox); }
  virtual void Clear() {
    FBoxCollection.Clear();
    SetNumberingListBox(nullptr);
    FParagraphStartRunIndex = -1;
  }
  // The list number or bullet of a paragraph in a list, placed at the start of its first row;
  // held by a counted reference, nil when none.
  TdxBox* NumberingListBox() const { return FNumberingListBox.Get(); }
  void SetNumberingListBox(TdxBox* AValue);
  virtual bool ContainsFloatingObjectAnchorBox() const { return false; }
  virtual void InvalidateBoxes() { FParagraphStartRunIndex = -1; }
  virtual void OffsetRunIndices(int32_t ADelta);

  int32_t Count() const { return FBoxCollection.Count(); }
  TdxBox* GetItem(int32_t AIndex) const { return FBoxCollection.GetItem(AIndex); }
  // The box made for exactly this span, or nil.
  TdxBox* GetBox(const TdxBoxInfo& ABoxInfo) const;

 private:
  TdxBoxCollection FBoxCollection;
  TdxRefPtr<TdxBox> FNumberingListBox;
  int32_t FParagraphStartRunIndex = -1;
};
