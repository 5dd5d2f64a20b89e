// librsvg hands SVG text to Pango, which loads fontconfig's font list once per process.
// fontconfig keeps that list in offset-encoded blocks that LeakSanitizer cannot follow,
// so it reports them as leaks at exit. Weak, so another test file may supply its own.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
