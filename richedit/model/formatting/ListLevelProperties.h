/*
 * Describes how one list level is numbered and makes that description editable inside a document.
 * The description is a plain value, TdxListLevelInfo, held in a cache of unique items that is
 * reached through the document model. TdxListLevelProperties stands on an index into that cache
 * and answers its getters from the info found there. Both classes implement the same pair of
 * interfaces, so code that reads or edits a level need not know whether it holds a loose value or
 * a document-bound object. The two free functions turn a level's format text and its already
 * converted numbers into display text.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/String.h"
#include "richedit/model/formatting/NumberConverter.h"
#include "richedit/model/formatting/SectionPropertyObject.h"
#include "richedit/model/formatting/UniqueItemsCache.h"

class TdxDocumentModelUnitConverter;

// The values are written out and fit one byte, so a new member must take a new number and leave
// these three as they are.
enum class TdxListNumberAlignment : uint8_t { Left = 0, Center = 1, Right = 2 };

// Expands a list level's display format: "%n:s" (n a digit 0 to 9) becomes AArguments[n] (the
// empty text where there is no such argument), "%%" becomes "%", and everything else, a
// malformed placeholder included, is copied literally. Patterns come from files, so they never
// reach a general formatter.
// AMissingArgument, when given, is set when a placeholder names an argument that is not there.
String FormatDisplayFormatString(const String& AFormat, const std::vector<String>& AArguments,
                                 bool* AMissingArgument = nullptr);
// The same with the one argument for every placeholder.
String FormatDisplayFormatString(const String& AFormat, const String& AArgument);

// The read side, split off so that a function taking it cannot change the level. It is abstract
// and holds no data; the text getter hands out a reference, so an implementation must keep that
// String alive itself.
class IdxReadOnlyListLevelProperties {
 public:
  // Virtual because an implementation may be destroyed through an interface pointer.
  virtual ~IdxReadOnlyListLevelProperties() = default;
  virtual int32_t Start() const = 0;
  virtual TdxRichEditNumberingFormat Format() const = 0;
  virtual TdxListNumberAlignment Alignment() const = 0;
  virtual bool ConvertPreviousLevelNumberingToDecimal() const = 0;
  virtual Char Separator() const = 0;
  virtual bool SuppressRestart() const = 0;
  virtual bool SuppressBulletResize() const = 0;
  // The pattern for FormatDisplayFormatString. For example, "%0:s.%1:s." with the arguments "2"
  // and "5" gives "2.5."; with "2" alone the second placeholder becomes empty, the result is "2.."
  // and the missing-argument flag is set.
  virtual const String& DisplayFormatString() const = 0;
  virtual int32_t RelativeRestartLevel() const = 0;
  virtual int32_t TemplateCode() const = 0;
  // This value has no setter in the editing interface below. Code that must change it needs one of
  // the two concrete classes.
  virtual int32_t OriginalLeftIndent() const = 0;
  virtual bool Legacy() const = 0;
  virtual int32_t LegacyIndent() const = 0;
  virtual int32_t LegacySpace() const = 0;
};

// Adds the write side to the same object. What a write costs depends on the implementer: on
// TdxListLevelInfo it is a bare field assignment, on TdxListLevelProperties it is a document
// change.
class IdxListLevelProperties : public IdxReadOnlyListLevelProperties {
 public:
  virtual void SetStart(int32_t AValue) = 0;
  virtual void SetFormat(TdxRichEditNumberingFormat AValue) = 0;
  virtual void SetAlignment(TdxListNumberAlignment AValue) = 0;
  virtual void SetConvertPreviousLevelNumberingToDecimal(bool AValue) = 0;
  virtual void SetSeparator(Char AValue) = 0;
  virtual void SetSuppressRestart(bool AValue) = 0;
  virtual void SetSuppressBulletResize(bool AValue) = 0;
  virtual void SetDisplayFormatString(const String& AValue) = 0;
  virtual void SetRelativeRestartLevel(int32_t AValue) = 0;
  virtual void SetTemplateCode(int32_t AValue) = 0;
  virtual void SetLegacy(bool AValue) = 0;
  virtual void SetLegacyIndent(int32_t AValue) = 0;
  virtual void SetLegacySpace(int32_t AValue) = 0;
};

// The number definition of one list level, compared by value.
class TdxListLevelInfo : public TdxCloneableIUnknownObject, public IdxListLevelProperties {
 public:
  // Gives a blank info of the same type for CopyFrom to fill. It carries the field initializers at
  // the end of this class, as InitializeAsDefault is not called here.
  std::unique_ptr<TdxCloneable> Create() const override { return std::make_unique<TdxListLevelInfo>(); }
  // A new field must be added here, in Equals and in GetHashCode together, or copies would lose it
  // and the cache would merge infos that differ.
  void CopyFrom(const TdxCloneable& ASource) override;
  bool Equals(const TdxCloneable& AObj) const override;
  // Infos that are equal must hash alike, since the cache looks for an existing item by value. The
  // hash may therefore use only fields that Equals compares.
  int32_t GetHashCode() const override;
  void InitializeAsDefault();

  int32_t Start() const override { return FStart; }
  // This and the other setters of the class assign straight to the field, with no range check and
  // no undo record. Use them on an info that is still being built: one already in the cache may
  // serve several levels, and a write would change them all and leave its hash out of date.
  void SetStart(int32_t AValue) override { FStart = AValue; }
  TdxRichEditNumberingFormat Format() const override { return FFormat; }
  void SetFormat(TdxRichEditNumberingFormat AValue) override { FFormat = AValue; }
  TdxListNumberAlignment Alignment() const override { return FAlignment; }
  void SetAlignment(TdxListNumberAlignment AValue) override { FAlignment = AValue; }
  bool ConvertPreviousLevelNumberingToDecimal() const override {
    return FConvertPreviousLevelNumberingToDecimal;
  }
  void SetConvertPreviousLevelNumberingToDecimal(bool AValue) override {
    FConvertPreviousLevelNumberingToDecimal = AValue;
  }
  Char Separator() const override { return FSeparator; }
  void SetSeparator(Char AValue) override { FSeparator = AValue; }
  bool SuppressRestart() const override { return FSuppressRestart; }
  void SetSuppressRestart(bool AValue) override { FSuppressRestart = AValue; }
  bool SuppressBulletResize() const override { return FSuppressBulletResize; }
  void SetSuppressBulletResize(bool AValue) override { FSuppressBulletResize = AValue; }
  // Refers to the field itself, so the result changes with the next SetDisplayFormatString and
  // dies with the info. Copy it to keep it longer.
  const String& DisplayFormatString() const override { return FDisplayFormatString; }
  void SetDisplayFormatString(const String& AValue) override { FDisplayFormatString = AValue; }
  int32_t RelativeRestartLevel() const override { return FRelativeRestartLevel; }
  void SetRelativeRestartLevel(int32_t AValue) override { FRelativeRestartLevel = AValue; }
  int32_t TemplateCode() const override { return FTemplateCode; }
  void SetTemplateCode(int32_t AValue) override { FTemplateCode = AValue; }
  // Zero stands for "no code", so a level cannot carry zero as a real template code.
  bool HasTemplateCode() const { return FTemplateCode != 0; }
  int32_t OriginalLeftIndent() const override { return FOriginalLeftIndent; }
  void SetOriginalLeftIndent(int32_t AValue) { FOriginalLeftIndent = AValue; }
  bool Legacy() const override { return FLegacy; }
  void SetLegacy(bool AValue) override { FLegacy = AValue; }
  int32_t LegacySpace() const override { return FLegacySpace; }
  void SetLegacySpace(int32_t AValue) override { FLegacySpace = AValue; }
  int32_t LegacyIndent() const override { return FLegacyIndent; }
  void SetLegacyIndent(int32_t AValue) override { FLegacyIndent = AValue; }

 private:
  // These initializers describe a fresh info: decimal style, left aligned, starting at 0, with no
  // separator character, an empty format text and every flag off.
  int32_t FStart = 0;
  TdxRichEditNumberingFormat FFormat = TdxRichEditNumberingFormat::Decimal;
  TdxListNumberAlignment FAlignment = TdxListNumberAlignment::Left;
  bool FConvertPreviousLevelNumberingToDecimal = false;
  Char FSeparator = 0;
  bool FSuppressRestart = false;
  bool FSuppressBulletResize = false;
  String FDisplayFormatString;
  int32_t FRelativeRestartLevel = 0;
  int32_t FTemplateCode = 0;
  int32_t FOriginalLeftIndent = 0;
  bool FLegacy = false;
  int32_t FLegacySpace = 0;
  int32_t FLegacyIndent = 0;
};

// Stores each distinct info once; levels with the same definition share one index.
class TdxListLevelInfoCache : public TdxUniqueItemsCache<TdxListLevelInfo> {
 public:
  explicit TdxListLevelInfoCache(TdxDocumentModelUnitConverter* AUnitConverter);
  // Whether any cached info carries this template code.
  bool HasTemplateCode(int32_t ACode) const;

 protected:
  // Supplies the item the cache starts with, which gives a new properties object something valid
  // to point at.
  std::unique_ptr<TdxListLevelInfo> CreateDefaultItem(TdxDocumentModelUnitConverter*) override;
};

// The undoable number definition of a list level, bound to the document's main piece table.
class TdxListLevelProperties : public TdxSectionPropertyObject<TdxListLevelInfo>,
                               public IdxListLevelProperties {
 public:
  explicit TdxListLevelProperties(TdxCustomDocumentModel* ADocumentModel);

  // None for none; else a new object of the same document on the same index.
  static std::unique_ptr<TdxListLevelProperties> Clone(const TdxListLevelProperties* ASource);

  // Each getter asks Info() anew and caches nothing, so after an undo, or any other change of
  // index, the next read already gives the right value.
  int32_t Start() const override { return Info().Start(); }
  // The current info may be shared with other levels, a clone for one, so a setter has to move
  // this object to another info and not write into the shared one.
  void SetStart(int32_t AValue) override;
  TdxRichEditNumberingFormat Format() const override { return Info().Format(); }
  void SetFormat(TdxRichEditNumberingFormat AValue) override;
  TdxListNumberAlignment Alignment() const override { return Info().Alignment(); }
  void SetAlignment(TdxListNumberAlignment AValue) override;
  bool ConvertPreviousLevelNumberingToDecimal() const override {
    return Info().ConvertPreviousLevelNumberingToDecimal();
  }
  void SetConvertPreviousLevelNumberingToDecimal(bool AValue) override;
  Char Separator() const override { return Info().Separator(); }
  void SetSeparator(Char AValue) override;
  bool SuppressRestart() const override { return Info().SuppressRestart(); }
  void SetSuppressRestart(bool AValue) override;
  bool SuppressBulletResize() const override { return Info().SuppressBulletResize(); }
  void SetSuppressBulletResize(bool AValue) override;
  // The reference points into the current info. Take a copy before setting a property if the old
  // text is still needed afterwards.
  const String& DisplayFormatString() const override { return Info().DisplayFormatString(); }
  void SetDisplayFormatString(const String& AValue) override;
  int32_t RelativeRestartLevel() const override { return Info().RelativeRestartLevel(); }
  void SetRelativeRestartLevel(int32_t AValue) override;
  int32_t TemplateCode() const override { return Info().TemplateCode(); }
  void SetTemplateCode(int32_t AValue) override;
  bool HasTemplateCode() const { return Info().HasTemplateCode(); }
  int32_t OriginalLeftIndent() const override { return Info().OriginalLeftIndent(); }
  // Not an override: the editing interface has no such method, so it can be called only on this
  // class.
  void SetOriginalLeftIndent(int32_t AValue);
  bool Legacy() const override { return Info().Legacy(); }
  void SetLegacy(bool AValue) override;
  int32_t LegacySpace() const override { return Info().LegacySpace(); }
  void SetLegacySpace(int32_t AValue) override;
  int32_t LegacyIndent() const override { return Info().LegacyIndent(); }
  void SetLegacyIndent(int32_t AValue) override;

 protected:
  // Picks which of the document's caches the index belongs to. An index means nothing in another
  // cache or another document.
  TdxUniqueItemsCache<TdxListLevelInfo>& GetCache(TdxCustomDocumentModel* ADocumentModel) const override;
  TdxDocumentModelChangeActions GetBatchUpdateChangeActions() const override;
};
