// One inspector frame's edit session over a one-element project: the element
// to edit, the before copy and the requests the edits fill.
#pragma once

#include "app/inspector/inspector_requests.h"
#include "app/support/app_fixture.h"

namespace vantrel::test {

struct SectionFixture {
  ComicProject project = make_test_project(1, 1);
  ComicProject before = project.clone();
  InspectorRequests requests;
  EditSession session{before, requests};
  SectionFixture() = default;
  explicit SectionFixture(ElementKind kind) { el().kind = kind; }
  ComicElement& el() { return project.pages[0].elements[0]; }
  ComicElement& element() { return el(); }
  bool committed() const { return requests.changed && requests.pending_snapshot.has_value(); }
};

}  // namespace vantrel::test
