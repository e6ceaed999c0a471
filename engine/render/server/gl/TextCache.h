// TextCache: SDL2_ttf text rasterised once into GL textures, kept in an LRU
// keyed by (string, pixel size). Glyphs are rendered white; the renderer tints
// them, so a colour change (a fade) costs nothing (renderer-internal).
#pragma once

#include <GLES3/gl3.h>

#include <cstddef>
#include <filesystem>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

struct _TTF_Font;  // SDL_ttf's TTF_Font

namespace engine {

struct TextTexture {
  GLuint texture = 0;
  int width = 0;   // pixels
  int height = 0;  // the font's line height in pixels
};

struct FontMetrics {
  int ascent = 0;     // baseline below the top of a text texture, px
  int capHeight = 0;  // height of 'H' above the baseline, px
  int lineHeight = 0;
};

class TextCache {
 public:
  TextCache() = default;
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // Opens `fontPath` once to check it; false with `error` when it cannot.
  bool init(const std::filesystem::path& fontPath, std::size_t maxEntries, std::string& error);

  // The texture for `text` at `sizePx`; null for empty text, size <= 0, or failure.
  // Valid until the next get() (which may evict it).
  const TextTexture* get(std::string_view text, int sizePx);
  // Width and height of `text` as get() would render it (0 x 0 when it would not).
  void measure(std::string_view text, int sizePx, int& width, int& height);
  FontMetrics metrics(int sizePx);

  std::size_t entries() const { return lru_.size(); }
  std::size_t rasterised() const { return rasterised_; }  // total renders so far
  const std::string& lastError() const { return error_; }

 private:
  struct Entry {
    std::string text;
    int size = 0;
    TextTexture tex;
  };
  struct KeyView {
    std::string_view text;
    int size = 0;
    bool operator==(const KeyView&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const KeyView& k) const {
      return std::hash<std::string_view>{}(k.text) ^ (static_cast<std::size_t>(k.size) * 0x9e3779b97f4a7c15ull);
    }
  };
  struct Font {
    _TTF_Font* font = nullptr;
    FontMetrics metrics;
  };

  Font* font(int sizePx);

  std::filesystem::path fontPath_;
  std::size_t maxEntries_ = 256;
  std::unordered_map<int, Font> fonts_;
  std::list<Entry> lru_;  // most recently used first
  // Keys view the strings held by the list nodes (stable addresses).
  std::unordered_map<KeyView, std::list<Entry>::iterator, KeyHash> index_;
  std::size_t rasterised_ = 0;
  std::string error_;
  bool ttfInit_ = false;
};

}  // namespace engine
