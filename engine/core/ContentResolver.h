// ContentResolver: where a sound, image or texture a scene file names lives: the
// one mapping from a content-relative name to a checked path inside the
// content folder. Loading the file is the caller's (audio device, renderer).
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class ContentResolver {
 public:
  // content/sounds/<name>.wav, content/images/<name>.png (or .jpg when there
  // is no PNG of that name), content/textures/<name>.png
  enum class Kind { Sound, Image, Texture };

  explicit ContentResolver(std::filesystem::path root) : root_(std::move(root)) {}
  const std::filesystem::path& root() const { return root_; }

  // The file of `name`, always set (messages name it). True when it resolves,
  // links followed, to a regular file inside the content folder; else false
  // with `why` (the file is not named in it). The name comes from a scene
  // file: it may point anywhere.
  bool find(Kind kind, const std::string& name, std::filesystem::path& file, std::string& why) const;

 private:
  std::filesystem::path root_;
};

}  // namespace engine
