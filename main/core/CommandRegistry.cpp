/*
 * Keeps one process-wide registry of command handlers, tool windows and change observers. The
 * registry is created on first use. Each Register, RegisterTool and Clear call that changes it
 * runs every observer afterwards.
 */
#include "main/core/CommandRegistry.h"

#include <QHash>
#include <QMap>

namespace commands {

namespace {

struct Registry {
    QHash<QString, Handler> handlers;
    QHash<QString, ToolWindow> tools;
    QMap<int32_t, std::function<void()>> observers;
    // Ids start at 1 and only grow, so a removed observer's id is never handed out again.
    int32_t nextObserver = 1;
};

Registry& registry() {
    static Registry r;
    return r;
}

void changed() {
    // A copy: an observer may add or remove observers.
    const auto observers = registry().observers;
    // The loop runs over a copy, so an observer that adds or removes observers leaves this loop
    // intact.
    for (const auto& o : observers) o();
}

}  // namespace

void Register(const QString& key, Handler handler) {
    // Inserting replaces any handler already under the key.
    if (handler) registry().handlers.insert(key, std::move(handler));
    else registry().handlers.remove(key);
    changed();
}

void Unregister(const QString& key) { Register(key, Handler()); }

Handler Find(const QString& key) { return registry().handlers.value(key); }

void RegisterTool(const QString& key, ToolWindow window) {
    if (window.open) registry().tools.insert(key, std::move(window));
    else registry().tools.remove(key);
    changed();
}

const ToolWindow* FindTool(const QString& key) {
    const auto it = registry().tools.constFind(key);
    // The pointer points into the hash, which a later RegisterTool may rehash, so it should not be
    // held across registrations.
    return it == registry().tools.constEnd() ? nullptr : &it.value();
}

bool IsRegistered(const QString& key) { return registry().handlers.contains(key) || registry().tools.contains(key); }

int32_t AddObserver(std::function<void()> observer) {
    const int32_t id = registry().nextObserver++;
    registry().observers.insert(id, std::move(observer));
    return id;
}

void RemoveObserver(int32_t id) { registry().observers.remove(id); }

// Observers stay registered and are told once.
void Clear() {
    registry().handlers.clear();
    registry().tools.clear();
    changed();
}

}  // namespace commands
