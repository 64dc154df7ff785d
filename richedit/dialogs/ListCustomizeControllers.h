#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "richedit/dialogs/FormController.h"
#include "richedit/model/editing/DialogParameters.h"
#include "richedit/model/formatting/ListLevel.h"
#include "richedit/model/formatting/NumberConverter.h"

class IdxRichEditControl;

struct TdxBaseNumberingListFormControllerParameters {
  IdxRichEditControl* Control = nullptr;     // not owned
  TdxListLevelCollection* Levels = nullptr;  // the levels of the list copy; not owned
  int32_t LevelIndex = 0;
};

struct TdxSimpleNumberingListFormControllerParameters : TdxBaseNumberingListFormControllerParameters {
  int32_t StartNumber = 1;
};

// The customize dialogs edit copies of the list's levels and write them back on OK.
class TdxBulletedListFormController : public TdxFormController {
 public:
  explicit TdxBulletedListFormController(const TdxBaseNumberingListFormControllerParameters& AParameters);
  ~TdxBulletedListFormController() override;

  IdxRichEditControl* Control() const { return FControl; }
  TdxListLevelCollection& SourceLevels() const { return *FSourceLevels; }
  const TdxListLevelCollection& EditedLevels() const { return FEditedLevels; }
  int32_t EditedLevelIndex() const { return FEditedLevelIndex; }
  void SetEditedLevelIndex(int32_t AValue);
  TdxListLevel& EditedLevel() const;

  String DisplayFormat() const;
  void SetDisplayFormat(const String& AValue);
  int32_t LeftIndent() const;
  int32_t FirstLineIndent() const;
  TdxRichEditParagraphFirstLineIndent FirstLineIndentType() const;
  TdxCharacterProperties& CharacterProperties() const { return *EditedLevel().CharacterProperties(); }

  // "Aligned at": where the number starts; "Indent at": the left indent.
  int32_t AlignedAt() const;
  // Both must have a value: the left indent becomes the indent, the first line hangs (or is
  // indented) by the difference, or has no indent when both are equal.
  void AssignControllerIndentValues(std::optional<int32_t> AAligned, std::optional<int32_t> AIndent);

  // Every source level copies its edited level.
  void ApplyChanges() override;

 private:
  IdxRichEditControl* FControl;           // not owned
  TdxListLevelCollection* FSourceLevels;  // not owned
  TdxListLevelCollection FEditedLevels;
  int32_t FEditedLevelIndex;
};

class TdxSimpleNumberingListController : public TdxBulletedListFormController {
 public:
  explicit TdxSimpleNumberingListController(
      const TdxSimpleNumberingListFormControllerParameters& AParameters);

  TdxListNumberAlignment Alignment() const;
  void SetAlignment(TdxListNumberAlignment AValue);
  TdxRichEditNumberingFormat Format() const;
  void SetFormat(TdxRichEditNumberingFormat AValue);
  int32_t Start() const;
  void SetStart(int32_t AValue);
};

class TdxMultiLevelNumberingListFormController : public TdxSimpleNumberingListController {
 public:
  using TdxSimpleNumberingListController::TdxSimpleNumberingListController;
  Char Separator() const;
  void SetSeparator(Char AValue);
};

// The follow-number combo: tab, space, nothing.
int32_t FollowNumberItemOfSeparator(Char ASeparator);
Char SeparatorOfFollowNumberItem(int32_t AItem);

// The six bullets the bulleted dialog offers; process-wide, changed by the dialog.
std::array<TdxSymbolProperties, 6>& BulletPresets();
// Restores the presets a program starts with (tests).
void ResetBulletPresets();

class TdxBulletedListFormHelper {
 public:
  // The preset equal to ASymbol (same character and font name), searched from the last; -1.
  static int32_t GetActiveSymbolIndex(const TdxSymbolProperties& ASymbol);
  // The symbol the level shows: the first character of its format in its font (U+0000 when the
  // format is empty).
  static TdxSymbolProperties SymbolOfLevel(const TdxBulletedListFormController& AController);
  // The box that opens selected: the preset equal to the level's bullet, or box 0 after the
  // level's bullet replaced preset 0.
  static int32_t PrepareBulletCharacters(const TdxBulletedListFormController& AController);
  // The edited level takes ASymbol as its bullet.
  static void ApplySymbol(TdxBulletedListFormController& AController, const TdxSymbolProperties& ASymbol);
};

// One piece of a number format as the editor shows it: literal text, or the number of a level.
struct TdxNumberFormatItem {
  bool IsField = false;
  Char Character = 0;       // the literal character when not a field
  int32_t LevelIndex = -1;  // the level whose number a field shows
  bool operator==(const TdxNumberFormatItem&) const = default;
};
using TdxNumberFormatItems = std::vector<TdxNumberFormatItem>;

// The number-format editor's work: a display format ("%0:s.%1:s.", "%%" for a percent sign)
// becomes editor items and back. Literal braces are escaped on the way in and survive; a level
// placeholder outside 0 to 8 stays literal text; only "%n:s" and "%%" are placeholders.
class TdxDisplayFormatHelper {
 public:
  // The display format in the editor's template form: "%n:s" -> "{n}", "%%" -> "%", braces
  // doubled.
  static String EditorTemplate(const String& ADisplayFormat);
  // Parses an editor template; raises "An internal error occurred" on an unbalanced brace. A field
  // index outside 0 to 8 (or no number) gives no item.
  static TdxNumberFormatItems ParseTemplate(const String& ATemplate);
  static TdxNumberFormatItems ItemsOfDisplayFormat(const String& ADisplayFormat) {
    return ParseTemplate(EditorTemplate(ADisplayFormat));
  }
  // Literal "%" doubled, fields as "%n:s".
  static String GetDisplayFormatString(const TdxNumberFormatItems& AItems);
  // The text a field of level ALevelIndex shows: that level's number with every level at its
  // start value.
  static String FieldText(const TdxListLevelCollection& ALevels, int32_t ALevelIndex);
  // The index of a field name "F0".."F8" (case-insensitive); -1.
  static int32_t IndexOf(const String& AName);
};

// The number styles the numbered dialogs offer, with their "1, 2, 3..." sample texts.
struct TdxNumberStyleItem {
  TdxRichEditNumberingFormat Format;
  String Text;
};
std::vector<TdxNumberStyleItem> NumberStyleItems();
// The start values a style allows, within the 32-bit range.
std::pair<int32_t, int32_t> NumberStyleStartRange(TdxRichEditNumberingFormat AFormat);
