// SceneLoader: builds a Scene from a JSON scene file and the parts it
// includes. Every problem is collected with file, object path and field; a
// malformed file never crashes the loader, it only fails the load.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Component;
class FieldReader;
class GameObject;
class Registry;
class Scene;

class SceneLoader {
 public:
  // Out of line: the parsed documents are an incomplete type here.
  explicit SceneLoader(const Registry& registry);
  ~SceneLoader();

  // Fills `scene`; false when any problem was found (see errors()).
  bool load(const std::filesystem::path& file, Scene& scene);
  // Same, from text already in memory; `file` names it in messages and
  // anchors relative includes.
  bool loadText(const std::string& text, const std::filesystem::path& file, Scene& scene);

  const std::vector<std::string>& errors() const { return errors_; }
  // All errors, one per line.
  std::string errorText() const;

  // Every file is read from inside this folder (default: the folder of the
  // scene file being loaded).
  void setContentRoot(const std::filesystem::path& root) { root_ = root; }

  static constexpr int kMaxDepth = 32;
  static constexpr int kMaxIncludeDepth = 8;
  // Per scene, far above real content (at most 7 includes, 96 objects, 300
  // components, 5 rigid bodies, 41 KB): a hostile folder can cost neither
  // minutes nor gigabytes. Bodies have their own limit: piled at one point
  // they cost memory by the square of their number (1000 take 750 MB).
  static constexpr int kMaxIncludes = 256;
  static constexpr int kMaxObjects = 2000;
  static constexpr int kMaxComponents = 10000;
  static constexpr int kMaxBodies = 250;
  static constexpr std::size_t kMaxSceneBytes = 4 * 1024 * 1024;
  static constexpr std::size_t kMaxErrors = 100;

 private:
  struct PendingFields {
    Component* component;
    const nlohmann::json* fields;
    std::string where;  // "file: object path: Type"
  };

  // False with `why` (not yet reported) when the file is refused or bad.
  bool readFile(const std::filesystem::path& file, nlohmann::json& out, std::string& why);
  bool parse(const std::string& text, nlohmann::json& out, std::string& why);
  // Counts one more of a limited thing; false (reported, loading stopped) past the limit.
  bool count(int& used, int limit, const std::string& where, const char* what);
  // Builds from a parsed top document, then sets every field.
  bool finish(const nlohmann::json& doc, const std::filesystem::path& file, Scene& scene);
  void loadDocument(const nlohmann::json& doc, const std::filesystem::path& file, Scene& scene, int includeDepth);
  void loadIncludes(const nlohmann::json& doc, const std::filesystem::path& file, Scene& scene, int includeDepth);
  void placeCopies(const nlohmann::json& place, const nlohmann::json& partDoc, const std::string& file,
                   const std::filesystem::path& part, Scene& scene, int includeDepth);
  void loadMaterials(const nlohmann::json& list, const std::string& file, Scene& scene);
  void loadEnvironment(const nlohmann::json& env, const std::string& file, Scene& scene);
  void createObject(const nlohmann::json& decl, const std::string& file, const std::string& parentPath,
                    GameObject* parent, Scene& scene, int depth);
  void readTransform(const nlohmann::json& decl, const std::string& where, GameObject& obj);
  void createComponents(const nlohmann::json& list, const std::string& where, GameObject& obj);
  void setFields(const PendingFields& pending, const FieldReader& reader);
  void error(const std::string& where, const std::string& message);

  const Registry& registry_;
  std::vector<std::string> errors_;
  std::map<std::string, GameObject*> ids_;
  std::vector<PendingFields> pending_;
  // Parsed documents stay alive until the fields are set (pending_ points in).
  std::vector<std::unique_ptr<nlohmann::json>> documents_;
  std::vector<std::filesystem::path> includeStack_;
  std::filesystem::path root_;
  int includes_ = 0;
  int objects_ = 0;
  int components_ = 0;
  int bodies_ = 0;
  std::size_t bytes_ = 0;
  bool stopped_ = false;  // a limit was passed: nothing more is read or built
};

}  // namespace engine
