// Linux implementation of the interface services: GTK 3 native file choosers
// and clipboard, GIO for opening files and addresses, D-Bus for "show in folder".
#include <algorithm>
#include <cstdint>
#include <new>

#include <gio/gio.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtk/gtk.h>

#include "platform/platform.h"

namespace vantrel::platform {

namespace {

bool g_ui_ready = false;

void pump() {
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

// "png" -> "*.[pP][nN][gG]": GTK's patterns are case-sensitive.
std::string any_case_pattern(const std::string& ext) {
  std::string out = "*.";
  for (char c : ext) {
    if (g_ascii_isalpha(c)) {
      out += '[';
      out += g_ascii_tolower(c);
      out += g_ascii_toupper(c);
      out += ']';
    } else {
      out += c;
    }
  }
  return out;
}

void add_filters(GtkFileChooser* chooser, const std::vector<FileFilter>& filters) {
  for (std::size_t i = 0; i < filters.size(); ++i) {
    GtkFileFilter* f = gtk_file_filter_new();
    gtk_file_filter_set_name(f, filters[i].name.c_str());
    for (const auto& ext : filters[i].extensions) gtk_file_filter_add_pattern(f, any_case_pattern(ext).c_str());
    g_object_set_data(G_OBJECT(f), "vantrel-filter-index", GSIZE_TO_POINTER(i + 1));
    gtk_file_chooser_add_filter(chooser, f);
  }
}

std::vector<std::filesystem::path> run_chooser(const std::string& title, GtkFileChooserAction action,
                                               const std::vector<FileFilter>& filters, bool multiple,
                                               const std::string* suggested) {
  std::vector<std::filesystem::path> out;
  if (!g_ui_ready) return out;
  GtkFileChooserNative* native = gtk_file_chooser_native_new(
      title.c_str(), nullptr, action, action == GTK_FILE_CHOOSER_ACTION_SAVE ? "_Save" : "_Open", "_Cancel");
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(native);
  add_filters(chooser, filters);
  gtk_file_chooser_set_select_multiple(chooser, multiple ? TRUE : FALSE);
  if (action == GTK_FILE_CHOOSER_ACTION_SAVE) {
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    if (suggested) gtk_file_chooser_set_current_name(chooser, suggested->c_str());
  }
  if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(native)) == GTK_RESPONSE_ACCEPT) {
    GSList* files = gtk_file_chooser_get_filenames(chooser);
    for (GSList* it = files; it; it = it->next) {
      out.emplace_back(static_cast<const char*>(it->data));
      g_free(it->data);
    }
    g_slist_free(files);
    if (action == GTK_FILE_CHOOSER_ACTION_SAVE && !out.empty() && !out.front().has_extension()) {
      // GTK does not add the extension of the chosen filter.
      std::size_t index = 0;
      if (GtkFileFilter* f = gtk_file_chooser_get_filter(chooser))
        index = GPOINTER_TO_SIZE(g_object_get_data(G_OBJECT(f), "vantrel-filter-index"));
      if (index == 0 && !filters.empty()) index = 1;
      if (index > 0 && index <= filters.size() && !filters[index - 1].extensions.empty())
        out.front() += "." + filters[index - 1].extensions.front();
    }
  }
  g_object_unref(native);
  pump();
  return out;
}

bool launch_uri(const char* uri) {
  GError* error = nullptr;
  gboolean ok = g_app_info_launch_default_for_uri(uri, nullptr, &error);
  if (error) g_error_free(error);
  return ok == TRUE;
}

// ---- Clipboard images

// Limits of a clipboard image: its file at most 256 MiB (our choice), its pixels
// within the decoder's 512 MiB, both checked in 64-bit arithmetic.
constexpr std::uint64_t kMaxClipboardFileBytes = 256ull << 20;
constexpr std::uint64_t kMaxClipboardPixelBytes = 512ull << 20;

bool pixel_size_allowed(std::int64_t width, std::int64_t height) {
  if (width <= 0 || height <= 0) return false;
  auto w = static_cast<std::uint64_t>(width), h = static_cast<std::uint64_t>(height);
  return w <= kMaxClipboardPixelBytes && h <= kMaxClipboardPixelBytes && w * h <= kMaxClipboardPixelBytes / 4;
}

// True when a gdk-pixbuf loader reads the MIME type.
bool pixbuf_reads(const std::string& mime) {
  bool found = false;
  GSList* formats = gdk_pixbuf_get_formats();
  for (GSList* it = formats; it && !found; it = it->next) {
    gchar** types = gdk_pixbuf_format_get_mime_types(static_cast<GdkPixbufFormat*>(it->data));
    for (gchar** t = types; t && *t && !found; ++t) found = mime == *t;
    g_strfreev(types);
  }
  g_slist_free(formats);
  return found;
}

// The image type to ask the clipboard's owner for: PNG when offered (lossless and
// what screenshot tools give), else another raster type gdk-pixbuf reads. SVG is
// left out: the text paste covers it and a drawing may reference outside files.
std::optional<std::string> clipboard_image_target(GtkClipboard* clip) {
  GdkAtom* targets = nullptr;
  gint count = 0;
  if (!gtk_clipboard_wait_for_targets(clip, &targets, &count) || !targets) return std::nullopt;
  std::optional<std::string> chosen;
  for (gint i = 0; i < count; ++i) {
    gchar* name = gdk_atom_name(targets[i]);
    std::string mime = name ? name : "";
    g_free(name);
    if (mime == "image/png") {
      chosen = mime;
      break;
    }
    if (chosen || mime.rfind("image/", 0) != 0 || mime.find("svg") != std::string::npos) continue;
    if (pixbuf_reads(mime)) chosen = mime;
  }
  g_free(targets);
  return chosen;
}

// Called by the loader once the header is read, before pixel memory is taken.
void refuse_oversized(GdkPixbufLoader* loader, gint width, gint height, gpointer refused) {
  if (pixel_size_allowed(width, height)) return;
  *static_cast<bool*>(refused) = true;
  gdk_pixbuf_loader_set_size(loader, 0, 0);  // a zero size makes the loader stop
}

// The decoded first frame, or null for a corrupt, truncated or oversized image.
GdkPixbuf* decode_clipboard_file(const std::string& mime, const guchar* bytes, std::size_t length) {
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_mime_type(mime.c_str(), nullptr);
  if (!loader) return nullptr;
  bool refused = false;
  g_signal_connect(loader, "size-prepared", G_CALLBACK(refuse_oversized), &refused);
  constexpr std::size_t kChunk = 64 * 1024;
  bool ok = true;
  for (std::size_t at = 0; ok && !refused && at < length; at += kChunk)
    ok = gdk_pixbuf_loader_write(loader, bytes + at, std::min(kChunk, length - at), nullptr) == TRUE;
  ok = gdk_pixbuf_loader_close(loader, nullptr) == TRUE && ok && !refused;
  GdkPixbuf* pixbuf = ok ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
  if (pixbuf) g_object_ref(pixbuf);
  g_object_unref(loader);
  return pixbuf;
}

// Straight RGBA rows from a pixbuf of 8-bit samples with 3 or 4 channels, read
// through its rowstride (the last row may be shorter than the stride); RGB gets alpha 255.
std::optional<ClipboardPixels> pixbuf_to_rgba(GdkPixbuf* pixbuf) {
  const int w = gdk_pixbuf_get_width(pixbuf), h = gdk_pixbuf_get_height(pixbuf);
  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf) && channels >= 4;
  const std::size_t stride = static_cast<std::size_t>(gdk_pixbuf_get_rowstride(pixbuf));
  if (!pixel_size_allowed(w, h) || gdk_pixbuf_get_bits_per_sample(pixbuf) != 8 || channels < 3 ||
      stride < static_cast<std::size_t>(w) * static_cast<std::size_t>(channels))
    return std::nullopt;
  ClipboardPixels out;
  out.width = static_cast<std::uint32_t>(w);
  out.height = static_cast<std::uint32_t>(h);
  try {
    out.rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
  for (std::size_t y = 0; y < static_cast<std::size_t>(h); ++y) {
    const guchar* src = pixels + y * stride;
    std::uint8_t* dst = out.rgba.data() + y * static_cast<std::size_t>(w) * 4;
    for (std::size_t x = 0; x < static_cast<std::size_t>(w); ++x, src += channels, dst += 4) {
      dst[0] = src[0];
      dst[1] = src[1];
      dst[2] = src[2];
      dst[3] = alpha ? src[3] : 255;
    }
  }
  return out;
}

}  // namespace

bool ui_init() {
  if (!g_ui_ready) {
    // Keep the C locale: number text in files must not follow the user's locale.
    gtk_disable_setlocale();
    g_ui_ready = gtk_init_check(nullptr, nullptr) == TRUE;
  }
  return g_ui_ready;
}

void ui_pump_events() {
  if (g_ui_ready) pump();
}

std::optional<std::filesystem::path> pick_open_file(const std::string& title, const std::vector<FileFilter>& filters) {
  auto files = run_chooser(title, GTK_FILE_CHOOSER_ACTION_OPEN, filters, false, nullptr);
  if (files.empty()) return std::nullopt;
  return files.front();
}

std::vector<std::filesystem::path> pick_open_files(const std::string& title, const std::vector<FileFilter>& filters) {
  return run_chooser(title, GTK_FILE_CHOOSER_ACTION_OPEN, filters, true, nullptr);
}

std::optional<std::filesystem::path> pick_save_file(const std::string& title, const std::vector<FileFilter>& filters,
                                                    const std::string& suggested_name) {
  auto files = run_chooser(title, GTK_FILE_CHOOSER_ACTION_SAVE, filters, false, &suggested_name);
  if (files.empty()) return std::nullopt;
  return files.front();
}

std::optional<ClipboardPixels> clipboard_image() {
  if (!g_ui_ready) return std::nullopt;
  GtkClipboard* clip = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  // Not gtk_clipboard_wait_for_image: it decodes whatever size the image claims.
  // We fetch the file bytes and decode them ourselves, refusing oversized images
  // from their header before any pixel memory is taken.
  std::optional<std::string> mime = clipboard_image_target(clip);
  if (!mime) return std::nullopt;
  GtkSelectionData* data = gtk_clipboard_wait_for_contents(clip, gdk_atom_intern(mime->c_str(), FALSE));
  if (!data) return std::nullopt;
  gint length = 0;
  const guchar* bytes = gtk_selection_data_get_data_with_length(data, &length);
  std::optional<ClipboardPixels> out;
  if (bytes && length > 0 && static_cast<std::uint64_t>(length) <= kMaxClipboardFileBytes) {
    if (GdkPixbuf* pixbuf = decode_clipboard_file(*mime, bytes, static_cast<std::size_t>(length))) {
      out = pixbuf_to_rgba(pixbuf);
      g_object_unref(pixbuf);
    }
  }
  gtk_selection_data_free(data);
  return out;
}

std::optional<std::string> clipboard_text() {
  if (!g_ui_ready) return std::nullopt;
  gchar* text = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
  if (!text) return std::nullopt;
  std::string out(text);
  g_free(text);
  return out;
}

void set_clipboard_text(const std::string& text) {
  if (!g_ui_ready) return;
  GtkClipboard* clip = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  gtk_clipboard_set_text(clip, text.c_str(), static_cast<gint>(text.size()));
  gtk_clipboard_store(clip);
}

bool open_with_default_app(const std::filesystem::path& path) {
  gchar* uri = g_filename_to_uri(std::filesystem::absolute(path).c_str(), nullptr, nullptr);
  if (!uri) return false;
  bool ok = launch_uri(uri);
  g_free(uri);
  return ok;
}

bool show_in_folder(const std::filesystem::path& path) {
  std::filesystem::path absolute = std::filesystem::absolute(path);
  gchar* uri = g_filename_to_uri(absolute.c_str(), nullptr, nullptr);
  bool shown = false;
  if (uri) {
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (bus) {
      const gchar* items[] = {uri, nullptr};
      GVariant* reply = g_dbus_connection_call_sync(
          bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1",
          "ShowItems", g_variant_new("(^ass)", items, ""), nullptr, G_DBUS_CALL_FLAGS_NONE, 3000, nullptr, &error);
      if (reply) {
        shown = true;
        g_variant_unref(reply);
      }
      g_object_unref(bus);
    }
    if (error) g_error_free(error);
    g_free(uri);
  }
  return shown || open_with_default_app(absolute.parent_path());
}

bool open_url(const std::string& url) {
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return false;
  return launch_uri(url.c_str());
}

}  // namespace vantrel::platform
