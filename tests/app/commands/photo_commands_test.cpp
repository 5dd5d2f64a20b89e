/*
 * Checks how photo files get from a dialog or a file list into panels, image layers and new pages.
 * PhotoFiles writes real and broken files to a scratch directory, and the fixture's services
 * answer the dialogs with those paths. A file is first read, then test-decoded, and its original
 * bytes are stored in the element. Problems are found before the undo step is pushed, so a failed
 * import leaves the project and the undo stack alone. The exception to that order is the crop
 * reset, which pushes its step even for a locked element.
 */
#include "app/commands/photo_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <webp/encode.h>

#include "app/commands/element_commands.h"
#include "app/support/app_fixture.h"
#include "app/support/undo_check.h"
#include "export/jpeg_encoder.h"
#include "export/png_encoder.h"

namespace vantrel {
namespace {

using test::AppFixture;
using test::expect_one_undoable_step;
using test::make_test_element;
using Bytes = std::vector<std::uint8_t>;

// Looks up the shown page on each call. After a command that changes current_page the result
// belongs to another page, and adding pages can invalidate a reference kept from before, so call
// it again instead of storing it.
std::vector<ComicElement>& elements(AppFixture& f) { return f.app.project.pages[f.app.current_page].elements; }

// Small real image files, made with the encoders the program ships.
struct PhotoFiles {
  // Declared first because the paths below are built from it during member initialisation.
  std::filesystem::path dir = test::scratch_dir("photo-files");
  // The broken files carry a .png name, so the extension cannot give them away, and b.JPG has an
  // upper-case one. Nothing is ever written to the path called missing.
  std::filesystem::path png = dir / "a.png", jpeg = dir / "b.JPG", webp = dir / "c.webp", svg = dir / "d.svg",
                        corrupt = dir / "e.png", truncated = dir / "f.png", fifo = dir / "g.png",
                        missing = dir / "none.png";
  Bytes png_bytes;

  // The 6 by 4 images need 96 bytes as RGBA and 72 as RGB. Calling value() on the encoder results
  // assumes that encoding succeeds.
  PhotoFiles() {
    const std::uint32_t w = 6, h = 4;
    Bytes rgba(w * h * 4, 200), rgb(w * h * 3, 90);
    png_bytes = encode_png_rgba(rgba, w, h).value();
    write(png, png_bytes);
    write(jpeg, encode_jpeg_rgb(rgb, w, h, 90).value());
    std::uint8_t* out = nullptr;
    // The stride is 6 * 4 = 24 bytes a row. The encoder allocates the output and leaves it to the
    // caller, so the bytes are copied out before WebPFree.
    std::size_t size = WebPEncodeLosslessRGBA(rgba.data(), w, h, static_cast<int>(w * 4), &out);
    write(webp, Bytes(out, out + size));
    WebPFree(out);
    test::write_file(svg, R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10"/></svg>)");
    test::write_file(corrupt, "this is not an image at all");
    // Forty bytes cover the 8-byte PNG signature and the 25-byte header chunk, so the file starts
    // like a proper PNG and breaks off in the chunk after it.
    write(truncated, Bytes(png_bytes.begin(), png_bytes.begin() + 40));
    ::mkfifo(fifo.c_str(), 0600);  // a FIFO named like a photo must not block the read
  }
  // The explicit length matters: image data contains zero bytes, which would end a plain C string
  // early.
  static void write(const std::filesystem::path& p, const Bytes& b) {
    test::write_file(p, std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
  }
  Bytes bytes_of(const std::filesystem::path& p) const {
    std::string s = test::read_file(p);
    return Bytes(s.begin(), s.end());
  }
};

// Reading and decoding are separate checks. The corrupt and truncated files read well and fail at
// decoding, while the FIFO, the directory, the missing path and the device are refused at the
// read. A device such as /dev/zero has no end, so reading it to the end would never finish.
TEST(PhotoFile, ReadsOnlyRegularFilesAndChecksByDecoding) {
  PhotoFiles files;
  struct Case {
    std::filesystem::path path;
    bool reads;
    bool decodes;
  };
  const Case cases[] = {
      {files.png, true, true},         {files.jpeg, true, true},      {files.webp, true, true},
      {files.svg, true, true},         {files.corrupt, true, false},  {files.truncated, true, false},
      {files.fifo, false, false},      {files.dir, false, false},     {files.missing, false, false},
      {"/dev/zero", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto bytes = read_photo_file(c.path);
    ASSERT_EQ(bytes.ok(), c.reads);
    // There is nothing to decode after a failed read, and the expected value is false there.
    if (bytes) {
      EXPECT_EQ(photo_decodes(*bytes), c.decodes);
    }
  }
  EXPECT_EQ(read_photo_file(files.missing).error(), "No such file or directory");
  EXPECT_EQ(photo_dialog_filter().name, "Images");
  EXPECT_EQ(photo_dialog_filter().extensions, (std::vector<std::string>{"png", "jpg", "jpeg", "webp", "bmp", "svg"}));
}

TEST(ImportPhotoIntoPanel, StoresTheFileBytesOfEachFormat) {
  PhotoFiles files;
  for (const auto& path : {files.png, files.jpeg, files.webp, files.svg}) {
    SCOPED_TRACE(path);
    AppFixture f;
    // The import goes to the second element while the first one is selected, which shows that the
    // panel argument decides and not the selection.
    ElementId panel = elements(f)[1].id;
    f.app.select_element(elements(f)[0].id);
    int live = 0;
    // The map holds the sole reference to this texture, so live falls to 0 once the import drops
    // the outdated entry.
    f.app.photo_textures[panel] = {panel, 1, 1, std::make_shared<test::CountingTexture>(live), {}};
    f.services.open_answers = {path};
    // The checks sit inside the callback so that they see the state straight after the command.
    expect_one_undoable_step(f, [&] {
      import_photo_into_panel(f.app, panel);
      EXPECT_EQ(elements(f)[1].imageData->bytes().size(), files.bytes_of(path).size());
      // Byte equality, not just equal size: the file is stored as it is and not encoded again,
      // whatever its format.
      EXPECT_TRUE(std::ranges::equal(elements(f)[1].imageData->bytes(), files.bytes_of(path)));
      EXPECT_EQ(f.app.selected, elements(f)[0].id);  // the selection does not change
      EXPECT_EQ(f.app.status->first, "Photo imported");
      EXPECT_EQ(live, 0);
    });
    ASSERT_EQ(f.services.dialog_calls.size(), 1u);
    EXPECT_EQ(f.services.dialog_calls[0].filters[0].name, "Images");
  }
}

TEST(ImportPhotoIntoPanel, UndoStepsShareThePhotoBytes) {
  PhotoFiles files;
  AppFixture f;
  f.services.open_answers = {files.png};
  import_photo_into_panel(f.app, elements(f)[0].id);
  // Locking and unlocking leaves the element as it was but pushes two more undo steps, both taken
  // while the photo is in place.
  toggle_lock(f.app, elements(f)[1].id);
  toggle_lock(f.app, elements(f)[1].id);
  // Both later undo entries hold the photo through the live project's buffer, not a copy.
  const void* live = elements(f)[0].imageData->identity();
  // Entry 0 was saved before the import and has no photo; entries 1 and 2 were saved before the
  // two toggles. Comparing identity() and not the bytes makes an equal copy fail the test.
  ASSERT_EQ(f.app.undo_stack.size(), 3u);
  EXPECT_EQ(f.app.undo_stack[1].pages[0].elements[0].imageData->identity(), live);
  EXPECT_EQ(f.app.undo_stack[2].pages[0].elements[0].imageData->identity(), live);
  EXPECT_FALSE(f.app.undo_stack[0].pages[0].elements[0].imageData);
  // Two undos take back the toggles and still leave the shared buffer in place; the third takes
  // back the import.
  f.app.undo();
  f.app.undo();
  EXPECT_EQ(elements(f)[0].imageData->identity(), live);
  f.app.undo();
  EXPECT_FALSE(elements(f)[0].imageData);
}

TEST(ImportPhotoIntoPanel, ProblemsStopBeforeAnyChange) {
  PhotoFiles files;
  struct Case {
    std::optional<std::filesystem::path> answer;
    std::optional<std::string> status;
  };
  // A cancelled dialog stays silent. Read failures give the reason after a fixed prefix, while
  // files that read but do not decode share one message.
  const Case cases[] = {
      {std::nullopt, std::nullopt},  // cancelled
      {files.missing, "Failed to read image: No such file or directory"},
      {files.dir, "Failed to read image: Is a directory"},
      {files.fifo, "Failed to read image: not a regular file"},
      {files.corrupt, "Unsupported or corrupt image file"},
      {files.truncated, "Unsupported or corrupt image file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer ? c.answer->string() : "cancel");
    AppFixture f;
    f.services.open_answers = {c.answer};
    ComicProject before = f.app.project.clone();
    import_photo_into_panel(f.app, elements(f)[0].id);
    EXPECT_TRUE(f.app.undo_stack.empty());
    EXPECT_EQ(f.app.project, before);
    // An unset status is expected as nullopt, so an empty message would not pass for silence.
    EXPECT_EQ(f.app.status ? std::optional(f.app.status->first) : std::nullopt, c.status);
  }
  // Chinese mode: the read error stays English, the decode message is Chinese.
  AppFixture f;
  f.app.chinese = true;
  f.services.open_answers = {files.corrupt};
  import_photo_into_panel(f.app, elements(f)[0].id);
  EXPECT_EQ(f.app.status->first, "无法识别或已损坏的图片文件");
}

TEST(AddPhotoLayer, NewImageAtTheCentreOrNothingAtAll) {
  PhotoFiles files;
  AppFixture f;
  f.services.open_answers = {files.jpeg};
  expect_one_undoable_step(f, [&] {
    add_photo_layer(f.app);
    const ComicElement& e = elements(f).back();
    EXPECT_EQ(e.kind, ElementKind::Image);
    // The middle of the frame is placed at 306, not its left edge: an image 200 wide would start
    // at 206.
    EXPECT_DOUBLE_EQ(e.frame.origin.x + e.frame.size.width / 2, 306);
    EXPECT_EQ(e.imageData->size(), files.bytes_of(files.jpeg).size());
    EXPECT_EQ(f.app.selected, e.id);
    EXPECT_EQ(f.app.status->first, "Added photo layer");
  });
  AppFixture g;
  g.services.open_answers = {files.missing};
  add_photo_layer(g.app);
  EXPECT_FALSE(g.app.status);  // silent on a read failure
  // The same app is used again. The read failure left no status, so the message checked next comes
  // from the decode failure.
  g.services.open_answers = {files.corrupt};
  add_photo_layer(g.app);
  EXPECT_EQ(g.app.status->first, "Unsupported or corrupt image file");
  // Covers both failed calls: neither one pushed an undo step.
  EXPECT_TRUE(g.app.undo_stack.empty());
}

TEST(ResetPhotoCrop, ResetsFramingUnlessLocked) {
  AppFixture f;
  elements(f)[1].imageScale = 2.5;
  elements(f)[1].imageOffsetX = 7;
  expect_one_undoable_step(f, [&] {
    reset_photo_crop(f.app, elements(f)[1].id);
    EXPECT_EQ(f.app.status->first, "Photo crop reset");
  });
  EXPECT_EQ(elements(f)[1].imageScale, 1.0);
  EXPECT_EQ(elements(f)[1].imageOffsetX, 0.0);
  EXPECT_EQ(elements(f)[1].imageOffsetY, 0.0);

  // On a locked element the reset still pushes its undo step, but the project stays equal to the
  // copy taken before.
  elements(f)[0].isLocked = true;
  elements(f)[0].imageScale = 3;
  ComicProject before = f.app.project.clone();
  // The reset above may have left the flag set, so it is cleared to show that the refused one does
  // not set it.
  f.app.dirty = false;
  reset_photo_crop(f.app, elements(f)[0].id);
  EXPECT_EQ(f.app.undo_stack.back(), before);
  EXPECT_EQ(f.app.project, before);
  EXPECT_FALSE(f.app.dirty);
}

// A page of panels: `empty` empty unlocked ones, then `filled` holding a photo.
void panels(AppFixture& f, std::size_t empty, std::size_t filled) {
  // The fixture's own elements are removed, so the two counts describe the page exactly.
  elements(f).clear();
  for (std::size_t i = 0; i < empty + filled; ++i) {
    // The x position falls by 50 for each panel: 300, 250, 200. List order is therefore the
    // reverse of left to right, and code that sorted by position would fill the wrong panel.
    ComicElement p = make_test_element(ElementKind::Panel, 300.0 - 50.0 * static_cast<double>(i));
    // One byte is no decodable image, but having image data at all is what makes a panel count as
    // filled.
    if (i >= empty) p.set_image(ImageData(Bytes{1}));
    elements(f).push_back(p);
  }
}

TEST(ImportPhotosIntoPanels, TheWorkedExampleFillsTwoPanelsAndAddsOnePage) {
  PhotoFiles files;
  AppFixture f;
  // Cut to one page, so the added page is at index 1.
  f.app.project.pages.resize(1);
  panels(f, 2, 0);
  ElementId first = elements(f)[0].id, second = elements(f)[1].id;
  // Both editing states are switched on to show that the import ends them when it moves to the new
  // page.
  f.app.inline_edit = first;
  f.app.edit_corners = true;
  expect_one_undoable_step(f, [&] {
    // The first two files fill the two empty panels. The other three do not fit, so one grid page
    // with four panels is added and its last panel stays empty.
    import_photos_into_panels(f.app, {files.png, files.jpeg, files.webp, files.png, files.svg}, std::nullopt);
    EXPECT_EQ(f.app.status->first, "Imported 5 photos across 1 new page(s)");
    ASSERT_EQ(f.app.project.pages.size(), 2u);
    EXPECT_EQ(f.app.current_page, 1u);
    EXPECT_FALSE(f.app.inline_edit);
    EXPECT_FALSE(f.app.edit_corners);
    EXPECT_TRUE(f.app.fit_requested);
    const auto& p0 = f.app.project.pages[0].elements;
    // Unchanged ids show that the existing panels were filled in place and not replaced.
    EXPECT_EQ(p0[0].id, first);
    EXPECT_EQ(p0[0].imageData->size(), files.png_bytes.size());
    EXPECT_EQ(p0[1].id, second);
    EXPECT_EQ(p0[1].imageData->size(), files.bytes_of(files.jpeg).size());
    // Page 2: the four-panel grid, first three panels in list order.
    const auto& p1 = f.app.project.pages[1].elements;
    // Other kinds of elements are filtered out, so the indexes below count panels alone. The
    // pointers stay valid because the page is not changed after this.
    std::vector<const ComicElement*> grid;
    for (const auto& e : p1)
      if (e.kind == ElementKind::Panel) grid.push_back(&e);
    ASSERT_EQ(grid.size(), 4u);
    EXPECT_EQ(grid[0]->imageData->size(), files.bytes_of(files.webp).size());
    EXPECT_EQ(grid[1]->imageData->size(), files.png_bytes.size());
    EXPECT_EQ(grid[2]->imageData->size(), files.bytes_of(files.svg).size());
    EXPECT_FALSE(grid[3]->imageData);
    EXPECT_EQ(f.app.selected, grid[2]->id);
    // The two pages are stamped one after the other with consecutive revisions, although the
    // import is a single undo step.
    EXPECT_EQ(f.app.page_revisions[f.app.project.pages[0].id], f.app.page_revisions[f.app.project.pages[1].id] - 1);
  });
}

TEST(ImportPhotosIntoPanels, PlacementTable) {
  PhotoFiles files;
  struct Case {
    const char* name;
    std::size_t empty, filled;
    std::size_t file_count;
    std::size_t pages_after;
    std::size_t new_images;  // image elements added to the first page
    const char* status;
  };
  // A single file with no empty panel becomes an image layer and adds no page. Several files add a
  // page once they outnumber the empty panels: two files with one empty panel take the fixture
  // from two pages to three.
  const Case cases[] = {
      {"one file, no empty panel: an image layer", 0, 2, 1, 2, 1, "Photo imported into panel"},
      {"two files, no empty panel: a new page", 0, 2, 2, 3, 0, "Imported 2 photos across 1 new page(s)"},
      {"two files, one empty panel: still a new page", 1, 1, 2, 3, 0, "Imported 2 photos across 1 new page(s)"},
      {"three files, three empty panels", 3, 0, 3, 2, 0, "Imported 3 photos"},
      {"one file, one empty panel", 1, 0, 1, 2, 0, "Photo imported into panel"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AppFixture f;
    panels(f, c.empty, c.filled);
    // The same file is repeated because this table checks counts and placement, not which photo
    // went where.
    std::vector<std::filesystem::path> list(c.file_count, files.png);
    import_photos_into_panels(f.app, list, std::nullopt);
    EXPECT_EQ(f.app.status->first, c.status);
    EXPECT_EQ(f.app.project.pages.size(), c.pages_after);
    std::size_t images = 0;
    // The comparison adds 1 for an image element and 0 for any other.
    for (const auto& e : f.app.project.pages[0].elements) images += e.kind == ElementKind::Image;
    EXPECT_EQ(images, c.new_images);
    if (c.new_images) {
      const ComicElement& e = f.app.project.pages[0].elements.back();
      EXPECT_DOUBLE_EQ(e.frame.origin.x + e.frame.size.width / 2, 306);
      EXPECT_EQ(f.app.selected, e.id);
    }
    // One step even when the import also added a page, so a single undo takes back the whole
    // batch.
    EXPECT_EQ(f.app.undo_stack.size(), 1u);
  }
}

TEST(ImportPhotosIntoPanels, ListOrderLocksAndTheTarget) {
  PhotoFiles files;
  AppFixture f;
  panels(f, 3, 0);  // list order runs right to left on the page
  elements(f)[0].isLocked = true;
  ComicElement target = make_test_element(ElementKind::Image, 10);
  elements(f).push_back(target);
  // The target comes first although it is last in the list and is not a panel. The locked panel at
  // index 0 is passed over, so the files land at indexes 3, 1 and 2.
  import_photos_into_panels(f.app, {files.webp, files.png, files.jpeg}, target.id);
  // The target gets the first file; the rest fill the unlocked empty panels in list order.
  EXPECT_EQ(elements(f)[3].imageData->size(), files.bytes_of(files.webp).size());
  EXPECT_FALSE(elements(f)[0].imageData);
  EXPECT_EQ(elements(f)[1].imageData->size(), files.png_bytes.size());
  EXPECT_EQ(elements(f)[2].imageData->size(), files.bytes_of(files.jpeg).size());
  // The selection ends on the element filled last, not on the target.
  EXPECT_EQ(f.app.selected, elements(f)[2].id);
  EXPECT_EQ(f.app.status->first, "Imported 3 photos");

  // A target that is not on the current page: the file becomes an image layer.
  AppFixture g;
  import_photos_into_panels(g.app, {files.png}, g.app.project.pages[1].elements[0].id);
  // The shown page has empty panels, yet an unknown target does not fall back to them; a new image
  // is appended.
  EXPECT_EQ(elements(g).back().kind, ElementKind::Image);
  EXPECT_FALSE(g.app.project.pages[1].elements[0].imageData);
}

TEST(ImportPhotosIntoPanels, UnusableFilesAreSkippedAndReportedOnlyWhenNothingIsLeft) {
  PhotoFiles files;
  AppFixture f;
  ComicProject before = f.app.project.clone();
  // Five files fail for different reasons, but the batch reports one general message instead of
  // one for each file.
  import_photos_into_panels(f.app, {files.corrupt, files.fifo, files.missing, files.truncated, "/dev/zero"},
                            std::nullopt);
  EXPECT_EQ(f.app.status->first, "Unsupported or corrupt image file");
  EXPECT_TRUE(f.app.undo_stack.empty());
  EXPECT_EQ(f.app.project, before);

  AppFixture g;
  // An empty list is silent, unlike a list in which every file failed.
  import_photos_into_panels(g.app, {}, std::nullopt);
  EXPECT_FALSE(g.app.status);
  EXPECT_TRUE(g.app.undo_stack.empty());

  AppFixture h;
  // Unusable files are dropped before the photos are counted. Three paths with one good photo
  // therefore get the wording for a single import, and that photo takes the first panel.
  import_photos_into_panels(h.app, {files.corrupt, files.png, files.missing}, std::nullopt);
  EXPECT_EQ(h.app.status->first, "Photo imported into panel");
  EXPECT_EQ(elements(h)[0].imageData->size(), files.png_bytes.size());

  AppFixture z;
  z.app.chinese = true;
  // No empty panel and two files, so one page has to be added.
  panels(z, 0, 1);
  import_photos_into_panels(z.app, {files.png, files.png}, std::nullopt);
  EXPECT_EQ(z.app.status->first, "已导入 2 张照片（自动新增 1 页）");
}

TEST(ChoosePhotos, OnePhotoForASuitableSelectionElseABatch) {
  PhotoFiles files;
  AppFixture f;
  ElementId panel = elements(f)[2].id;
  f.app.select_element(panel);
  f.services.open_answers = {files.png};
  // Both dialogs have an answer ready with different files, so the stored bytes tell which one was
  // used: png for the single photo, jpeg and webp for the batch.
  f.services.open_files_answer = {files.jpeg, files.webp};
  choose_photos(f.app);
  EXPECT_EQ(elements(f)[2].imageData->size(), files.png_bytes.size());
  EXPECT_EQ(f.app.status->first, "Photo imported");

  // A locked selection goes to the batch dialog instead.
  AppFixture g;
  elements(g)[2].isLocked = true;
  g.app.select_element(elements(g)[2].id);
  g.services.open_files_answer = {files.jpeg, files.webp};
  choose_photos(g.app);
  // The two photos go to the panels at indexes 0 and 1; the locked selection is not filled.
  EXPECT_EQ(g.app.status->first, "Imported 2 photos");
  EXPECT_TRUE(elements(g)[0].imageData);
  EXPECT_TRUE(elements(g)[1].imageData);

  AppFixture cancelled;
  // Nothing is selected and no answer is set, so the batch dialog counts as cancelled. The single
  // recorded call shows that no second dialog follows.
  choose_photos(cancelled.app);
  EXPECT_TRUE(cancelled.app.undo_stack.empty());
  EXPECT_EQ(cancelled.services.dialog_calls.size(), 1u);
}

}  // namespace
}  // namespace vantrel
