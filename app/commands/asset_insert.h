// Placing an asset chosen in the asset library on the current page.
#pragma once

#include "app/state/asset_entry.h"
#include "app/state/editor_app.h"

namespace vantrel {

// Undo step, then (with a valid page) a balloon or sticker centred on the page
// holding the drawing, selected alone, with the status "Inserted: {name}".
// The library closes either way.
void insert_asset(EditorApp& app, const AssetEntry& entry);

}  // namespace vantrel
