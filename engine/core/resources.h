#pragma once
// Resources loaded by name: object templates (copied into the scene on demand), materials
// and text files. Templates live in a library scene of their own that never runs, so their
// components stay dormant until copied.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/scene.h"

namespace engine {

class Engine;
class Log;

// A drawing material; the front end knows what each name means ("GrayScale").
struct Material {
  std::string name;
};

class Resources {
 public:
  explicit Resources(Engine& engine);
  Resources(const Resources&) = delete;
  Resources& operator=(const Resources&) = delete;
  ~Resources();

  // Starts a template named `name` and returns its root to fill (replacing any older one).
  GameObject* CreateTemplate(const std::string& name);
  bool HasTemplate(const std::string& name) const;
  const GameObject* Template(const std::string& name) const;
  // A fresh copy of the template in the current scene; null when there is no such template.
  GameObject* Instantiate(const std::string& name, GameObject* parent = nullptr) const;

  void RegisterMaterial(const std::string& name);
  // The material registered under `name`; null when none.
  std::shared_ptr<const Material> LoadMaterial(const std::string& name) const;

  // Text resources: registered in memory, else read from `<textFolder>/<name>` or
  // `<textFolder>/<name>.txt`. Empty when neither exists; also, with one error line, when
  // what is there is not a regular file of at most kMaxTextBytes.
  static constexpr std::size_t kMaxTextBytes = 1u << 20;
  std::filesystem::path textFolder;
  void AddText(const std::string& name, std::string text);
  std::optional<std::string> LoadText(const std::string& name) const;

 private:
  Log* log_;
  std::unique_ptr<Scene> library_;
  std::unique_ptr<Scene::BuildScope> libraryBuild_;
  std::map<std::string, GameObject*> templates_;
  std::map<std::string, std::shared_ptr<const Material>> materials_;
  std::map<std::string, std::string> texts_;
};

}  // namespace engine
