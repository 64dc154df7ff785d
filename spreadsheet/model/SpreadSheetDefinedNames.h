#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/String.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetPersistentObject.h"

class TcxReader;
class TcxWriter;
class TdxSpreadSheetDefinedName;
class TdxSpreadSheetDefinedNames;

// The parsed reference of a defined name; read on the name's sheet (or the workbook's first).
class TdxSpreadSheetDefinedNameFormula : public TdxSpreadSheetCustomFormula {
 public:
  explicit TdxSpreadSheetDefinedNameFormula(TdxSpreadSheetDefinedName* AOwner) : FOwner(AOwner) {}
  TdxSpreadSheetDefinedName* Owner() const { return FOwner; }
  TdxSpreadSheetCustomView* View() const override;

 private:
  TdxSpreadSheetDefinedName* FOwner;  // not owned
};

// A caption bound to a reference or formula text, valid in the whole workbook (no scope) or on
// one sheet.
class TdxSpreadSheetDefinedName : public TdxSpreadSheetObjectListItem {
 public:
  explicit TdxSpreadSheetDefinedName(TdxSpreadSheetDefinedNames* AOwner);
  ~TdxSpreadSheetDefinedName() override;

  const String& Caption() const { return FCaption; }
  // Renames the name. A change of letter case alone changes nothing; a caption that another
  // name of the same scope has already raises the duplicate-name error and keeps this one.
  void SetCaption(const String& AValue);
  TdxSpreadSheetCustomView* Scope() const { return FScope; }
  void SetScope(TdxSpreadSheetCustomView* AValue) { FScope = AValue; }
  // The reference as formula text ("=" and the rest), empty without a formula.
  String Reference() const;
  // Parses AValue ("=" added when missing); a text that does not parse raises
  // "The "%s" reference at position %d is invalid" and keeps the previous reference.
  void SetReference(const String& AValue);
  TdxSpreadSheetDefinedNameFormula* Formula() const { return FFormula.get(); }
  // The current value as text; empty without a formula.
  String ValueAsText() const;
  // The caption, for a sheet name with the sheet's caption and "!" before it; in apostrophes
  // when it holds a blank.
  String ToString() const;
  TdxSpreadSheetDefinedNames* Names() const;

  void SaveToStream(TcxWriter& AWriter) const;

 private:
  friend class TdxSpreadSheetDefinedNames;
  String FCaption;
  TdxSpreadSheetCustomView* FScope = nullptr;  // not owned
  std::unique_ptr<TdxSpreadSheetDefinedNameFormula> FFormula;
};

// The workbook's defined names in creation order, with an index by caption (letter case
// ignored under the user locale).
class TdxSpreadSheetDefinedNames : public TdxSpreadSheetObjectList {
 public:
  explicit TdxSpreadSheetDefinedNames(TdxCustomSpreadSheet* ASpreadSheet);
  ~TdxSpreadSheetDefinedNames() override;

  TdxSpreadSheetDefinedName* GetName(int32_t AIndex) const {
    return static_cast<TdxSpreadSheetDefinedName*>(GetItem(AIndex));
  }
  // Raises "Duplicate name "%s" is found" when a name of that caption and exactly that scope
  // exists.
  TdxSpreadSheetDefinedName* Add(const String& ACaption, const String& AReference,
                                 TdxSpreadSheetCustomView* AScope = nullptr);
  TdxSpreadSheetDefinedName* AddOrSet(const String& ACaption, const String& AReference,
                                      TdxSpreadSheetCustomView* AScope = nullptr);
  // Reads one name as SaveToStream wrote it; a bad record raises the reader's error and adds
  // nothing.
  TdxSpreadSheetDefinedName* AddFromStream(TcxReader& AReader);
  bool Contains(const String& ACaption, TdxSpreadSheetCustomView* AScope = nullptr) const {
    return GetItemByName(ACaption, AScope) != nullptr;
  }
  TdxSpreadSheetDefinedName* GetItemByName(const String& ACaption,
                                           TdxSpreadSheetCustomView* AScope = nullptr) const;
  // The workbook name of that caption, else the first of that caption in any scope; -1 for none.
  int32_t IndexOf(const String& ACaption) const;
  int32_t IndexOf(const String& ACaption, TdxSpreadSheetCustomView* AScope) const;
  void Remove(TdxSpreadSheetObjectListItem* AItem) override;
  // A sheet goes away: its names become workbook names, except one whose caption a workbook name
  // has already, which is removed (its reference pointed into the sheet that goes).
  void SheetRemoving(TdxSpreadSheetCustomView* AView);
  // Every name parses its own text again (sheets read after the names now resolve).
  void ReparseAll();

  // Names taken out of the list as they are, scopes and formulas included; what is not put back
  // is freed with the holder. A load keeps the open workbook's names here until its read has
  // succeeded, so that a failed read puts the very same names back.
  class TDetachedNames {
   private:
    friend class TdxSpreadSheetDefinedNames;
    platform::OwningPtrList<TdxSpreadSheetObjectListItem> FItems;
    std::map<String, std::vector<TdxSpreadSheetDefinedName*>> FIndex;
  };
  // Moves every name into ATarget, which must be empty; the list is empty afterwards.
  void Detach(TDetachedNames& ATarget);
  // Moves the names of ASource back into the list, which must be empty.
  void Restore(TDetachedNames& ASource);

 protected:
  void Changed() override;
  void FreeItems() override;

 private:
  friend class TdxSpreadSheetDefinedName;
  static String Key(const String& ACaption);
  void IndexAdd(TdxSpreadSheetDefinedName* AName);
  void IndexRemove(TdxSpreadSheetDefinedName* AName);

  std::map<String, std::vector<TdxSpreadSheetDefinedName*>> FIndex;
};
