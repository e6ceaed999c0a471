// SceneLoader: two passes over the scene file and its parts. The first makes
// objects and components and records ids; the second sets fields, so that a
// reference may point at any object of the scene, earlier or later. Each
// field's value is read by FieldReader, by its kind.
// Sections: helpers, entry points, documents and includes, objects, fields.
#include "engine/core/SceneLoader.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/ClassInfo.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Printable.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneFile.h"

namespace engine {

using nlohmann::json;

// ---------------------------------------------------------------- helpers

namespace {

// One size for both directions, or [across, along]; each above zero.
bool readTiling(const json& v, float (&tiling)[2]) {
  // A plain number becomes a pair, so 2 and [2, 2] take the same path below.
  const json list = v.is_number() ? json::array({v, v}) : v;
  if (!list.is_array() || list.size() != 2) return false;
  for (std::size_t i = 0; i < 2; ++i) {
    // The cap of 1e6 is tested on the double, before the value is narrowed to float. The first
    // size may already be written when the second fails, so on false the array can be half
    // changed.
    if (!list[i].is_number() || !(list[i].get<double>() > 0) || list[i].get<double>() > 1e6) return false;
    tiling[i] = list[i].get<float>();
  }
  return true;
}

bool readFog(const json& v, Environment& e) {
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
  const double start = v[0].get<double>(), end = v[1].get<double>();
  // End must be strictly above a start of at least 0, so an accepted end is above 0 and can't be
  // mistaken for the fogEnd of 0 that means the camera's own distances. [0, 40] passes; [0, 0] and
  // [40, 10] are refused with the environment untouched.
  if (!(start >= 0) || !(end > start) || end > 1e6) return false;
  e.fogStart = static_cast<float>(start);
  e.fogEnd = static_cast<float>(end);
  return true;
}

// Layers whose bodies touch nothing (templates waiting to be copied).
bool readIsolatedLayers(const json& v, Scene& scene) {
  if (!v.is_array()) return false;
  // The whole list is checked before any mask is set, so one bad entry leaves all layers as they
  // were.
  for (const json& l : v)
    if (!l.is_number_integer() || l.get<long long>() < 0 || l.get<long long>() > 31) return false;
  for (const json& l : v) scene.physics().world().setLayerCollisionMask(l.get<int>(), 0);
  return true;
}

// Merges an override into an object declaration: plain keys replace, and
// components merge by type.
void mergeObject(json& target, const json& patch) {
  for (auto it = patch.begin(); it != patch.end(); ++it) {
    // Components merge one by one only when both sides hold a list. Otherwise the key is replaced
    // whole, as "children" is: a patch with children drops all the children the target had.
    if (it.key() != "components" || !it.value().is_array() || !target.contains("components") ||
        !target["components"].is_array()) {
      target[it.key()] = it.value();
      continue;
    }
    for (const json& pc : it.value()) {
      // Only the first component of the type is patched, so a patch can't reach a second one of
      // the same type. With target {"type": "A", "x": 1, "y": 5} and patch {"type": "A", "x": 2},
      // x becomes 2 and y stays 5. A type not found is appended, and a later patch entry of that
      // type then merges into it.
      bool merged = false;
      if (pc.is_object() && pc.contains("type"))
        for (json& tc : target["components"])
          if (tc.is_object() && tc.value("type", json()) == pc["type"]) {
            for (auto f = pc.begin(); f != pc.end(); ++f) tc[f.key()] = f.value();
            merged = true;
            break;
          }
      if (!merged) target["components"].push_back(pc);
    }
  }
}

// A placement of an included part: what may be set on each of its top-level objects.
bool validPlacement(const json& place) {
  static const char* kKeys[] = {"name", "position", "rotation", "scale", "active"};
  if (!place.is_object()) return false;
  for (auto it = place.begin(); it != place.end(); ++it)
    if (std::find(std::begin(kKeys), std::end(kKeys), it.key()) == std::end(kKeys)) return false;
  return true;
}

// Searches depth first in list order, so the first match wins if an id occurs twice. The pointer
// leads into the document itself, so the caller can edit it, and it holds only until the lists
// around it change. The depth limit is the one createObject applies, top-level objects being at
// depth 0.
json* findById(json& objects, const std::string& id, int depth = 0) {
  if (!objects.is_array() || depth > SceneLoader::kMaxDepth) return nullptr;
  for (json& o : objects) {
    if (!o.is_object()) continue;
    auto idIt = o.find("id");
    if (idIt != o.end() && idIt->is_string() && idIt->get_ref<const std::string&>() == id) return &o;
    if (auto c = o.find("children"); c != o.end())
      if (json* hit = findById(*c, id, depth + 1)) return hit;
  }
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- entry points

SceneLoader::SceneLoader(const Registry& registry) : registry_(registry) {}
// Defined here, where json is a complete type, because documents_ owns its json through
// unique_ptr.
SceneLoader::~SceneLoader() = default;

// The folder of the first file becomes the root that every include is checked against, unless
// root_ is already set. `doc` must live until finish() returns, since pending_ points into it.
bool SceneLoader::load(const std::filesystem::path& file, Scene& scene) {
  if (root_.empty()) root_ = file.parent_path();
  json doc;
  std::string why;
  if (readFile(file, doc, why)) return finish(doc, file, scene);
  error(file.string(), why);
  return false;
}

// Same path as load() for text already in memory: `file` isn't read, but it still gives the root,
// the folder that includes start from and the name in messages.
bool SceneLoader::loadText(const std::string& text, const std::filesystem::path& file, Scene& scene) {
  if (root_.empty()) root_ = file.parent_path();
  json doc;
  std::string why;
  if (parse(text, doc, why)) return finish(doc, file, scene);
  error(file.string(), why);
  return false;
}

// Runs both passes. Errors don't undo anything: on false the scene keeps the objects, materials
// and environment values made so far, and the caller must deal with them.
bool SceneLoader::finish(const json& doc, const std::filesystem::path& file, Scene& scene) {
  loadDocument(doc, file, scene, 0);
  // Made after the first pass, when ids_ holds the ids of the top file and of all its parts, so a
  // field in one document can refer to an object in another.
  const FieldReader reader(ids_, scene);
  for (const auto& p : pending_)
    if (!stopped_) setFields(p, reader);
  return errors_.empty();
}

std::string SceneLoader::errorText() const {
  std::string out;
  for (const auto& e : errors_) out += e + "\n";
  if (!out.empty()) out.pop_back();
  return out;
}

// Keeps at most kMaxErrors messages, then one closing line, and sets stopped_, which the loops and
// entry checks of both passes test. A message is still added when stopped_ was set earlier by a
// limit, as long as there is room; parse() relies on this, since it stops the load before its
// caller reports why.
void SceneLoader::error(const std::string& where, const std::string& message) {
  if (errors_.size() >= kMaxErrors) {
    if (!stopped_) errors_.push_back("(more problems; the first " + std::to_string(kMaxErrors) + " are shown)");
    stopped_ = true;
    return;
  }
  // Names and keys come from the file: keep each line short and printable.
  errors_.push_back(Printable::cut(where + ": " + message, 400));
}

// Counts over the whole load, not per file or per object. With a limit of 3, the third call
// returns true, and the fourth reports and stops everything. Callers test stopped_ before they get
// here, so a limit is reported once rather than for each further item.
bool SceneLoader::count(int& used, int limit, const std::string& where, const char* what) {
  if (++used <= limit) return true;
  error(where, std::string("more than ") + std::to_string(limit) + " " + what + " in one scene");
  stopped_ = true;
  return false;
}

bool SceneLoader::readFile(const std::filesystem::path& file, json& out, std::string& why) {
  std::string text;
  return SceneFile::read(root_, file, text, why) && parse(text, out, why);
}

// The size is added up before parsing, so text over the total is never parsed. A part included
// twice is read and counted twice, while the copies made by "place" cost only the one read.
bool SceneLoader::parse(const std::string& text, json& out, std::string& why) {
  bytes_ += text.size();
  if (bytes_ > kMaxSceneBytes) {
    why = "the scene's files have more than " + std::to_string(kMaxSceneBytes) + " bytes together";
    stopped_ = true;
    return false;
  }
  return SceneFile::parse(text, out, why);
}

// ---------------------------------------------------------------- documents and includes

void SceneLoader::loadDocument(const json& doc, const std::filesystem::path& file, Scene& scene, int includeDepth) {
  const std::string name = file.string();
  if (stopped_) return;
  if (!doc.is_object()) {
    error(name, "expected a JSON object at the top");
    return;
  }
  static const char* kKeys[] = {"include", "materials", "environment", "objects"};
  // Unknown keys are reported but don't end the load, so that one run can show several mistakes.
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (std::find(std::begin(kKeys), std::end(kKeys), it.key()) == std::end(kKeys))
      error(name, "unknown key \"" + it.key() + "\" (expected include, materials, environment, objects)");
  // The order matters. A part's environment is read after this document's, so for a key set in
  // both the part's value stays. Objects of the parts are made before this document's own, and so
  // come first in creation order, which name and tag lookups follow.
  if (doc.contains("materials")) loadMaterials(doc["materials"], name, scene);
  if (doc.contains("environment")) loadEnvironment(doc["environment"], name, scene);
  if (doc.contains("include")) loadIncludes(doc, file, scene, includeDepth);
  if (!doc.contains("objects")) return;
  const json& objects = doc["objects"];
  if (!objects.is_array()) {
    error(name, "\"objects\" must be a list");
    return;
  }
  for (const json& decl : objects) createObject(decl, name, "", nullptr, scene, 0);
}

void SceneLoader::loadIncludes(const json& doc, const std::filesystem::path& file, Scene& scene, int includeDepth) {
  const std::string name = file.string();
  const json& list = doc["include"];
  if (!list.is_array()) {
    error(name, "\"include\" must be a list of file names or {\"file\", \"override\"} objects");
    return;
  }
  // The top file is at depth 0 and each part one deeper, so a document at kMaxIncludeDepth may
  // still be loaded but can't include anything itself.
  if (includeDepth >= kMaxIncludeDepth) {
    error(name, "includes nested deeper than " + std::to_string(kMaxIncludeDepth));
    return;
  }
  for (const json& entry : list) {
    if (stopped_) return;
    const json* fileName = entry.is_string() ? &entry : (entry.is_object() && entry.contains("file") ? &entry["file"] : nullptr);
    if (!fileName || !fileName->is_string()) {
      error(name, "an include needs a file name");
      continue;
    }
    const std::string included = "include \"" + Printable::cut(fileName->get_ref<const std::string&>()) + "\"";
    // Names are relative to the including file's folder, not to the root; SceneFile::read() then
    // decides whether the result may be opened.
    std::filesystem::path part = file.parent_path() / fileName->get<std::string>();
    // The stack holds only the parts being loaded right now, so including one part twice in a row
    // is fine, while a part that reaches itself is refused. Paths are compared in normal form by
    // their text alone: "a/../b.json" equals "b.json", but links aren't followed.
    if (std::find(includeStack_.begin(), includeStack_.end(), part.lexically_normal()) != includeStack_.end()) {
      error(name, "include cycle through " + part.string());
      continue;
    }
    if (!count(includes_, kMaxIncludes, name + ": " + included, "includes")) return;
    // On the heap because pending_ will keep pointers into the document: documents_ may grow and
    // move its unique_ptrs, but the json they own stays in place.
    auto partDoc = std::make_unique<json>();
    std::string why;
    if (!readFile(part, *partDoc, why)) {
      error(name, included + ": " + why);
      continue;
    }
    if (entry.is_object() && entry.contains("override")) {
      const json& overrides = entry["override"];
      if (!overrides.is_object()) {
        error(name, "\"override\" must map object ids to changes");
      } else if (partDoc->is_object() && partDoc->contains("objects")) {
        // Overrides change the part in memory before any object is made from it, so all its
        // placements get them. Each id is searched for afresh, because a merge may have replaced
        // children. Only the part's own objects are found, not those of files it includes.
        for (auto it = overrides.begin(); it != overrides.end(); ++it) {
          json* target = findById((*partDoc)["objects"], it.key());
          if (!target)
            error(name, "override names id \"" + it.key() + "\", which " + part.string() + " does not have");
          else if (!it.value().is_object())
            error(name, "override of \"" + it.key() + "\" must be an object");
          else
            mergeObject(*target, it.value());
        }
      }
    }
    // Pushed only once the part has been read, and popped after its whole subtree is loaded. No
    // path between the two may return early, or later includes of this part would look like
    // cycles.
    includeStack_.push_back(part.lexically_normal());
    if (entry.is_object() && entry.contains("place"))
      placeCopies(entry["place"], *partDoc, name, part, scene, includeDepth);
    else {
      // Handed to documents_ before loading, so that the component declarations noted in pending_
      // are still there for the second pass.
      documents_.push_back(std::move(partDoc));
      loadDocument(*documents_.back(), part, scene, includeDepth + 1);
    }
    includeStack_.pop_back();
  }
}

// One copy of the part per placement, each top-level object moved there:
// props are written once and set down many times from one read.
void SceneLoader::placeCopies(const json& place, const json& partDoc, const std::string& file,
                              const std::filesystem::path& part, Scene& scene, int includeDepth) {
  // A single object counts as a list of one; an empty list places nothing and is no error.
  const json list = place.is_array() ? place : json::array({place});
  // All placements are checked first, so a bad one means no copy at all instead of some.
  for (const json& p : list)
    if (!validPlacement(p)) {
      error(file, "\"place\" must be an object or a list of objects of name, position, rotation, scale, active");
      return;
    }
  for (std::size_t i = 0; i < list.size() && !stopped_; ++i) {
    // loadIncludes has already counted the first placement. A part placed 5 times therefore uses
    // up 5 of kMaxIncludes.
    if (i > 0 && !count(includes_, kMaxIncludes, file + ": place of " + part.string(), "includes")) return;
    // Each placement merges into its own copy, so nothing set by one shows in the next. The whole
    // part is loaded each time, so an id or a material in a part placed twice is reported as a
    // duplicate.
    auto copy = std::make_unique<json>(partDoc);
    // A placement's position replaces the object's own and isn't added to it: an object at [1, 0,
    // 0] placed at [5, 0, 0] stands at [5, 0, 0]. Children follow, as their positions are local.
    // Two top-level objects in one part both land on the same spot, and objects from the part's
    // own includes don't move.
    if (copy->is_object() && copy->contains("objects") && (*copy)["objects"].is_array())
      for (json& obj : (*copy)["objects"])
        if (obj.is_object()) mergeObject(obj, list[i]);
    documents_.push_back(std::move(copy));
    loadDocument(*documents_.back(), part, scene, includeDepth + 1);
  }
}

void SceneLoader::loadMaterials(const json& list, const std::string& file, Scene& scene) {
  if (!list.is_array()) {
    error(file, "\"materials\" must be a list");
    return;
  }
  for (const json& m : list) {
    if (!m.is_object() || !m.contains("name") || !m["name"].is_string()) {
      error(file, "a material needs a \"name\"");
      continue;
    }
    Material mat;
    mat.name = m["name"].get<std::string>();
    std::string where = file + ": material " + mat.name;
    // Looked up before addMaterial below, or the material would find itself. Names are shared by
    // all documents of the scene. A duplicate is still added, but Scene::material() returns the
    // earlier one.
    if (scene.material(mat.name)) error(where, "duplicate material name");
    if (m.contains("color") && !FieldReader::readColor(m["color"], mat.color))
      error(where, "color: expected a colour");
    if (m.contains("shininess")) {
      if (!m["shininess"].is_number()) error(where, "shininess: expected a number");
      else mat.shininess = m["shininess"].get<float>();
    }
    if (m.contains("texture")) {
      if (!m["texture"].is_string() || m["texture"].get_ref<const std::string&>().empty())
        error(where, "texture: expected the name of a picture under textures/");
      else mat.texture = m["texture"].get<std::string>();
    }
    if (m.contains("tiling") && !readTiling(m["tiling"], mat.tiling))
      error(where, "tiling: expected a size above 0 in world units, or two ([across, along])");
    // Added even when one of its fields was wrong, with the default for that field, so later uses
    // of the name don't cause errors of their own.
    scene.addMaterial(mat);
  }
}

void SceneLoader::loadEnvironment(const json& env, const std::string& file, Scene& scene) {
  if (!env.is_object()) {
    error(file, "\"environment\" must be an object");
    return;
  }
  // Values are written straight into the scene's environment, so keys that are absent keep what
  // the defaults or an earlier document gave them.
  Environment& e = scene.environment();
  for (auto it = env.begin(); it != env.end(); ++it) {
    const std::string where = file + ": environment";
    // Stays true for an unknown key, which has its own message, so the one below isn't added to
    // it.
    bool ok = true;
    if (it.key() == "sky") ok = FieldReader::readColor(it.value(), e.sky);
    else if (it.key() == "ambient") ok = FieldReader::readColor(it.value(), e.ambient);
    else if (it.key() == "lightColor") ok = FieldReader::readColor(it.value(), e.lightColor);
    else if (it.key() == "lightDirection") ok = FieldReader::readVec3(it.value(), e.lightDirection);
    else if (it.key() == "isolatedLayers") ok = readIsolatedLayers(it.value(), scene);
    else if (it.key() == "skyTop") ok = FieldReader::readColor(it.value(), e.skyTop);
    else if (it.key() == "ballRim") ok = FieldReader::readColor(it.value(), e.ballRim);
    else if (it.key() == "fog") ok = readFog(it.value(), e);
    else error(where, "unknown key \"" + it.key() + "\"");
    if (!ok)
      error(where, it.key() + ": expected " +
                       (it.key() == "lightDirection" ? "a vector"
                        : it.key() == "isolatedLayers" ? "a list of layers 0 to 31"
                        : it.key() == "fog" ? "[start, end] view distances, 0 <= start < end" : "a colour"));
  }
}

// ---------------------------------------------------------------- objects

void SceneLoader::createObject(const json& decl, const std::string& file, const std::string& parentPath,
                               GameObject* parent, Scene& scene, int depth) {
  // Without a name the object has no path of its own, so the message gives its parent's.
  if (!decl.is_object() || !decl.contains("name") || !decl["name"].is_string()) {
    error(file + ": " + (parentPath.empty() ? "(top level)" : parentPath), "an object needs a \"name\" string");
    return;
  }
  if (depth > kMaxDepth) {
    error(file + ": " + parentPath, "objects nested deeper than " + std::to_string(kMaxDepth));
    return;
  }
  const std::string name = decl["name"].get<std::string>();
  const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  const std::string where = file + ": " + path;
  // stopped_ is tested first: once the load has stopped, the siblings still to come return here
  // without counting or reporting.
  if (stopped_ || !count(objects_, kMaxObjects, where, "objects")) return;
  // Made before its keys are checked, so an object with a bad key still exists and its children
  // can be checked too. Parents are made before their children.
  GameObject& obj = scene.createObject(name, parent);

  static const char* kKeys[] = {"name", "id", "tag", "layer", "active", "position", "rotation", "scale", "components", "children"};
  for (auto it = decl.begin(); it != decl.end(); ++it)
    if (std::find(std::begin(kKeys), std::end(kKeys), it.key()) == std::end(kKeys))
      error(where, "unknown key \"" + it.key() + "\"");

  if (auto it = decl.find("id"); it != decl.end()) {
    if (!it->is_string()) {
      error(where, "id: expected a string");
    } else {
      // emplace keeps the first object under an id, so after a duplicate, references still mean
      // the earlier one. Ids are shared by all documents of the scene.
      auto [pos, fresh] = ids_.emplace(it->get<std::string>(), &obj);
      if (!fresh) error(where, "duplicate id \"" + it->get<std::string>() + "\"");
    }
  }
  if (auto it = decl.find("tag"); it != decl.end()) {
    if (it->is_string()) obj.setTag(it->get<std::string>());
    else error(where, "tag: expected a string");
  }
  if (auto it = decl.find("layer"); it != decl.end()) {
    // Compared as long long before narrowing: 4294967297 would turn into layer 1 as a 32-bit int.
    // 3.0 is refused as well, since JSON reads it as a float.
    if (it->is_number_integer() && it->get<long long>() >= 0 && it->get<long long>() <= 31) obj.setLayer(it->get<int>());
    else error(where, "layer: expected an integer from 0 to 31");
  }
  if (auto it = decl.find("active"); it != decl.end()) {
    if (it->is_boolean()) obj.setActive(it->get<bool>());
    else error(where, "active: expected true or false");
  }
  readTransform(decl, where, obj);
  if (auto it = decl.find("components"); it != decl.end()) createComponents(*it, where, obj);
  if (auto it = decl.find("children"); it != decl.end()) {
    if (!it->is_array()) {
      error(where, "children: expected a list of objects");
      return;
    }
    // The path grows with each level, so a message about Leg under Table names "Table/Leg".
    for (const json& child : *it) createObject(child, file, path, &obj, scene, depth + 1);
  }
}

// All three values are relative to the parent, which createObject has already attached. A missing
// or unreadable key leaves that part of the transform as it was.
void SceneLoader::readTransform(const json& decl, const std::string& where, GameObject& obj) {
  Vec3 v;
  if (auto it = decl.find("position"); it != decl.end()) {
    if (FieldReader::readVec3(*it, v)) obj.transform().setLocalPosition(v);
    else error(where, "position: expected a vector [x, y, z]");
  }
  if (auto it = decl.find("rotation"); it != decl.end()) {
    if (FieldReader::readVec3(*it, v)) obj.transform().setLocalRotation(Quat::euler(v));
    else error(where, "rotation: expected Euler degrees [x, y, z]");
  }
  if (auto it = decl.find("scale"); it != decl.end()) {
    if (FieldReader::readVec3(*it, v)) obj.transform().setLocalScale(v);
    else error(where, "scale: expected a vector [x, y, z]");
  }
}

void SceneLoader::createComponents(const json& list, const std::string& where, GameObject& obj) {
  if (!list.is_array()) {
    error(where, "components: expected a list");
    return;
  }
  for (const json& decl : list) {
    // Counted before the declaration is checked, so entries with a missing or unknown type use up
    // the limit too.
    if (stopped_ || !count(components_, kMaxComponents, where, "components")) return;
    if (!decl.is_object() || !decl.contains("type") || !decl["type"].is_string()) {
      error(where, "a component needs a \"type\" string");
      continue;
    }
    const std::string type = decl["type"].get<std::string>();
    // A rigid body counts against both limits, the one for components and its own.
    if (type == "RigidBody" && !count(bodies_, kMaxBodies, where, "rigid bodies")) return;
    auto component = registry_.create(type);
    if (!component) {
      error(where, "unknown component \"" + type + "\"");
      continue;
    }
    Component& added = obj.addComponent(std::move(component));
    // Stores the address of the declaration, not a copy, so the document it sits in must be
    // neither changed nor freed before setFields has run. Fields wait because an id they name may
    // belong to an object not made yet.
    pending_.push_back({&added, &decl, where + ": " + type});
  }
}

// ---------------------------------------------------------------- fields

void SceneLoader::setFields(const PendingFields& pending, const FieldReader& reader) {
  Component& c = *pending.component;
  const ClassInfo& info = *c.classInfo();
  for (auto it = pending.fields->begin(); it != pending.fields->end(); ++it) {
    const std::string& key = it.key();
    const json& v = it.value();
    // Gives the full place of the value, such as "a.json: Table/Leg: RigidBody.mass".
    const std::string where = pending.where + "." + key;
    if (key == "type") continue;
    // Handled here for components of every class, before the class's own fields are looked up, so
    // a field with this name would never be reached.
    if (key == "enabled") {
      if (v.is_boolean()) c.setEnabled(v.get<bool>());
      else error(where, "expected true or false");
      continue;
    }
    const FieldInfo* field = info.field(key);
    if (!field) {
      error(where, "unknown field of " + info.name());
      continue;
    }
    // Told apart from an unknown field, so the message shows that the name is right but closed to
    // scene files.
    if (!field->isPublic) {
      error(where, "is private and cannot be set from a scene file");
      continue;
    }
    std::string problem;
    // A failed field doesn't end the loop: the component's other fields are still set and checked.
    if (!reader.assign(c, *field, v, problem)) error(where, problem);
  }
}

}  // namespace engine
