// ImageFile: stb_image_write / stb_image from Debian's libstb-dev, compiled
// here (static, so nothing clashes with another copy).
#include "engine/render/server/ImageFile.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#include <stb/stb_image.h>

#include <cstddef>

namespace engine {

bool writePng(const std::filesystem::path& path, int width, int height,
              const std::vector<std::uint8_t>& rgba, std::string& error) {
  if (width <= 0 || height <= 0 ||
      rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    error = "writePng: no pixels";
    return false;
  }
  if (!stbi_write_png(path.string().c_str(), width, height, 4, rgba.data(), width * 4)) {
    error = "writePng: cannot write " + path.string();
    return false;
  }
  return true;
}

bool readImage(const std::filesystem::path& path, int& width, int& height,
               std::vector<std::uint8_t>& rgba, std::string& error) {
  int channels = 0;
  stbi_uc* data = stbi_load(path.string().c_str(), &width, &height, &channels, 4);
  if (!data) {
    error = "readImage " + path.string() + ": " + stbi_failure_reason();
    return false;
  }
  rgba.assign(data, data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  stbi_image_free(data);
  return true;
}

}  // namespace engine
