// The action that waits on the Unsaved Changes prompt.
#pragma once

#include <cstdint>
#include <filesystem>

namespace vantrel {

struct PendingAction {
  enum class Kind : std::uint8_t { Close, NewProject, OpenDialog, OpenPath };
  Kind kind = Kind::Close;
  std::filesystem::path path;  // OpenPath only

  static PendingAction close() { return {Kind::Close, {}}; }
  static PendingAction new_project() { return {Kind::NewProject, {}}; }
  static PendingAction open_dialog() { return {Kind::OpenDialog, {}}; }
  static PendingAction open_path(std::filesystem::path p) { return {Kind::OpenPath, std::move(p)}; }
  bool operator==(const PendingAction&) const = default;
};

}  // namespace vantrel
