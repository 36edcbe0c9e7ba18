/*
 * Unpacks the argument a named message carries and passes it to the handler a component holds
 * under that name.
 */
#include "engine/Component.h"

#include "engine/Object.h"

namespace engine {

int ArgInt(const MessageArg& a) {
    if (auto* i = std::get_if<int>(&a)) return *i;
    return 0;
}

std::string ArgString(const MessageArg& a) {
    if (auto* s = std::get_if<std::string>(&a)) return *s;
    if (auto* i = std::get_if<int>(&a)) return std::to_string(*i);
    return {};
}

World& Component::world() const { return object_->world(); }

// False means no handler has this name; true says that one ran, not what it achieved.
bool Component::HandleMessage(const std::string& name, const MessageArg& arg) {
    auto it = handlers_.find(name);
    if (it == handlers_.end()) return false;
    it->second(arg);
    return true;
}

}  // namespace engine
