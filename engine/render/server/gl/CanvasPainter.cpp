// CanvasPainter: one quad per rectangle or line of text, shaded by signed
// distance; colours premultiplied, text tinted from white glyph textures.
#include "engine/render/server/gl/CanvasPainter.h"

#include <algorithm>
#include <cmath>

#include "engine/render/server/gl/GlTexture.h"
#include "engine/render/server/gl/RenderShaders.h"

namespace engine {

namespace {

// Draws the UI list as four-vertex strips, without vertex buffers: position, size and colour go in
// as uniforms. paint() sets the GL state through begin(), walks the list in order and adds the
// frame rate line last. Each draw picks a shader variant through use(), which remembers the bound
// one in current_. The draw methods count into stats_, which is set only while paint() runs, so
// they must not be called outside it.
void uniformColor(GLint loc, const Color& c) { glUniform4f(loc, c.r, c.g, c.b, c.a); }

}  // namespace

bool CanvasPainter::Program::build(const char* defines, std::string& error) {
  if (!shader.build(shaders::kUiVertex, shaders::kUiFragment, error, defines)) return false;
  const GlShader& u = shader;
  quad = u.uniform("uQuad");
  screen = u.uniform("uScreen");
  box = u.uniform("uBox");
  color = u.uniform("uColor");
  borderColor = u.uniform("uBorderColor");
  radius = u.uniform("uRadius");
  border = u.uniform("uBorder");
  gradient = u.uniform("uGradient");
  shadow = u.uniform("uShadow");
  texture = u.uniform("uTexture");
  // glUniform writes to the program in use, so it must be bound first. Unit 0 matches the active
  // texture unit begin() selects.
  u.use();
  glUniform1i(texture, 0);
  return true;
}

CanvasPainter::~CanvasPainter() {
  for (Sprite& s : sprites_)
    if (s.texture) glDeleteTextures(1, &s.texture);
  glDeleteVertexArrays(1, &emptyVao_);
}

bool CanvasPainter::init(const RendererOptions& options, std::string& error) {
  // use() indexes programs_ by Mode, so the order of this list must follow Mode's values.
  const char* defines[kModes] = {
      "#define MODE_FLAT 1\n#define MODE_TEXT 0\n#define MODE_SPRITE 0\n#define MODE_SHADED 0\n",
      "#define MODE_FLAT 0\n#define MODE_TEXT 0\n#define MODE_SPRITE 0\n#define MODE_SHADED 0\n",
      "#define MODE_FLAT 0\n#define MODE_TEXT 0\n#define MODE_SPRITE 1\n#define MODE_SHADED 0\n",
      "#define MODE_FLAT 0\n#define MODE_TEXT 1\n#define MODE_SPRITE 0\n#define MODE_SHADED 0\n",
      "#define MODE_FLAT 0\n#define MODE_TEXT 0\n#define MODE_SPRITE 0\n#define MODE_SHADED 1\n"};
  for (int i = 0; i < kModes; ++i)
    if (!programs_[i].build(defines[i], error)) return false;
  if (!text_.init(options.fontPath, options.textCacheEntries, error)) return false;
  // Holds no attributes: the draws pass only a vertex count, and the corners come from uQuad.
  glGenVertexArrays(1, &emptyVao_);
  return true;
}

void CanvasPainter::paint(const std::vector<UiDraw>& ui, const std::string* fps, int screenW, int screenH,
                          RenderStats& stats) {
  stats_ = &stats;
  begin(screenW, screenH);
  for (const UiDraw& d : ui) {
    if (const auto* rect = std::get_if<UiRect>(&d))
      drawRect(*rect);
    else if (const auto* t = std::get_if<UiText>(&d))
      drawText(*t);
    else if (const auto* c = std::get_if<UiClip>(&d))
      applyClip(*c);
  }
  // A clip still active at the end of the list would otherwise cut the frame rate panel and carry
  // over into later drawing.
  glDisable(GL_SCISSOR_TEST);
  if (fps) drawFps(*fps);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  stats_ = nullptr;
}

void CanvasPainter::begin(int screenW, int screenH) {
  screenW_ = screenW;
  screenH_ = screenH;
  glViewport(0, 0, screenW, screenH);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);  // the pixel-space transform reverses the winding
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // premultiplied
  // Other code may have bound its own program since the last paint, so the first use() must bind
  // again.
  current_ = nullptr;
  glBindVertexArray(emptyVao_);
  glActiveTexture(GL_TEXTURE0);
}

const CanvasPainter::Program& CanvasPainter::use(Mode mode) {
  const Program& p = programs_[mode];
  // Uniforms belong to a program, so the screen size is set on each switch and a resize reaches
  // every variant before it draws. Runs of the same mode skip both calls.
  if (current_ != &p) {
    p.shader.use();
    glUniform2f(p.screen, float(screenW_), float(screenH_));
    current_ = &p;
  }
  return p;
}

// Every edge on a whole pixel or off the screen: each pixel the rect touches
// is covered whole, so the distance-field edge would change nothing.
bool CanvasPainter::onPixelEdges(const UiRect& r) const {
  auto whole = [](float v) { return std::floor(v) == v; };
  return (r.x <= 0.0f || whole(r.x)) && (r.y <= 0.0f || whole(r.y)) &&
         (r.x + r.w >= float(screenW_) || whole(r.x + r.w)) && (r.y + r.h >= float(screenH_) || whole(r.y + r.h));
}

void CanvasPainter::drawRect(const UiRect& r) {
  if (r.w <= 0.0f || r.h <= 0.0f) return;
  // A transparent fill still draws when it has a visible border; a shadow alone does not.
  if (r.color.a <= 0.0f && (r.border <= 0.0f || r.borderColor.a <= 0.0f)) return;
  GLuint tex = 0;
  // Ids count from 1, so id 1 is sprites_[0]. A null or unknown id leaves 0, and the rect draws in
  // plain colour.
  if (!r.sprite.isNull() && r.sprite.value <= sprites_.size()) tex = sprites_[r.sprite.value - 1].texture;
  // At most half the short side: a 100 x 40 rect with radius 50 gets 20. The size check above
  // keeps the upper bound positive, as clamp needs.
  const float radius = std::clamp(r.radius, 0.0f, std::min(r.w, r.h) * 0.5f);
  const float shadow = std::max(0.0f, r.shadow);
  const float border = std::max(0.0f, r.border);
  const bool square = !tex && radius <= 0.0f && shadow <= 0.0f && border <= 0.0f;
  const bool flat = square && r.gradient == 0.0f;
  // A shaded dimmer over the whole screen cost llvmpipe more than all the
  // balls through the rounded-rect shader (measured: 8 of 29 ms of CPU a
  // frame); square and on whole pixels, it takes the gradient alone, with the
  // same arithmetic, so the pixels are the same.
  const bool shaded = square && !flat && onPixelEdges(r);
  const Program& p = use(tex ? kSprite : flat ? kFlat : shaded ? kShaded : kRound);
  // The quad outgrows the rect to leave room for the soft edge or the shadow: shadow 10 gives a
  // margin of 16 on every side. The flat and shaded variants have no soft edge and need none. uBox
  // keeps the true rect.
  const float margin = flat || shaded ? 0.0f : shadow > 0.0f ? shadow * 1.5f + 1.0f : 1.0f;
  glUniform4f(p.quad, r.x - margin, r.y - margin, r.w + 2 * margin, r.h + 2 * margin);
  glUniform4f(p.box, r.x, r.y, r.w, r.h);
  uniformColor(p.color, r.color);
  if (!flat) {
    uniformColor(p.borderColor, r.borderColor);
    glUniform1f(p.radius, radius);
    glUniform1f(p.border, border);
    glUniform1f(p.gradient, r.gradient);
    glUniform1f(p.shadow, shadow);
  }
  if (tex) glBindTexture(GL_TEXTURE_2D, tex);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  ++stats_->drawCalls;
  ++stats_->uiDraws;
}

void CanvasPainter::drawText(const UiText& t) {
  if (t.size <= 0.0f || t.text.empty() || t.color.a <= 0.0f) return;
  // Glyphs are rendered at whole pixel sizes, and measureText() rounds the same way so that both
  // agree. A size of 0.4 rounds to 0 and draws nothing.
  const int px = static_cast<int>(std::lround(t.size));
  if (px <= 0) return;
  const FontMetrics fm = text_.metrics(px);
  const TextTexture* tex = text_.get(t.text, px);
  if (!tex) return;
  float x = t.x;
  if (t.align == TextAlign::Center) x = t.x + (t.w - float(tex->width)) * 0.5f;
  if (t.align == TextAlign::Right) x = t.x + t.w - float(tex->width);
  // Centre the capital letters on the box: the baseline sits capHeight/2 below the middle.
  const float baseline = t.y + t.h * 0.5f - float(fm.capHeight) * 0.5f;
  // Example: a box at y 100, 40 high, with capHeight 18, ascent 24 and a texture 30 high has its
  // middle at 120, baseline at 111, top at 135 and bottom edge at 105.
  const float top = baseline + float(fm.ascent);
  // Whole pixels keep the glyph texels aligned with the screen; centring often yields halves,
  // which would blur the text.
  x = std::round(x);
  const float y = std::round(top - float(tex->height));
  const Program& p = use(kText);
  glBindTexture(GL_TEXTURE_2D, tex->texture);
  const float w = float(tex->width), h = float(tex->height);
  auto draw = [&](float dx, float dy) {
    glUniform4f(p.quad, x + dx, y + dy, w, h);
    glUniform4f(p.box, x + dx, y + dy, w, h);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ++stats_->drawCalls;
  };
  if (t.outline) {
    // Eight dark copies round the glyphs: a rim of about 5 % of the size.
    const float d = std::max(1.0f, std::round(t.size * 0.05f));
    // Scaled by the text's alpha so that the rim fades together with the text. Rim and shadow are
    // drawn first, as later draws cover earlier ones.
    glUniform4f(p.color, 0.0f, 0.0f, 0.0f, 0.8f * t.color.a);
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        if (dx != 0 || dy != 0) draw(float(dx) * d, float(dy) * d);
  }
  if (t.shadow) {
    glUniform4f(p.color, 0.0f, 0.0f, 0.0f, 0.45f * t.color.a);
    // y points up, so the negative offset moves the shadow down: 1 px at size 24, 2 px at size 40.
    draw(0.0f, -std::max(1.0f, std::round(t.size * 0.06f)));
  }
  uniformColor(p.color, t.color);
  draw(0.0f, 0.0f);
  // One text counts as one UI draw, though with outline and shadow it makes 10 draw calls.
  ++stats_->uiDraws;
}

void CanvasPainter::applyClip(const UiClip& c) {
  if (c.w <= 0.0f || c.h <= 0.0f) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  // Rounded outwards so that partly covered pixels stay visible: x 10.5 with width 20 runs from 10
  // to 31. Each clip replaces the one before instead of narrowing it. GL's scissor also counts
  // from the bottom left, so y needs no flip.
  const int x0 = static_cast<int>(std::floor(c.x)), y0 = static_cast<int>(std::floor(c.y));
  const int x1 = static_cast<int>(std::ceil(c.x + c.w)), y1 = static_cast<int>(std::ceil(c.y + c.h));
  glEnable(GL_SCISSOR_TEST);
  glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

void CanvasPainter::drawFps(const std::string& line) {
  const float size = 16.0f;
  int tw = 0, th = 0;
  text_.measure(line, static_cast<int>(size), tw, th);
  UiRect bg;
  bg.x = 8;
  // 8 px below the top edge with a height of 28: on a 720 px screen the panel spans 684 to 712.
  bg.y = float(screenH_) - 8 - 28;
  // 10 px of padding on each side of the measured text, matched by the text's x below.
  bg.w = float(tw) + 20;
  bg.h = 28;
  bg.color = {0.05f, 0.06f, 0.1f, 0.6f};
  bg.radius = 8;
  drawRect(bg);
  UiText t;
  t.text = line;
  t.size = size;
  t.color = {0.85f, 1.0f, 0.85f, 1.0f};
  t.x = bg.x + 10;
  t.y = bg.y;
  t.w = float(tw);
  t.h = bg.h;
  t.align = TextAlign::Left;
  drawText(t);
}

SpriteId CanvasPainter::createSprite(int width, int height, const std::uint8_t* rgba, std::string& error) {
  if (width <= 0 || height <= 0 || !rgba) {
    error = "createSprite: no pixels";
    return SpriteId{};
  }
  const GLuint tex = GlTexture::upload(width, height, rgba, GL_LINEAR_MIPMAP_LINEAR, GL_CLAMP_TO_EDGE);
  sprites_.push_back({tex, width, height});
  // The size after the push is the 1-based id. Entries are not removed, so ids stay valid as long
  // as the painter.
  return SpriteId{static_cast<std::uint32_t>(sprites_.size())};
}

void CanvasPainter::measureText(std::string_view text, float sizePx, float& width, float& height) {
  int w = 0, h = 0;
  text_.measure(text, static_cast<int>(std::lround(sizePx)), w, h);
  width = float(w);
  height = float(h);
}

}  // namespace engine
