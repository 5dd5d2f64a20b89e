// The OS layer: the settings folder, system font lookup, and (for the application)
// file dialogs, clipboard and opening files with their default handler.
// One Linux and one Windows source implement it; no OS header leaks out of here.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vantrel::platform {

// ---- Settings folder ------------------------------------------------------
// The folder for preferences and the recovery file: the XDG config folder +
// "Vantrel" on Linux, the roaming application-data folder + "Vantrel" on
// Windows. Empty when the base folder cannot be found (the caller then uses
// "Vantrel" in the current folder).
std::filesystem::path settings_folder();

// ---- System fonts ---------------------------------------------------------
// A font file and the face inside it (collections hold several faces).
struct FontCandidate {
  std::filesystem::path path;
  int face_index = 0;
};

enum class FallbackScript : std::uint8_t { Chinese, Japanese, Korean };

// Candidate files for a lettering fallback face of the given script, best first.
// Bold sans where the system has it. The caller parse-checks each candidate.
std::vector<FontCandidate> lettering_fallback_candidates(FallbackScript script);

// Candidate files for the interface's Chinese fallback face, best first.
std::vector<FontCandidate> interface_cjk_candidates();

// Candidate files for the interface's symbol face (arrows and the like).
std::vector<FontCandidate> interface_symbol_candidates();

}  // namespace vantrel::platform
