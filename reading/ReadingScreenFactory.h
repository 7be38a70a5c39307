#pragma once
// The reading screen as the session's holder builds it: the screen template instantiated
// under the screen's parent with one fresh `UIBookInfo`, held weakly (the object tree owns
// the screen).
#include "engine/core/Ref.h"
#include "story/UIController.h"

#include <string>

#include <memory>

namespace engine {
class Object;
class Template;
} // namespace engine

// "UI/StandartUI/StandartUI", or the "_2" template for a book drawn with full-height heroes.
std::string ReadingScreenTemplatePath(const std::string& bookId);

// A copy of `source` under `parent` whose screen component is a fresh one (any the template
// carries is dropped), made `UIBookInfo::Instance`.
BookScreenPtr BuildReadingScreen(const engine::Template& source, engine::Object* parent,
                                                const std::string& bookId);

// A factory that builds each book's screen under `parent` (the screen's canvas).
UIController::ScreenFactory MakeReadingScreenFactory(engine::Ref<engine::Object> parent);
