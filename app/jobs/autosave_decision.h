// When the recovery autosave writes: the 15-second rule decides when one may
// start, and only a document that changed since the last good draft (or an
// autosave that failed last time) is worth writing. A pure decision over plain
// inputs, and the record of past autosaves it reads.
#pragma once

#include <cstdint>
#include <optional>

namespace vantrel {

// Seconds between autosave starts while changes are unsaved.
inline constexpr std::int64_t kAutosaveSeconds = 15;

struct AutosaveInputs {
  bool tour = false;     // the screenshot tour never autosaves
  bool unsaved = false;  // the document has unsaved changes
  bool running = false;  // an autosave job has not reported yet
  // A draft found at start that could not be set aside still sits in the
  // recovery file: writing there would overwrite it before the user decides.
  bool draft_in_recovery_file = false;
  std::int64_t whole_seconds_since_last_start = 0;
  bool changed_since_last_good = true;  // the document moved on since the draft on disk was written
  bool last_failed = false;             // the last autosave did not write its draft
};

// True when an autosave should start now.
bool should_start_autosave(const AutosaveInputs& in);

// What the application remembers of its autosaves, by the document's edit
// generation (a counter every change bumps).
struct AutosaveRecord {
  std::uint64_t started_edit = 0;          // the generation the running autosave writes
  std::optional<std::uint64_t> good_edit;  // the generation this session's draft on disk holds
  bool last_failed = false;

  bool changed_since_good(std::uint64_t edit) const { return !good_edit || *good_edit != edit; }
  void started(std::uint64_t edit) { started_edit = edit; }
  // The running autosave wrote its draft: the file now holds `started_edit`.
  void succeeded() {
    good_edit = started_edit;
    last_failed = false;
  }
  // It did not: the file, if any, still holds the last good draft.
  void failed() { last_failed = true; }
  // The recovery file was deleted: nothing of this session is on disk.
  void file_deleted() { good_edit.reset(); }
};

}  // namespace vantrel
