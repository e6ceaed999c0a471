// The scene file format's page lists every component class a scene file may
// name, with every field it may set and every handler a button may bind,
// exactly as the loader's registry has them. ZORVIKA_REWRITE_DOCS=1 writes
// the list afresh into docs/scene-format.md.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/SdkHost.h"
#include "engine/EngineClasses.h"
#include "engine/core/Registry.h"
#include "game/GameClasses.h"

namespace {

// Both markers have to stand in the page character for character, line end included. Changing one
// here means changing it in the page too.
constexpr const char* kBegin = "<!-- components: made from the registry by tests/app/SceneFormatDocTest.cpp -->\n";
constexpr const char* kEnd = "<!-- end of components -->\n";

// The words for the page's value column. The switch has no default, so a compiler that warns about
// unhandled enumerators can point out a new field type; a value outside the cases gives "?".
const char* typeName(engine::FieldType t) {
  using T = engine::FieldType;
  switch (t) {
    case T::Float: return "number";
    case T::Int: return "whole number";
    case T::Bool: return "true or false";
    case T::String: return "text";
    case T::Color: return "colour";
    case T::Vec3: return "[x, y, z]";
    case T::Object: return "object (its name or id)";
    case T::ComponentRef: return "object with that component";
    case T::Material: return "material name";
    case T::Sprite: return "picture";
    case T::Handler: return "{target, handler}";
    case T::Choice: return "one of";
  }
  return "?";
}

// Fills a registry of its own from the engine, the game and the SDK host, and writes one section
// for each class in the registry's order. A source of classes left out here would be missing from
// the page.
std::string componentList() {
  engine::Registry registry;
  engine::registerEngineClasses(registry);
  game::registerClasses(registry);
  app::SdkHost::registerClasses(registry);
  std::ostringstream out;
  for (const auto& [name, info] : registry.classes()) {
    out << "\n### `" << name << "`\n\n";
    bool any = false;
    for (const engine::FieldInfo& f : info->fields()) {
      // Fields a scene may not set are passed over before the table's head is written, so a class
      // with none but those gets the plain sentence and not an empty table.
      if (!f.isPublic) continue;
      if (!any) out << "| field | value |\n|---|---|\n";
      any = true;
      out << "| `" << f.name << "` | " << typeName(f.type);
      // For a choice this continues "one of" with its values, as in "one of `a`, `b`". Fields
      // without choices add nothing.
      for (std::size_t i = 0; i < f.choices.size(); ++i) out << (i ? ", " : " ") << "`" << f.choices[i] << "`";
      out << " |\n";
    }
    if (!any) out << "No field a scene may set.\n";
    if (!info->handlers().empty()) {
      out << "\nHandlers:";
      for (std::size_t i = 0; i < info->handlers().size(); ++i)
        out << (i ? ", " : " ") << "`" << info->handlers()[i].name << "`";
      out << ".\n";
    }
  }
  return out.str();
}

}  // namespace

TEST(SceneFormatDoc, ListsEveryComponentFieldAndHandlerTheLoaderKnows) {
  const std::string path = std::string(ZORVIKA_SOURCE_DIR) + "/docs/scene-format.md";
  std::ifstream in(path);
  ASSERT_TRUE(in) << path;
  std::stringstream text;
  text << in.rdbuf();
  std::string doc = text.str();
  const std::size_t begin = doc.find(kBegin), end = doc.find(kEnd);
  // Stops the test unless both markers are there in order; otherwise the length end - from would
  // wrap around.
  ASSERT_TRUE(begin != std::string::npos && end != std::string::npos && begin < end)
      << path << " has no component list between its two markers";
  const std::size_t from = begin + std::string(kBegin).size();
  // The extra line end leaves an empty line between the list and the end marker, and belongs to
  // the text compared.
  const std::string wanted = componentList() + "\n";
  // Only the variable's presence counts: set to 0 or to nothing, it still rewrites the page in the
  // source tree.
  if (std::getenv("ZORVIKA_REWRITE_DOCS")) {
    doc.replace(from, end - from, wanted);
    // The stream is a temporary, so the file is flushed and closed when this statement ends.
    std::ofstream(path) << doc;
  }
  EXPECT_EQ(doc.substr(from, end - from), wanted)
      << "the component list differs from the registry; ZORVIKA_REWRITE_DOCS=1 rewrites it";
}
