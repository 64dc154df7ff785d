#pragma once

#include <cstdint>
#include <memory>

#include "richedit/model/SectionColumns.h"
#include "richedit/model/SectionFootNote.h"
#include "richedit/model/SectionGeneralSettings.h"
#include "richedit/model/SectionHeadersFooters.h"
#include "richedit/model/SectionMargins.h"
#include "richedit/model/SimpleDocumentModel.h"

// A section of the full document with its eight formatting objects. A change of any of them
// applies its change actions to the runs of the section's paragraphs in the main text.
// Headers and footers are referred to by index into the document's collections.
class TdxSection : public TdxSimpleSection {
 public:
  explicit TdxSection(TdxCustomDocumentModel* ADocumentModel);
  ~TdxSection() override;

  TdxSectionMargins* Margins() const { return FMargins.get(); }
  TdxSectionPage* Page() const { return FPage.get(); }
  TdxSectionColumns* Columns() const { return FColumns.get(); }
  TdxSectionGeneralSettings* GeneralSettings() const { return FGeneralSettings.get(); }
  TdxSectionPageNumbering* PageNumbering() const { return FPageNumbering.get(); }
  TdxSectionLineNumbering* LineNumbering() const { return FLineNumbering.get(); }
  TdxSectionFootNote* FootNote() const { return FFootNote.get(); }
  TdxSectionFootNote* EndNote() const { return FEndNote.get(); }
  TdxSectionHeaders* Headers() const { return FHeaders.get(); }
  TdxSectionFooters* Footers() const { return FFooters.get(); }

  // Back to the defaults of the caches, each object as one undoable change.
  void Reset();
  // The formatting and the headers and footers of another section (a new section made by a
  // section break starts as a copy of the one it splits); no history.
  void CopyFrom(const TdxCustomSection& ASection) override;

 private:
  void OnObtainAffectedRange(TdxObtainAffectedRangeEventArgs& AArgs) const;
  template <typename T>
  void Subscribe(T& AProperties);

  std::unique_ptr<TdxSectionMargins> FMargins;
  std::unique_ptr<TdxSectionPage> FPage;
  std::unique_ptr<TdxSectionColumns> FColumns;
  std::unique_ptr<TdxSectionGeneralSettings> FGeneralSettings;
  std::unique_ptr<TdxSectionPageNumbering> FPageNumbering;
  std::unique_ptr<TdxSectionLineNumbering> FLineNumbering;
  std::unique_ptr<TdxSectionFootNote> FFootNote;
  std::unique_ptr<TdxSectionFootNote> FEndNote;
  std::unique_ptr<TdxSectionHeaders> FHeaders = std::make_unique<TdxSectionHeaders>(this);
  std::unique_ptr<TdxSectionFooters> FFooters = std::make_unique<TdxSectionFooters>(this);
};
