#pragma once

#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include "shell/context.h"
#include "forms/form.h"

namespace tav::shell {

// One instance per screen class, as the screens refer to each other by class: the live
// instance while it is loaded, a fresh one once it has been unloaded. An unloaded screen's
// handler may still be running below a nested modal screen, so it is only destroyed by
// collectGarbage(), which the front end calls when no handler runs.
class Screens {
  public:
    void bind(Context& context) { context_ = &context; }

    template <class T>
    T& get() {
        auto& slot = live_[std::type_index(typeid(T))];
        if (slot && slot->wasUnloaded()) graveyard_.push_back(std::move(slot));
        if (!slot) slot = std::make_unique<T>(*context_);
        return static_cast<T&>(*slot);
    }

    // The live instance, if the screen has been created and not unloaded.
    template <class T>
    T* find() const {
        auto it = live_.find(std::type_index(typeid(T)));
        if (it == live_.end() || !it->second || it->second->wasUnloaded()) return nullptr;
        return static_cast<T*>(it->second.get());
    }

    void collectGarbage() { graveyard_.clear(); }

  private:
    Context* context_ = nullptr;
    std::map<std::type_index, std::unique_ptr<forms::Form>> live_;
    std::vector<std::unique_ptr<forms::Form>> graveyard_;
};

}  // namespace tav::shell
