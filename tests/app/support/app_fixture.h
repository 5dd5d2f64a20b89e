// A small in-memory application for tests: two pages of plain elements and a
// fake platform.
#pragma once

#include <memory>

#include "app/state/editor_app.h"
#include "support/test_support.h"
#include "app/support/fake_services.h"

namespace vantrel::test {

inline ComicElement make_test_element(ElementKind kind, double x, bool locked = false) {
  ComicElement e;
  e.id = Uuid::random_v4();
  e.kind = kind;
  e.frame = {{x, 10}, {100, 50}};
  e.isLocked = locked;
  return e;
}

// Elements start 10 apart but are 100 wide, so neighbours overlap: with the default three, x is 0,
// 10 and 20. Ids are random, so two projects made here never compare equal by id.
inline ComicProject make_test_project(std::size_t pages = 2, std::size_t elements = 3) {
  ComicProject p;
  p.id = Uuid::random_v4();
  p.title = "Test Comic";
  for (std::size_t i = 0; i < pages; ++i) {
    ComicPage page;
    page.id = Uuid::random_v4();
    page.name = "Page " + std::to_string(i + 1);
    for (std::size_t k = 0; k < elements; ++k)
      page.elements.push_back(make_test_element(ElementKind::Panel, 10.0 * static_cast<double>(k)));
    p.pages.push_back(std::move(page));
  }
  return p;
}

// Members are built in the order declared: the services need the folder and the app needs the
// services, so keep this order.
struct AppFixture {
  std::filesystem::path settings = scratch_dir("app-settings");
  FakeServices services{settings};
  EditorApp app{services};
  AppFixture() {
    app.settings_dir = settings;
    // Replaces whatever project the app was constructed with, by plain assignment, so no undo step
    // is recorded here.
    app.project = make_test_project();
  }
};

// A texture that counts how many of its kind are alive.
struct CountingTexture final : Texture {
  // The counter is held by reference and must outlive every texture made with it, since the
  // destructor still writes to it.
  explicit CountingTexture(int& live) : live_(live) { ++live_; }
  ~CountingTexture() override { --live_; }
  std::uintptr_t handle() const override { return 0; }
  int width() const override { return 1; }
  int height() const override { return 1; }
  int& live_;
};

}  // namespace vantrel::test
