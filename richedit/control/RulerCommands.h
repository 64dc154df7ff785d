#pragma once

#include <cstdint>

#include "richedit/control/RulerViewInfo.h"
#include "richedit/model/formatting/TabFormattingInfo.h"

// How the rulers hand their arguments to the commands they make by role
// (TdxControlCommandRegistry): a command class takes what it needs by deriving from these.

class IdxRulerValueCommand {
 public:
  virtual ~IdxRulerValueCommand() = default;
  // Model units: the new indent, or the first-line indent's change for the first-line command.
  virtual void SetValue(int32_t AValue) = 0;
};

class IdxRulerTabCommand {
 public:
  virtual ~IdxRulerTabCommand() = default;
  virtual void SetTabInfo(const TdxTabInfo& AValue) = 0;
};

// The column and margin commands: GetNewSection changes the given properties in place and
// answers False when it refuses (a margin, spacing or column would become too small); Execute
// applies the change to the properties given by SetArguments and copies them into the
// document's section that holds the selection end.
class IdxRulerSectionCommand {
 public:
  virtual ~IdxRulerSectionCommand() = default;
  // ASectionProperties: not owned; it outlives the command.
  virtual void SetArguments(int32_t AOffset, int32_t AColumnIndex,
                            TdxRulerSectionProperties* ASectionProperties) = 0;
  virtual bool GetNewSection(TdxRulerSectionProperties& ASectionProperties) = 0;
};

// The table commands: the row (model index) or border, and the value in model units. Row
// height: a minimum height; table indent: the indent; virtual column: the border's new offset.
class IdxRulerTableCommand {
 public:
  virtual ~IdxRulerTableCommand() = default;
  virtual void SetTableArguments(int32_t AIndex, int32_t AValue) = 0;
};
