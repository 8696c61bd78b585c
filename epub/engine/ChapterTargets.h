#pragma once

#include "engine/BookmarkIndex.h"
#include "engine/ChapterPlan.h"

#include <html/HTMLEngine.h>

#include <string>
#include <unordered_map>

namespace EPUB::engine {

// Tells the renderer which file holds every id of the flows, so links cross files, how deep
// each bookmark target's bookmark sits and what kind of section it starts, and the title of
// each chapter's file.
void recordIdLocations(const ChapterPlan& plan, const BookmarkIndex& bookmarks, HTML::IdLocations& locations);

// Where each bookmark destination that exists is: "file.html" where the id starts its file,
// else "file.html#" + its XHTML id. Destinations found nowhere are left out.
std::unordered_map<std::string, std::string> navigationTargets(const ChapterPlan& plan, const BookmarkIndex& bookmarks);

}  // namespace EPUB::engine
