// Leak-checker suppressions for leaks inside system libraries, not ours; compiled
// into the fuzz targets that reach librsvg and into the core tests, so the fuzz and
// sanitizer runs check our own code only. Weak, so one translation unit's copy wins.
#pragma once

// - The system XML parser (libxml2, under librsvg) leaks about 100 bytes per
//   internal entity of every SVG it parses.
// - SVG text makes librsvg hand text to Pango, which loads fontconfig's font list
//   once per process, kept in offset-encoded blocks that LeakSanitizer cannot
//   follow, so it reports them as leaks at exit.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
  return "leak:libxml2.so\n"
         "leak:libfontconfig.so\n";
}
