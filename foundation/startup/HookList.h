#pragma once
// The hooks of the seams between subsystems, each by name with the subsystem whose wiring
// fills it and whether it is set now. A seam lists its hooks once, beside them:
//
//   template <class V> static void Hooks(V& v) { v("canvasWidth", "home", canvasWidth); }
//
// (an instance seam has a member `hooks(V&) const`; "scene" is the filler of a hook that a
// component of the main scene fills itself when it is created). The start-up walks every seam the wiring
// touched to log what is still unset; the wiring tests walk them per subsystem.
#include <string>
#include <string_view>
#include <vector>

// Empties every hook of a static seam (a new run of the game in one process).
struct HookClearer {
    template <class H> void operator()(const char*, const char*, H& hook) { hook = H{}; }
};
template <class T> void ClearStaticHooks() {
    HookClearer clear;
    T::Hooks(clear);
}

class HookList {
  public:
    struct Entry {
        std::string name; // "Seam.hook"
        std::string filledBy;
        bool set = false;
    };

    // A static seam (T::Hooks) or an instance seam (t.hooks).
    template <class T> void addStatic(std::string_view seam) {
        Scope scope(*this, seam);
        T::Hooks(*this);
    }
    template <class T> void add(std::string_view seam, const T& instance) {
        Scope scope(*this, seam);
        instance.hooks(*this);
    }

    // The visitor the seams call.
    template <class H> void operator()(const char* name, const char* filledBy, const H& hook) {
        entries_.push_back({seam_ + name, filledBy, static_cast<bool>(hook)});
    }

    const std::vector<Entry>& entries() const { return entries_; }
    // Names of the unset hooks, of one filler or of all.
    std::vector<std::string> unset(std::string_view filledBy = {}) const;

  private:
    struct Scope {
        Scope(HookList& list, std::string_view seam) : list_(list) { list_.seam_ = std::string(seam) + "."; }
        ~Scope() { list_.seam_.clear(); }
        HookList& list_;
    };
    std::vector<Entry> entries_;
    std::string seam_;
};
