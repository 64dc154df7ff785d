#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/String.h"
#include "spreadsheet/model/Rect.h"

class TdxSpreadSheetContainer;
class TdxSpreadSheetCustomView;
class TdxSpreadSheetDefinedName;
class TdxSpreadSheetHyperlink;
class TdxSpreadSheetTableView;

// What the hyperlink editing dialog shows and how it reacts to the user, without a window: the
// dialog of the toolkit mirrors these fields into its controls and hands every edit back here.
// The working copy is kept as plain values and becomes a hyperlink only on Save, so that nothing
// reaches the sheet (neither its cells, its modified state nor its undo history) before Save or
// Remove.
class TdxSpreadSheetHyperlinkEditState {
 public:
  // The link kinds, in the order of the kind tiles.
  enum TPage : int32_t { pgFileOrWebPage = 0, pgPlaceInDocument = 1, pgEMail = 2 };

  // A node of the place tree: a root ("Cell Reference", "Defined Names") or one of its children.
  struct TPlaceNode {
    int32_t Level = 0;  // 0 for a root, 1 for a sheet or a name
    int32_t Root = 0;   // 0 sheets, 1 defined names
    String Text;
    TdxSpreadSheetCustomView* Sheet = nullptr;  // not owned
    TdxSpreadSheetDefinedName* Name = nullptr;  // not owned
  };

  // AHyperlink: the hyperlink to edit; none to insert a new one over the selection, or onto the
  // focused picture or shape when one is focused and carries no hyperlink of its own.
  TdxSpreadSheetHyperlinkEditState(TdxSpreadSheetTableView& ASheet, TdxSpreadSheetHyperlink* AHyperlink);
  ~TdxSpreadSheetHyperlinkEditState();
  TdxSpreadSheetHyperlinkEditState(const TdxSpreadSheetHyperlinkEditState&) = delete;
  TdxSpreadSheetHyperlinkEditState& operator=(const TdxSpreadSheetHyperlinkEditState&) = delete;

  TdxSpreadSheetTableView& Sheet() const { return FSheet; }
  TdxSpreadSheetHyperlink* Edited() const { return FHyperlink; }
  // The working copy: its value, its display text (empty and not assigned until one is set) and
  // its screen tip.
  const String& Value() const { return FValue; }
  bool DisplayTextAssigned() const { return FWorkDisplayTextAssigned; }
  const String& WorkDisplayText() const { return FWorkDisplayText; }
  bool IsEditing() const { return FHyperlink != nullptr; }
  // The picture or shape the hyperlink belongs to; none for a hyperlink over cells.
  TdxSpreadSheetContainer* Container() const { return FContainer; }

  String Caption() const;
  TPage ActivePage() const { return FActivePage; }
  const std::vector<TPlaceNode>& PlaceNodes() const { return FNodes; }
  int32_t SelectedNode() const { return FSelectedNode; }

  const String& Address() const { return FAddress; }
  const String& CellReference() const { return FCellReference; }
  const String& EMail() const { return FEMail; }
  const String& Subject() const { return FSubject; }
  const String& DisplayText() const { return FDisplayText; }
  const String& ScreenTip() const { return FScreenTip; }
  bool DisplayTextVisible() const { return FContainer == nullptr; }
  bool DisplayTextEnabled() const { return FDisplayTextEnabled; }
  bool DisplayTextChanged() const { return FDisplayTextChanged; }
  // OK can be pressed while the working copy is a valid link and, for a place in the workbook,
  // a sheet or a name is selected in the place tree.
  bool CanSave() const;

  // The value the controls make, and the display text that follows it.
  String ComposeValue() const;
  String DefaultDisplayText() const;

  void SetActivePage(TPage APage);
  // Each returns how many characters the caret moves to the right (a prefix put in front).
  int32_t SetAddress(const String& AText);
  int32_t SetEMail(const String& AText);
  void SetSubject(const String& AText);
  void SetCellReference(const String& AText);
  void SetDisplayText(const String& AText);
  void SetScreenTip(const String& AText);
  // -1 selects nothing.
  void SelectNode(int32_t AIndex);

  // OK: the sheet's list takes the working copy as one undo step. False (and nothing changes)
  // while the link cannot be saved.
  bool Save();
  // The remove button: the edited hyperlink is deleted as one undo step.
  void Remove();

 private:
  void BuildPlaceTree();
  void Load();
  int32_t DefaultPlace() const;
  bool WorkingCopyValid() const;
  bool NodeIsPlace(int32_t AIndex) const;
  // After a change of the address, the e-mail, the subject or the cell reference.
  void LinkChanged();
  String AreaText(const TRect& AArea) const;

  TdxSpreadSheetTableView& FSheet;
  TdxSpreadSheetHyperlink* FHyperlink;            // not owned
  TdxSpreadSheetContainer* FContainer = nullptr;  // not owned
  bool FInitialized = false;
  TRect FArea;
  String FValue;
  String FWorkDisplayText;
  bool FWorkDisplayTextAssigned = false;
  TPage FActivePage = pgFileOrWebPage;
  std::vector<TPlaceNode> FNodes;
  int32_t FSelectedNode = -1;
  String FAddress;
  String FCellReference = u"A1";
  String FEMail;
  String FSubject;
  String FDisplayText;
  String FScreenTip;
  String FPrevText;
  bool FDisplayTextEnabled = true;
  bool FDisplayTextChanged = false;
  bool FIsUpdating = false;
};
