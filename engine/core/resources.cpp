/*
 * Keeps named templates, materials and texts in maps and hands them out by name. Template objects
 * are built in a private scene held in build mode, and instantiating one copies it out of there.
 * Texts fall back from memory to files, while a missing template or material gives null.
 */
#include "engine/core/resources.h"

#include "engine/core/regular_file.h"
#include "engine/engine.h"

namespace engine {

Resources::Resources(Engine& engine) : log_(&engine.log()), library_(std::make_unique<Scene>(engine)) {
  // The library never leaves build mode: nothing in it is awoken or ticked.
  libraryBuild_ = std::make_unique<Scene::BuildScope>(*library_);
}

Resources::~Resources() {
  // The scope was made on the library scene, so it ends while that scene still exists.
  templates_.clear();
  libraryBuild_.reset();
  library_.reset();
}

GameObject* Resources::CreateTemplate(const std::string& name) {
  // The older root is destroyed here, so pointers to it from Template must not be used afterwards.
  if (auto it = templates_.find(name); it != templates_.end()) DestroyImmediate(it->second);
  GameObject* root = GameObject::CreateIn(*library_, name);
  templates_[name] = root;
  return root;
}

bool Resources::HasTemplate(const std::string& name) const { return templates_.contains(name); }

const GameObject* Resources::Template(const std::string& name) const {
  auto it = templates_.find(name);
  return it == templates_.end() ? nullptr : it->second;
}

GameObject* Resources::Instantiate(const std::string& name, GameObject* parent) const {
  const GameObject* original = Template(name);
  // The qualifier is needed: inside this class, the plain name finds the member instead.
  return original ? engine::Instantiate(*original, parent) : nullptr;
}

void Resources::RegisterMaterial(const std::string& name) {
  materials_[name] = std::make_shared<const Material>(Material{name});
}

std::shared_ptr<const Material> Resources::LoadMaterial(const std::string& name) const {
  auto it = materials_.find(name);
  return it == materials_.end() ? nullptr : it->second;
}

void Resources::AddText(const std::string& name, std::string text) { texts_[name] = std::move(text); }

std::optional<std::string> Resources::LoadText(const std::string& name) const {
  if (auto it = texts_.find(name); it != texts_.end()) return it->second;
  if (textFolder.empty()) return std::nullopt;
  // For "intro" this tries intro, then intro.txt. Only a missing file leads on to the second; a
  // refused one, such as a directory named intro, ends the search.
  for (const auto& candidate : {textFolder / name, textFolder / (name + ".txt")}) {
    RegularFileRead read = ReadRegularFile(candidate, kMaxTextBytes);
    if (read.ok()) return std::move(read.text);
    if (read.status == RegularFileRead::Status::kRefused) {
      log_->Error("text resource " + candidate.string() + " " + read.error);
      return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace engine
