// The action that waits on the Unsaved Changes prompt.
#pragma once

#include <cstdint>
#include <filesystem>

namespace vantrel {

struct PendingAction {
  // RestoreDraft: the recovery banner's "Restore Draft" over unsaved changes.
  enum class Kind : std::uint8_t { Close, NewProject, OpenDialog, OpenPath, RestoreDraft };
  Kind kind = Kind::Close;
  std::filesystem::path path;  // OpenPath only

  static PendingAction close() { return {Kind::Close, {}}; }
  static PendingAction new_project() { return {Kind::NewProject, {}}; }
  static PendingAction open_dialog() { return {Kind::OpenDialog, {}}; }
  static PendingAction open_path(std::filesystem::path p) { return {Kind::OpenPath, std::move(p)}; }
  static PendingAction restore_draft() { return {Kind::RestoreDraft, {}}; }
  bool operator==(const PendingAction&) const = default;
};

}  // namespace vantrel
