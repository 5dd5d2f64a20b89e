// Linux implementation of the interface services: GTK 3 native file choosers
// and clipboard, GIO for opening files and addresses, D-Bus for "show in folder".
#include <gio/gio.h>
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
  GdkPixbuf* pixbuf = gtk_clipboard_wait_for_image(clip);
  if (!pixbuf) return std::nullopt;
  ClipboardPixels out;
  int w = gdk_pixbuf_get_width(pixbuf), h = gdk_pixbuf_get_height(pixbuf);
  int channels = gdk_pixbuf_get_n_channels(pixbuf), stride = gdk_pixbuf_get_rowstride(pixbuf);
  bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
  if (w > 0 && h > 0 && gdk_pixbuf_get_bits_per_sample(pixbuf) == 8 && channels >= 3 &&
      static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h) <= (512ull << 20) / 4) {
    out.width = static_cast<std::uint32_t>(w);
    out.height = static_cast<std::uint32_t>(h);
    out.rgba.resize(static_cast<std::size_t>(w) * h * 4);
    const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
    for (int y = 0; y < h; ++y) {
      const guchar* src = pixels + static_cast<std::size_t>(y) * stride;
      std::uint8_t* dst = out.rgba.data() + static_cast<std::size_t>(y) * w * 4;
      for (int x = 0; x < w; ++x) {
        dst[4 * x + 0] = src[x * channels + 0];
        dst[4 * x + 1] = src[x * channels + 1];
        dst[4 * x + 2] = src[x * channels + 2];
        dst[4 * x + 3] = alpha && channels >= 4 ? src[x * channels + 3] : 255;
      }
    }
  }
  g_object_unref(pixbuf);
  if (out.rgba.empty()) return std::nullopt;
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
