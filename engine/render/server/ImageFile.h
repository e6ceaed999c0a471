// ImageFile: PNG files to and from tightly packed RGBA8 pixels, top row first.
// Pixels only: textures and screenshots are made by the callers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

bool writePng(const std::filesystem::path& path, int width, int height,
              const std::vector<std::uint8_t>& rgba, std::string& error);
// Reads PNG (also JPEG, BMP, TGA) into RGBA8.
bool readImage(const std::filesystem::path& path, int& width, int& height,
               std::vector<std::uint8_t>& rgba, std::string& error);

}  // namespace engine
