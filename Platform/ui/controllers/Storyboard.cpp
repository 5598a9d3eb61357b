/*
 * Holds a process-wide table of storyboards by name and makes view controllers from their scenes.
 * A definition is checked as a whole before it enters the table, so lookups in a registered
 * storyboard can rely on its initial scene, factories and segue targets. Failures are logged and
 * reported as false or nullptr.
 */
#include "Platform/ui/controllers/Storyboard.h"

#include "Platform/foundation/Log.h"
#include "Platform/ui/controllers/ViewController.h"

namespace platform {

namespace {

std::map<std::string, std::shared_ptr<Storyboard>>& registry() {
  // Allocated once and never deleted, so it stays usable while other statics are destroyed at
  // exit.
  static auto* storyboards = new std::map<std::string, std::shared_ptr<Storyboard>>();
  return *storyboards;
}

// Why the definition cannot be used, or empty when it can.
std::string problemWith(const StoryboardDefinition& definition) {
  // Stops at the first problem found, and that text ends up in the log.
  if (!definition.scenes.contains(definition.initialScene)) {
    return "its initial scene \"" + definition.initialScene + "\" is not one of its scenes";
  }
  for (const auto& [identifier, scene] : definition.scenes) {
    if (!scene.make) return "scene \"" + identifier + "\" has no factory";
    for (const auto& segue : scene.segues) {
      if (!definition.scenes.contains(segue.destinationScene)) {
        return "segue \"" + segue.identifier + "\" of scene \"" + identifier + "\" leads to no scene";
      }
    }
  }
  return {};
}

}  // namespace

bool Storyboard::registerStoryboard(const std::string& name, StoryboardDefinition definition) {
  if (const auto problem = problemWith(definition); !problem.empty()) {
    systemLog("Storyboard \"" + name + "\" not registered: " + problem);
    return false;
  }
  // Registering a name again replaces the entry; whoever still holds the old storyboard keeps it.
  registry()[name] = std::make_shared<Storyboard>(name, std::move(definition));
  return true;
}

void Storyboard::removeAllStoryboards() { registry().clear(); }

std::shared_ptr<Storyboard> Storyboard::storyboardWithName(const std::string& name) {
  const auto it = registry().find(name);
  if (it == registry().end()) {
    systemLog("No storyboard named \"" + name + "\"");
    return nullptr;
  }
  return it->second;
}

std::shared_ptr<ViewController> Storyboard::instantiateInitialViewController() {
  return instantiateViewControllerWithIdentifier(definition_.initialScene);
}

std::shared_ptr<ViewController> Storyboard::instantiateViewControllerWithIdentifier(const std::string& identifier) {
  const auto it = definition_.scenes.find(identifier);
  if (it == definition_.scenes.end()) {
    systemLog("Storyboard \"" + name_ + "\" has no scene \"" + identifier + "\"");
    return nullptr;
  }
  auto controller = it->second.make(*this);
  if (!controller) {
    systemLog("Storyboard \"" + name_ + "\": scene \"" + identifier + "\" made no view controller");
    return nullptr;
  }
  // shared_from_this needs a storyboard owned by a shared_ptr, as the registry's are. Both fields
  // are set after the factory returns, so the controller's constructor cannot read them yet.
  controller->storyboard_ = shared_from_this();
  controller->sceneIdentifier_ = identifier;
  return controller;
}

// The pointer leads into this storyboard's own definition, so it must not outlive the storyboard.
// If two segues of a scene share an identifier, the first is found.
const SegueDefinition* Storyboard::segue(const std::string& sceneIdentifier, const std::string& identifier) const {
  const auto it = definition_.scenes.find(sceneIdentifier);
  if (it == definition_.scenes.end()) return nullptr;
  for (const auto& segue : it->second.segues) {
    if (segue.identifier == identifier) return &segue;
  }
  return nullptr;
}

}  // namespace platform
