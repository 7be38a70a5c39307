#pragma once
// An on-screen log: each line goes to the console as the logger writes it and is appended
// to a text element, whatever the platform. The first one created is the process-wide
// instance.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/TextElement.h"
#include "foundation/CompositeFormat.h"

#include <string_view>

class OwnLog : public engine::Component {
  public:
    static inline OwnLog* Instance = nullptr;

    engine::Ref<engine::TextElement> log;
    bool isEditor = true;

    void Log(std::string_view message);
    void LogWarning(std::string_view message);
    void LogError(std::string_view message);
    void LogFormat(std::string_view format, const FormatArgs& args);

    void awake() override;
    ~OwnLog() override;

    template <class V> void fields(V& v) { v("log", log); }

  private:
    void append(std::string_view head, std::string_view message);
};
ENGINE_REGISTER_COMPONENT(OwnLog, engine::Component, "OwnLog");
