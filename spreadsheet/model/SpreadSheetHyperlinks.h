#pragma once

#include <cstdint>
#include <list>
#include <memory>

#include "platform/core/Set.h"
#include "platform/core/String.h"
#include "spreadsheet/model/Rect.h"
#include "spreadsheet/model/SpreadSheetHistory.h"

class TcxReader;
class TcxWriter;
class TdxSpreadSheetContainer;
class TdxSpreadSheetContainers;
class TdxSpreadSheetCustomView;
class TdxSpreadSheetDefinedName;
class TdxSpreadSheetHyperlinks;
class TdxSpreadSheetTableView;

enum class TdxSpreadSheetHyperlinkValueType : uint8_t { hvtFileOrWebPage, hvtReference, hvtEMail };
enum class TdxSpreadSheetHyperlinkAssignedValue : uint8_t {
  havDisplayText,
  havScreenTip,
  havValue,
  havExecuted
};
using TdxSpreadSheetHyperlinkAssignedValues = platform::Set<TdxSpreadSheetHyperlinkAssignedValue, 8>;

// What a hyperlink points to, for the decision whether it may be followed.
enum class TdxSpreadSheetHyperlinkTargetKind : uint8_t { htkPlace, htkWeb, htkEMail, htkOther };

// What following a hyperlink needs of the desktop; the user interface implements it. The model
// decides what may be opened: web (http, https) and e-mail addresses go to the desktop's
// handler at once, places inside the workbook are shown without the desktop, and any other
// target (a file, a share, an unknown scheme) only after the user confirmed it.
class IdxSpreadSheetHyperlinkHandler {
 public:
  virtual ~IdxSpreadSheetHyperlinkHandler() = default;
  // Hands an address to the desktop's handler; false when it could not be opened.
  virtual bool OpenAddress(const String& AAddress) = 0;
  // Shows the target and asks whether to open it.
  virtual bool ConfirmOpen(const String& ATarget) = 0;
};

// The data of a file or web hyperlink; the other kinds derive from it.
class TdxSpreadSheetHyperlinkData {
 public:
  virtual ~TdxSpreadSheetHyperlinkData() = default;
  virtual TdxSpreadSheetHyperlinkValueType ValueType() const {
    return TdxSpreadSheetHyperlinkValueType::hvtFileOrWebPage;
  }
  virtual std::unique_ptr<TdxSpreadSheetHyperlinkData> Clone() const;
  virtual void Assign(const TdxSpreadSheetHyperlinkData& ASource);
  virtual String GetDisplayText(TdxSpreadSheetTableView* AView);
  virtual String GetValue(TdxSpreadSheetTableView* AView);
  virtual void SetValue(TdxSpreadSheetTableView* /*AView*/, const String& AValue) { Value = AValue; }
  virtual void SaveToStream(TcxWriter& AWriter) const;
  virtual void LoadFromStream(TdxSpreadSheetTableView* AView, TcxReader& AReader);

  TdxSpreadSheetHyperlinkAssignedValues AssignedValues;
  String DisplayText;
  String ScreenTip;
  String Value;
};

// A place in the workbook: a cell area of a sheet, or a defined name.
class TdxSpreadSheetHyperlinkDocumentReference : public TdxSpreadSheetHyperlinkData {
 public:
  TdxSpreadSheetHyperlinkValueType ValueType() const override {
    return TdxSpreadSheetHyperlinkValueType::hvtReference;
  }
  std::unique_ptr<TdxSpreadSheetHyperlinkData> Clone() const override;
  void Assign(const TdxSpreadSheetHyperlinkData& ASource) override;
  String GetDisplayText(TdxSpreadSheetTableView* AView) override;
  String GetValue(TdxSpreadSheetTableView* AView) override;
  void SetValue(TdxSpreadSheetTableView* AView, const String& AValue) override;
  void SaveToStream(TcxWriter& AWriter) const override;
  void LoadFromStream(TdxSpreadSheetTableView* AView, TcxReader& AReader) override;
  // A sheet or name that no longer exists is forgotten.
  void Validate(TdxSpreadSheetTableView* AView);
  bool IsValid() const;

  TRect Area = cxInvalidRect;
  TdxSpreadSheetDefinedName* Name = nullptr;  // not owned
  TdxSpreadSheetCustomView* Sheet = nullptr;  // not owned
};

// An e-mail address with an optional subject.
class TdxSpreadSheetHyperlinkEMailReference : public TdxSpreadSheetHyperlinkData {
 public:
  TdxSpreadSheetHyperlinkValueType ValueType() const override {
    return TdxSpreadSheetHyperlinkValueType::hvtEMail;
  }
  std::unique_ptr<TdxSpreadSheetHyperlinkData> Clone() const override;
  void Assign(const TdxSpreadSheetHyperlinkData& ASource) override;
  // "mailto:", the address and, with a subject, "?subject=" and the subject percent-encoded, so
  // that a subject cannot add fields (cc, body) to the message.
  String GetValue(TdxSpreadSheetTableView* AView) override;
  void SetValue(TdxSpreadSheetTableView* AView, const String& AValue) override;
  void SaveToStream(TcxWriter& AWriter) const override;
  void LoadFromStream(TdxSpreadSheetTableView* AView, TcxReader& AReader) override;

  String Subject;
};

// A hyperlink over a cell area of a worksheet, or the hyperlink of a floating object. An object's
// hyperlink is held by the object, not by the sheet's list: it has no cells (its area is the
// invalid one), and cell hyperlinks, which the undo history finds by their position in the list,
// keep their positions when objects come and go with their hyperlinks.
class TdxSpreadSheetHyperlink {
 public:
  explicit TdxSpreadSheetHyperlink(TdxSpreadSheetHyperlinks* AOwner);
  ~TdxSpreadSheetHyperlink();

  // The list of the sheet the hyperlink belongs to (for an object's hyperlink, the object's sheet).
  TdxSpreadSheetHyperlinks* Owner() const { return FOwner; }
  TdxSpreadSheetTableView* View() const;
  // The floating object whose hyperlink this is; none for a cell hyperlink.
  TdxSpreadSheetContainer* GetContainer() const { return FContainer; }
  // Position in the sheet's list; -1 for one that is not an item (an object's hyperlink).
  int32_t Index() const;
  // Left and Top raised to at least 0.
  TRect Area() const;
  // An object's hyperlink has no area: both leave it as it is.
  void SetArea(const TRect& AArea);
  // A new area without touching the cells, recorded for undo (cells inserted, deleted, moved).
  void ChangeArea(const TRect& AArea);
  bool Contains(int32_t ARow, int32_t AColumn) const { return dxSpreadSheetContains(FArea, ARow, AColumn); }

  TdxSpreadSheetHyperlinkValueType ValueType() const { return FData->ValueType(); }
  TdxSpreadSheetHyperlinkData& Data() const { return *FData; }
  const TdxSpreadSheetHyperlinkAssignedValues& AssignedValues() const { return FData->AssignedValues; }
  String Value() const;
  // The kind follows the text: "mailto:" anywhere (any letter case) is an e-mail address, a
  // leading "=" a place in the workbook, anything else a file or web address.
  void SetValue(const String& AValue);
  String DisplayText() const;
  void SetDisplayText(const String& AValue);
  String ScreenTip() const;
  void SetScreenTip(const String& AValue);
  TdxSpreadSheetHyperlinkTargetKind TargetKind() const;

  // Follows the hyperlink (see IdxSpreadSheetHyperlinkHandler). Raises
  // EdxSpreadSheetHyperlinkExecuteError when the desktop could not open the address.
  void Execute(IdxSpreadSheetHyperlinkHandler& AHandler);

  void SaveToStream(TcxWriter& AWriter) const;
  // An object's hyperlink reads the area of the record and keeps none.
  void LoadFromStream(TcxReader& AReader);

 private:
  friend class TdxSpreadSheetHyperlinks;
  friend class TdxSpreadSheetHistoryChangeHyperlinkCommand;
  friend class TdxSpreadSheetContainer;
  void ReplaceData(TdxSpreadSheetHyperlinkValueType AType);
  // Area (not for an object's hyperlink), kind and values of another hyperlink, shown in the
  // cells; records nothing.
  void AssignRaw(const TdxSpreadSheetHyperlink& ASource);
  void ApplyToCells();
  void RestoreCellsFont();
  enum class TChange : uint8_t { Added, Changed, Deleted };
  void RecordChange(TChange AChange);
  // The list's change, and for an object's hyperlink the object's content change.
  void Changed();

  TdxSpreadSheetHyperlinks* FOwner;               // not owned
  TdxSpreadSheetContainer* FContainer = nullptr;  // not owned; the object owns its hyperlink
  std::unique_ptr<TdxSpreadSheetHyperlinkData> FData;
  TRect FArea{0, 0, 0, 0};
  std::list<std::unique_ptr<TdxSpreadSheetHyperlink>>::iterator FPosition;  // while FListed
  // An item of the list. One that is not (an object's, or one an edit dialog fills) records no
  // undo step of its own and leaves the cells alone.
  bool FListed = false;
};

// The hyperlinks of a worksheet in the order they were added.
class TdxSpreadSheetHyperlinks {
 public:
  explicit TdxSpreadSheetHyperlinks(TdxSpreadSheetTableView* AView) : FView(AView) {}
  ~TdxSpreadSheetHyperlinks();

  TdxSpreadSheetTableView* View() const { return FView; }
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TdxSpreadSheetHyperlink* First() const { return FItems.empty() ? nullptr : FItems.front().get(); }
  TdxSpreadSheetHyperlink* Last() const { return FItems.empty() ? nullptr : FItems.back().get(); }
  // By position: walks the list from its start, so loops over every hyperlink use the
  // iteration below or Next instead.
  TdxSpreadSheetHyperlink* Items(int32_t AIndex) const;

  // Walks the hyperlinks in list order; each step is constant time.
  class TIterator {
   public:
    using Base = std::list<std::unique_ptr<TdxSpreadSheetHyperlink>>::const_iterator;
    explicit TIterator(Base APosition) : FPosition(APosition) {}
    TdxSpreadSheetHyperlink* operator*() const { return FPosition->get(); }
    TIterator& operator++() {
      ++FPosition;
      return *this;
    }
    bool operator==(const TIterator& AOther) const = default;

   private:
    Base FPosition;
  };
  TIterator begin() const { return TIterator(FItems.begin()); }
  TIterator end() const { return TIterator(FItems.end()); }
  // The hyperlink after (before) AItem in list order; none at the end.
  TdxSpreadSheetHyperlink* Next(const TdxSpreadSheetHyperlink* AItem) const;
  TdxSpreadSheetHyperlink* Prev(const TdxSpreadSheetHyperlink* AItem) const;

  TdxSpreadSheetHyperlink* Add(const TRect& AArea);
  // An A1 area; an invalid text raises "The "%s" cells reference is invalid".
  TdxSpreadSheetHyperlink* Add(const String& AArea);
  TdxSpreadSheetHyperlink* Add(int32_t ARow, int32_t AColumn) {
    return Add(TRect{AColumn, ARow, AColumn, ARow});
  }
  // The edit dialog's save: ATarget (or, when it is none, a new hyperlink: AFocusedObject's own
  // when an object is focused, else a new item of the list) takes the area, kind and values of
  // ASource, a hyperlink the dialog filled; an empty screen tip of ASource leaves the target
  // without one. One undo step. Returns the target.
  TdxSpreadSheetHyperlink* AssignHyperlink(const TdxSpreadSheetHyperlink& ASource,
                                           TdxSpreadSheetHyperlink* ATarget,
                                           TdxSpreadSheetContainer* AFocusedObject = nullptr);
  // The hyperlink added last among those over the cell; none when there is none.
  TdxSpreadSheetHyperlink* FindItem(int32_t ARow, int32_t AColumn);
  // Frees the hyperlink (recorded for undo, its cells get the default font back); an object's
  // hyperlink is taken from its object.
  void Delete(TdxSpreadSheetHyperlink* AItem);
  // Frees every hyperlink whose top-left cell lies in the area.
  void DeleteItems(const TRect& AArea);
  void Clear();
  void SaveToStream(TcxWriter& AWriter) const;
  // A bad record raises the reader's error and leaves the list as it was.
  void LoadFromStream(TcxReader& AReader);
  void Changed();

 private:
  friend class TdxSpreadSheetHyperlink;
  friend class TdxSpreadSheetHistoryChangeHyperlinkCommand;
  TdxSpreadSheetHyperlink* CreateItem();
  void MoveItem(TdxSpreadSheetHyperlink* AItem, int32_t AIndex);

  TdxSpreadSheetTableView* FView;  // not owned
  std::list<std::unique_ptr<TdxSpreadSheetHyperlink>> FItems;
  TdxSpreadSheetHyperlink* FCachedItem = nullptr;
  bool FClearing = false;
};

// Keeps a hyperlink's data and area, found again by its position in the list or, for an object's
// hyperlink, through the object at its position in the sheet's objects; undo and redo exchange
// them with that live hyperlink (bringing it back or taking it away when it was added or deleted).
class TdxSpreadSheetHistoryChangeHyperlinkCommand : public TdxSpreadSheetHistoryCustomCommand {
 public:
  // AExistsAfter: whether the hyperlink exists once the recorded change is made (false for a
  // deletion); AIsNew: the change brings it into being.
  TdxSpreadSheetHistoryChangeHyperlinkCommand(TdxSpreadSheetHyperlink* AHyperlink, bool AIsNew,
                                              bool AExistsAfter);
  TdxSpreadSheetHistoryActionClass ActionClass() const override;
  void Undo() override { Exchange(); }
  void Redo() override { Exchange(); }

 private:
  void Exchange();
  void ExchangeWithContainer();
  TdxSpreadSheetHyperlinks* FList;                  // not owned
  TdxSpreadSheetContainers* FContainers = nullptr;  // not owned; for an object's hyperlink
  int32_t FContainerIndex = -1;
  std::unique_ptr<TdxSpreadSheetHyperlinkData> FData;
  TRect FArea;
  int32_t FItemIndex;
  bool FLivePresent;
};

// The kind of target of a hyperlink value.
TdxSpreadSheetHyperlinkTargetKind dxSpreadSheetHyperlinkTargetKind(TdxSpreadSheetHyperlinkValueType AType,
                                                                   const String& AValue);
