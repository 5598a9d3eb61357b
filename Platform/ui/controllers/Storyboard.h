#pragma once
// Storyboards: named sets of scenes. A scene is a factory of one view controller (the code that
// builds a screen's controller and, through ViewController::setViewLoader, the views the scene
// lays out), with the segues that lead from it to other scenes of the same storyboard.
//
// The program registers its storyboards at start-up; storyboardWithName() then gives the
// storyboard "MainView", "Orvala", ... and the controllers it instantiates know their storyboard
// and scene, so that ViewController::performSegueWithIdentifier() finds the segues.
//
// Main thread only. Storyboards are shared (a controller holds its storyboard strongly); the
// instantiated controllers belong to the caller. A name, scene or segue that is not registered
// is logged and gives nothing.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Storyboard;
class ViewController;

// How a segue shows its destination.
enum class SegueKind {
  Show,     // pushed onto the source's navigation controller; presented modally without one
  Present,  // presented modally from the source, animated
};

struct SegueDefinition {
  std::string identifier;
  std::string destinationScene;
  SegueKind kind = SegueKind::Show;
};

struct SceneDefinition {
  // Makes the scene's controller; it may instantiate other scenes of the storyboard (a
  // navigation controller's root, say), which then know their storyboard too.
  std::function<std::shared_ptr<ViewController>(Storyboard& storyboard)> make;
  std::vector<SegueDefinition> segues;
};

struct StoryboardDefinition {
  std::string initialScene;
  std::map<std::string, SceneDefinition> scenes;  // by scene identifier
};

// One segue being performed: what prepareForSegue() sees.
class StoryboardSegue {
 public:
  StoryboardSegue(std::string identifier, std::shared_ptr<ViewController> source,
                  std::shared_ptr<ViewController> destination)
      : identifier_(std::move(identifier)), source_(std::move(source)), destination_(std::move(destination)) {}
  const std::string& identifier() const { return identifier_; }
  const std::shared_ptr<ViewController>& sourceViewController() const { return source_; }
  const std::shared_ptr<ViewController>& destinationViewController() const { return destination_; }

 private:
  std::string identifier_;
  std::shared_ptr<ViewController> source_;
  std::shared_ptr<ViewController> destination_;
};

class Storyboard : public std::enable_shared_from_this<Storyboard> {
 public:
  // Registers (or replaces) the storyboard called `name`. A definition whose initial scene is
  // not one of its scenes, or whose segue leads to a missing scene, is logged and refused.
  static bool registerStoryboard(const std::string& name, StoryboardDefinition definition);
  // Forgets every registered storyboard (test set-up).
  static void removeAllStoryboards();
  // The storyboard registered under `name`, or nothing (logged).
  static std::shared_ptr<Storyboard> storyboardWithName(const std::string& name);

  const std::string& name() const { return name_; }

  // A new controller of the initial scene / of the scene `identifier`; nothing (logged) when
  // the scene is unknown or its factory makes nothing.
  std::shared_ptr<ViewController> instantiateInitialViewController();
  std::shared_ptr<ViewController> instantiateViewControllerWithIdentifier(const std::string& identifier);

  // The segue `identifier` that leaves the scene `sceneIdentifier`, or nothing.
  const SegueDefinition* segue(const std::string& sceneIdentifier, const std::string& identifier) const;

  Storyboard(std::string name, StoryboardDefinition definition)
      : name_(std::move(name)), definition_(std::move(definition)) {}

 private:
  std::string name_;
  StoryboardDefinition definition_;
};

}  // namespace platform
