// TextCache: rasterise with TTF_RenderUTF8_Blended, convert to RGBA32, upload
// with GL_UNPACK_ROW_LENGTH from the surface pitch; evict least recently used.
#include "engine/render/server/gl/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

namespace engine {

namespace {
constexpr std::size_t kMaxFontSizes = 24;
constexpr int kMaxFontPx = 512;
}  // namespace

// Fonts must be closed before TTF_Quit(), and the textures need their GL context still current.
TextCache::~TextCache() {
  for (Entry& e : lru_) glDeleteTextures(1, &e.tex.texture);
  for (auto& [size, f] : fonts_) TTF_CloseFont(f.font);
  if (ttfInit_) TTF_Quit();
}

bool TextCache::init(const std::filesystem::path& fontPath, std::size_t maxEntries,
                     std::string& error) {
  // TTF_Init() counts its calls and the destructor quits once, so a repeated init() must not start
  // it again.
  if (!ttfInit_) {
    if (TTF_Init() != 0) {
      error = std::string("TTF_Init: ") + TTF_GetError();
      return false;
    }
    ttfInit_ = true;
  }
  fontPath_ = fontPath;
  // At least one entry: with 0, the eviction loop in get() would call back() on an empty list.
  maxEntries_ = std::max<std::size_t>(1, maxEntries);
  // Opens one size at once, so a missing or broken font file fails here and not at the first text.
  if (!font(16)) {
    error = error_;
    return false;
  }
  return true;
}

// The pointer is for immediate use: a later call with a new size may close all fonts and empty the
// map.
TextCache::Font* TextCache::font(int sizePx) {
  auto it = fonts_.find(sizePx);
  if (it != fonts_.end()) return &it->second;
  if (fonts_.size() >= kMaxFontSizes) {
    // Sizes are few in practice; when a caller animates them, start afresh.
    for (auto& [size, f] : fonts_) TTF_CloseFont(f.font);
    fonts_.clear();
  }
  TTF_Font* f = TTF_OpenFont(fontPath_.string().c_str(), sizePx);
  if (!f) {
    error_ = "font " + fontPath_.string() + ": " + TTF_GetError();
    return nullptr;
  }
  TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  Font out;
  out.font = f;
  out.metrics.ascent = TTF_FontAscent(f);
  out.metrics.lineHeight = TTF_FontHeight(f);
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  // The top of an H above the baseline serves as cap height; failing that, three quarters of the
  // ascent, so 20 gives 15.
  if (TTF_GlyphMetrics32(f, 'H', &minx, &maxx, &miny, &maxy, &advance) == 0)
    out.metrics.capHeight = maxy;
  else
    out.metrics.capHeight = out.metrics.ascent * 3 / 4;
  return &fonts_.emplace(sizePx, out).first->second;
}

FontMetrics TextCache::metrics(int sizePx) {
  if (sizePx <= 0) return {};
  Font* f = font(std::min(sizePx, kMaxFontPx));
  return f ? f->metrics : FontMetrics{};
}

// Measuring goes through get(), so it rasterises and caches the text, and drawing it next is a
// hit. Failure reads as 0 x 0.
void TextCache::measure(std::string_view text, int sizePx, int& width, int& height) {
  width = 0;
  height = 0;
  if (text.empty() || sizePx <= 0) return;
  if (const TextTexture* t = get(text, sizePx)) {
    width = t->width;
    height = t->height;
  }
}

// The texture stays the cache's own, and the pointer holds until its entry is evicted by later
// calls.
const TextTexture* TextCache::get(std::string_view text, int sizePx) {
  if (text.empty() || sizePx <= 0) return nullptr;
  // Clamped before the lookup, so sizes 600 and 512 share one entry.
  sizePx = std::min(sizePx, kMaxFontPx);
  auto hit = index_.find(KeyView{text, sizePx});
  if (hit != index_.end()) {
    // splice() moves the node without invalidating iterators, so index_ needs no update.
    lru_.splice(lru_.begin(), lru_, hit->second);
    return &hit->second->tex;
  }

  Font* f = font(sizePx);
  if (!f) return nullptr;
  // A string_view need not end in a NUL, which SDL_ttf expects; the copy later becomes the entry's
  // text.
  std::string owned(text);
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(f->font, owned.c_str(), SDL_Color{255, 255, 255, 255});
  if (!rendered) {
    error_ = std::string("TTF_RenderUTF8_Blended: ") + TTF_GetError();
    return nullptr;
  }
  // RGBA32 means the byte order R, G, B, A on either endianness, as the GL_RGBA upload below reads
  // it.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (!rgba) {
    error_ = std::string("SDL_ConvertSurfaceFormat: ") + SDL_GetError();
    return nullptr;
  }
  ++rasterised_;

  // Evicts only once the new text has rasterised, so a failure costs no entry. The index goes
  // first, while old.text still exists to look it up.
  while (lru_.size() >= maxEntries_) {
    Entry& old = lru_.back();
    index_.erase(KeyView{old.text, old.size});
    glDeleteTextures(1, &old.tex.texture);
    lru_.pop_back();
  }

  TextTexture tex;
  tex.width = rgba->w;
  tex.height = rgba->h;
  glGenTextures(1, &tex.texture);
  glBindTexture(GL_TEXTURE_2D, tex.texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // Counted in pixels: a pitch of 32 bytes gives 8, even if the text is 5 wide. It is global GL
  // state, hence the reset to 0 after the upload.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
  SDL_LockSurface(rgba);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               rgba->pixels);
  SDL_UnlockSurface(rgba);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  SDL_FreeSurface(rgba);

  lru_.push_front(Entry{std::move(owned), sizePx, tex});
  Entry& e = lru_.front();
  // Keyed from the stored entry, since the text has been moved out of owned.
  index_.emplace(KeyView{e.text, e.size}, lru_.begin());
  return &e.tex;
}

}  // namespace engine
