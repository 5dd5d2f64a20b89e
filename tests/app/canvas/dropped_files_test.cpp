// Dropped files: extensions, projects before pictures, the Unsaved Changes prompt,
// the drop target under the pointer, files that are not regular, and the overlay.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/canvas/dropped_files.h"
#include "app/frame/frame_update.h"
#include "app/support/gesture_script.h"
#include "export/png_encoder.h"
#include "model/document_json.h"

namespace vantrel {
namespace {

using test::element_at;
using test::GestureScript;

// Only the last extension of the file name counts: a.cbz.txt is no project, a dot in a folder name
// means nothing, and .png is a name without an extension. The byte 0xff is outside ASCII, so the
// case folding has to cope with it and match nothing.
TEST(DroppedFiles, ExtensionsIgnoreAsciiCaseAndNeedANameBeforeTheDot) {
  struct Row {
    const char* path;
    bool project, image;
  } rows[] = {
      {"/x/a.CBZ", true, false},     {"/x/a.cbz.txt", false, false}, {"/x/comic.vantrel", true, false},
      {"/x/doc.Json", true, false},  {"/x/p.JPEG", false, true},     {"/x/p.webp", false, true},
      {"/x/.png", false, false},     {"/x/png", false, false},       {"/x.png/readme", false, false},
      {"/x/p.svg", false, true},     {"/x/p.tiff", false, false},    {"/x/p.\xff", false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.path);
    EXPECT_EQ(is_project_path(r.path), r.project);
    EXPECT_EQ(is_image_path(r.path), r.image);
  }
  // The filter keeps the paths in the order given and leaves their spelling alone.
  EXPECT_EQ(supported_image_paths({"/a.png", "/b.txt", "/c.BMP"}),
            (std::vector<std::filesystem::path>{"/a.png", "/c.BMP"}));
  // An empty path is left out, so later steps see only entries that name something.
  EXPECT_EQ(dropped_file_paths({"", "/a.png"}), (std::vector<std::filesystem::path>{"/a.png"}));
}

// A page with an empty panel, a balloon over a second panel and a locked panel, plus
// real files to drop.
struct DropFixture {
  GestureScript g;
  // Has to stay above the paths below: members are initialised in the order of declaration, and
  // those paths are built from this one.
  std::filesystem::path dir = test::scratch_dir("dropped-files");
  // The upper case extensions carry the case rule into real drops. There are two projects so that
  // a test can tell which one was opened.
  std::filesystem::path png = dir / "photo.PNG", text = dir / "notes.txt", project = dir / "other.JSON",
                        project2 = dir / "second.json", folder_png = dir / "folder.png", fifo = dir / "pipe.json";
  DropFixture() {
    // 4 x 4 pixels of 4 bytes each, 64 bytes in all, encoded into a real PNG because a drop has to
    // decode it.
    std::vector<std::uint8_t> rgba(4 * 4 * 4, 120);
    std::vector<std::uint8_t> bytes = encode_png_rgba(rgba, 4, 4).value();
    // The length is passed explicitly, since PNG data contains zero bytes and would be cut short
    // as a C string.
    test::write_file(png, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    test::write_file(text, "hello");
    ComicProject other = test::make_test_project(3, 1);
    other.title = "Dropped Project";
    test::write_file(project, write_document_json(other));
    other.title = "Second Project";
    test::write_file(project2, write_document_json(other));
    // The name says picture but it is a folder, just as the pipe made next is named like a
    // project. Opening a pipe for reading normally blocks until a writer appears, so careless code
    // would hang the test.
    std::filesystem::create_directories(folder_png);
    ::mkfifo(fifo.c_str(), 0600);
    // The order of these adds fixes the indices used by the tests. The balloon, index 2, covers
    // panel 1 exactly and lies above it because it is added later.
    g.add(element_at(ElementKind::Panel, 100, 100, 100, 100));  // 0: empty panel
    g.add(element_at(ElementKind::Panel, 300, 100, 100, 100));  // 1: under a balloon
    g.add(element_at(ElementKind::Balloon, 300, 100, 100, 100));
    g.add(element_at(ElementKind::Panel, 100, 300, 100, 100)).isLocked = true;  // 3
    g.add(element_at(ElementKind::Image, 300, 300, 100, 100));                   // 4
  }
  // Queues the files in the app and handles them at once. The queue must be empty afterwards
  // whatever became of the files, or they would be dropped again on the next call.
  void drop(std::vector<std::filesystem::path> files, std::optional<Vec2f> at) {
    g.f.app.dropped_files = std::move(files);
    handle_drops(g.f.app, g.view, at);
    EXPECT_TRUE(g.f.app.dropped_files.empty());
  }
  bool has_photo(std::size_t i) { return g.el(i).imageData.has_value(); }
};

TEST(DroppedFiles, APictureGoesIntoTheUnlockedPictureElementUnderThePointerElseTheFirstEmptyPanel) {
  struct Row {
    const char* name;
    std::optional<CanvasPoint> at;
    // Index of the element that must receive the photo. Where the pointer offers no target this is
    // 0, the first empty panel.
    std::size_t filled;
  } rows[] = {
      {"onto an unlocked panel", CanvasPoint{150, 150}, 0},
      {"onto an image element", CanvasPoint{350, 350}, 4},
      {"onto a balloon over a panel: no target", CanvasPoint{350, 150}, 0},
      {"onto a locked panel: no target", CanvasPoint{150, 350}, 0},
      {"without a pointer position", std::nullopt, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    DropFixture d;
    std::optional<Vec2f> at;
    // The rows give page coordinates; the drop takes a pointer position, so the point is
    // converted, and a row without one stays empty.
    if (r.at) at = d.g.at(r.at->x, r.at->y);
    // The text file comes first and must be passed over without stopping the picture behind it.
    d.drop({d.text, d.png}, at);
    EXPECT_TRUE(d.has_photo(r.filled));
    EXPECT_EQ(d.g.f.app.undo_stack.size(), 1u);
    // Neither the panel hidden by the balloon nor the locked one is filled in any row, even though
    // both are empty and two rows point right at them.
    EXPECT_FALSE(d.has_photo(1));
    EXPECT_FALSE(d.has_photo(3));
  }
}

TEST(DroppedFiles, AProjectWinsOverPicturesAndWaitsOnThePromptWhenDirty) {
  {
    SCOPED_TRACE("a picture and two projects: the first project opens");
    DropFixture d;
    // The pointer is over an empty panel that would accept the picture, and the picture comes
    // first in the list, yet the project is what gets handled.
    d.drop({d.png, d.project, d.project2}, d.g.at(150, 150));
    EXPECT_EQ(d.g.f.app.project.title, "Dropped Project");
    EXPECT_FALSE(d.g.f.app.dirty);
  }
  {
    SCOPED_TRACE("unsaved changes: the open waits on the prompt");
    DropFixture d;
    d.g.f.app.dirty = true;
    // A close is already waiting on the prompt; the dropped project must take its place, not queue
    // behind it.
    d.g.f.app.pending_action = PendingAction::close();
    d.drop({d.project}, std::nullopt);
    EXPECT_EQ(d.g.f.app.pending_action, PendingAction::open_path(d.project));
    EXPECT_EQ(d.g.f.app.project.pages.size(), 1u);  // not opened yet
  }
}

TEST(DroppedFiles, OtherFilesFoldersAndPipesAreIgnored) {
  DropFixture d;
  ComicProject before = d.g.f.app.project.clone();
  // A pipe named like a project is refused by the opener without blocking on it, a
  // folder named like a picture is never read.
  d.drop({d.text, d.folder_png, d.fifo, d.dir / "missing.png"}, d.g.at(150, 150));
  // The pipe counts as a project by its name, so the open is tried and fails. The current document
  // has to survive that unchanged.
  EXPECT_EQ(d.g.f.app.project, before);
  EXPECT_FALSE(d.g.f.app.pending_action);
  EXPECT_TRUE(d.g.f.app.undo_stack.empty());
  // A corrupt picture alone: the photo command's message.
  test::write_file(d.dir / "bad.png", "not a picture");
  d.drop({d.dir / "bad.png"}, d.g.at(150, 150));
  ASSERT_TRUE(d.g.f.app.status);
  // The failed open above left a message of its own, so matching this text also shows that the
  // newer message replaces the older one.
  EXPECT_EQ(d.g.f.app.status->first, "Unsupported or corrupt image file");
  // No page to drop on: nothing.
  d.g.f.app.current_page = 7;
  // This picture is valid and filled a panel in the earlier test, so the missing page is the only
  // reason left for nothing to happen.
  d.drop({d.png}, d.g.at(150, 150));
  // Also covers the corrupt picture above: neither drop may leave an undo step behind.
  EXPECT_TRUE(d.g.f.app.undo_stack.empty());
}

TEST(DroppedFiles, AProjectFolderOpensAndAProjectThatCannotBeOpenedSaysWhy) {
  {
    SCOPED_TRACE("a project folder opens as the Open command opens it");
    DropFixture d;
    // Here a folder is accepted: the extension marks it as a project, and its content is read from
    // document.json inside it.
    std::filesystem::path folder = d.dir / "Folder Comic.vantrel";
    std::filesystem::create_directories(folder);
    ComicProject other = test::make_test_project(2, 1);
    other.title = "Folder Project";
    test::write_file(folder / "document.json", write_document_json(other));
    d.drop({folder}, std::nullopt);
    EXPECT_EQ(d.g.f.app.project.title, "Folder Project");
  }
  {
    SCOPED_TRACE("a pipe named like a project: the open's message, the picture beside it ignored");
    DropFixture d;
    ComicProject before = d.g.f.app.project.clone();
    // A project that fails to open does not hand over to the picture beside it: panel 0 under the
    // pointer stays empty, so the document still equals the copy.
    d.drop({d.png, d.fifo}, d.g.at(150, 150));
    EXPECT_EQ(d.g.f.app.project, before);
    ASSERT_TRUE(d.g.f.app.status);
    // A result of 0 from rfind with position 0 means the text starts with this prefix. The reason
    // after it is left open and printed if the check fails.
    EXPECT_EQ(d.g.f.app.status->first.rfind("Open failed: ", 0), 0u) << d.g.f.app.status->first;
  }
  {
    SCOPED_TRACE("a folder named like a picture, alone: the photo command's message");
    DropFixture d;
    d.drop({d.folder_png}, d.g.at(150, 150));
    ASSERT_TRUE(d.g.f.app.status);
    EXPECT_EQ(d.g.f.app.status->first, "Unsupported or corrupt image file");
  }
}

TEST(DroppedFiles, TheOverlayShowsWhileFilesAreDraggedOver) {
  GestureScript g;
  CanvasDisplayList list;
  append_drop_overlay(g.f.app, g.view, list);
  EXPECT_TRUE(list.empty());
  g.f.app.files_dragged_over = true;  // whatever the drag carries
  append_drop_overlay(g.f.app, g.view, list);
  // Stops the test on a wrong size, because the lines below index into the list.
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].kind, CanvasPrim::Kind::PushClip);
  // The tint is a fixed colour with an alpha of 28 out of 255, about 11 percent, so the page shows
  // through. The text instead takes the palette's accent colour at full opacity.
  EXPECT_EQ(list[1].color, (Rgba8{0x15, 0x5B, 0xD0, 28}));
  EXPECT_EQ(list[1].rect, g.view.area);
  EXPECT_EQ(list[2].text, "Drop Photo to Place in Panel");
  EXPECT_EQ(list[2].font_size, 20.0f);
  EXPECT_EQ(list[2].color, (Rgba8{g.f.app.palette.accent.r, g.f.app.palette.accent.g, g.f.app.palette.accent.b, 255}));
  EXPECT_EQ(list[2].p0, g.view.area.centre());
  g.f.app.chinese = true;
  // The overlay is appended to whatever the list holds, so without clearing it index 2 would still
  // be the English text.
  list.clear();
  append_drop_overlay(g.f.app, g.view, list);
  EXPECT_EQ(list[2].text, "松开鼠标将照片导入分镜面板");
}

// Each frame asks the platform whether something is dragged over the window, telling it
// whether the window itself holds a pointer button; the overlay follows the answer and
// goes when the drag leaves, and nothing of the document changes.
TEST(DroppedFiles, EachFrameAsksThePlatformAndTheOverlayFollowsItsAnswer) {
  GestureScript g;
  const ComicProject before = g.f.app.project.clone();
  // The drag enters, stays for a second frame and leaves, so the flag has to be seen both rising
  // and falling. The fourth step varies the button to show that it is passed on.
  struct Step {
    bool over, holds_button;
  } steps[] = {{false, false}, {true, false}, {true, false}, {false, true}, {false, false}};
  for (const Step& step : steps) {
    g.f.services.dragged_over = step.over;
    FrameInput in;
    in.window_holds_button = step.holds_button;
    WindowCommands out;
    run_frame_logic(g.f.app, in, out);
    // Checked first because calling back() on an empty container is undefined.
    ASSERT_FALSE(g.f.services.drag_questions.empty());
    EXPECT_EQ(g.f.services.drag_questions.back(), step.holds_button);
    EXPECT_EQ(g.f.app.files_dragged_over, step.over);
    // A new list for each step, so the count reflects this frame alone: 4 entries during a drag
    // and none otherwise.
    CanvasDisplayList list;
    append_drop_overlay(g.f.app, g.view, list);
    EXPECT_EQ(list.size(), step.over ? 4u : 0u);
  }
  EXPECT_EQ(g.f.services.drag_questions.size(), std::size(steps));  // once a frame
  EXPECT_EQ(g.f.app.project, before);
  EXPECT_FALSE(g.f.app.dirty);
  EXPECT_TRUE(g.f.app.undo_stack.empty());
}

}  // namespace
}  // namespace vantrel
