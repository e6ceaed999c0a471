// ImageFile: PNG files to and from tightly packed RGBA8 pixels, top row first.
// Pixels only: textures and screenshots are made by the callers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Far above real content (its largest picture has 128 pixels a side).
inline constexpr int kMaxImageSide = 4096;

// Written whole to a temporary file and renamed into place; false with
// `error` (naming the file and why) when the disk refuses.
bool writePng(const std::filesystem::path& path, int width, int height,
              const std::vector<std::uint8_t>& rgba, std::string& error);
// Reads PNG (also JPEG, BMP, TGA) into RGBA8; refuses more than
// kMaxImageSide pixels a side before decoding.
bool readImage(const std::filesystem::path& path, int& width, int& height,
               std::vector<std::uint8_t>& rgba, std::string& error);

}  // namespace engine
