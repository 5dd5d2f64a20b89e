#include "app/frame/out_of_memory_guard.h"

#include "util/out_of_memory.h"

namespace vantrel {

void report_out_of_memory(EditorApp& app) noexcept {
  app.roll_back_command();
  try {
    app.set_status(std::string(kOutOfMemoryText));  // short enough to need no allocation
  } catch (...) {
  }
}

}  // namespace vantrel
