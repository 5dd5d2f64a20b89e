#include "app/jobs/autosave_decision.h"

namespace vantrel {

bool should_start_autosave(const AutosaveInputs& in) {
  if (in.tour || !in.unsaved || in.running || in.draft_in_recovery_file) return false;
  if (in.whole_seconds_since_last_start < kAutosaveSeconds) return false;
  // Nothing new since the draft on disk: writing it again would change nothing.
  return in.changed_since_last_good || in.last_failed;
}

}  // namespace vantrel
