#pragma once
// The reading screen as the facade builds it: the screen template instantiated under the
// screen's parent with one fresh `UIBookInfo`, seen by the facade through a proxy that holds
// only a weak reference to it (the object tree owns the screen).
#include "engine/core/Ref.h"
#include "reading/UIController.h"

#include <string>

#include <memory>

namespace engine {
class Object;
class Template;
} // namespace engine

// "UI/StandartUI/StandartUI", or the "_2" template for a book drawn with full-height heroes.
std::string ReadingScreenTemplatePath(const std::string& bookId);

// A copy of `source` under `parent` whose screen component is a fresh one (any the template
// carries is dropped), made `UIBookInfo::Instance`, and the facade's proxy of it.
std::unique_ptr<IBookScreen> BuildReadingScreen(const engine::Template& source, engine::Object* parent,
                                                const std::string& bookId);

// A factory that builds each book's screen under `parent` (the screen's canvas).
UIController::ScreenFactory MakeReadingScreenFactory(engine::Ref<engine::Object> parent);
