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

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {

// Converts between RGBA8 pixels in memory and image files. Writing encodes the whole PNG into a
// byte vector through appendBytes(), which stb calls with each piece, and only then touches the
// disk through writeWhole(). Reading checks the header's size before it decodes. Failures come
// back as false with a message, and no state is kept between calls.
void appendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

// Every byte to `path`, then renamed over `final`: a full disk leaves the old
// file or none, never a cut picture.
bool writeWhole(const std::filesystem::path& path, const std::filesystem::path& final,
                const std::vector<std::uint8_t>& bytes, std::string& error) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Saved at once, since the fclose and remove below may change errno before the message is made.
  int saved = errno;
  // fclose writes out what stdio still buffers, so a full disk may show up only here. An earlier
  // failure keeps its own errno.
  if (f && std::fclose(f) != 0 && ok) {
    ok = false;
    saved = errno;
  }
  if (ok && std::rename(path.c_str(), final.c_str()) != 0) {
    ok = false;
    saved = errno;
  }
  if (!ok) {
    std::remove(path.c_str());
    error = "writePng: cannot write " + final.string() + ": " + std::strerror(saved);
  }
  return ok;
}

}  // namespace

bool writePng(const std::filesystem::path& path, int width, int height,
              const std::vector<std::uint8_t>& rgba, std::string& error) {
  // Multiplied as size_t, since int could overflow on large sizes. A 2 x 2 picture needs 16 bytes;
  // a longer buffer passes and its tail is ignored.
  if (width <= 0 || height <= 0 ||
      rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    error = "writePng: no pixels";
    return false;
  }
  std::vector<std::uint8_t> bytes;
  if (!stbi_write_png_to_func(appendBytes, &bytes, width, height, 4, rgba.data(), width * 4)) {
    error = "writePng: cannot encode " + path.string();
    return false;
  }
  // The temporary file sits beside the target, because rename cannot cross file systems; the
  // process id keeps two processes apart. For process 123, a.png is written as a.png.part-123.
  std::filesystem::path temporary = path;
  temporary += ".part-" + std::to_string(::getpid());
  return writeWhole(temporary, path, bytes, error);
}

bool readImage(const std::filesystem::path& path, int& width, int& height,
               std::vector<std::uint8_t>& rgba, std::string& error) {
  int channels = 0;
  // The size from the header first: a huge picture would take gigabytes.
  if (stbi_info(path.string().c_str(), &width, &height, &channels) &&
      (width > kMaxImageSide || height > kMaxImageSide)) {
    error = "readImage " + path.string() + ": " + std::to_string(width) + "x" + std::to_string(height) +
            " pixels, more than the " + std::to_string(kMaxImageSide) + "x" + std::to_string(kMaxImageSide) +
            " an image may have";
    return false;
  }
  // An unreadable header also ends up here, so that stb supplies the reason. The 4 forces RGBA
  // output, while `channels` receives the file's own count and must not be used for the size
  // below.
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
