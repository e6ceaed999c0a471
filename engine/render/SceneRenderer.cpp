// SceneRenderer: the scene-to-draw-list walk. Widgets draw in UiSystem's
// order, the same one hit tests use, so what covers a button also blocks it.
#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Button.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// Scales each channel to 55 % and lifts it by 0.2, which pulls colours toward grey: white becomes
// 0.75 and black 0.2. Alpha drops to 70 %.
Color dimmed(Color c) { return {c.r * 0.55f + 0.2f, c.g * 0.55f + 0.2f, c.b * 0.55f + 0.2f, c.a * 0.7f}; }

// A held button answers the finger: darker and a little smaller.
constexpr float kHeldShade = 0.78f;
// Applied to the button's rectangle and to its scale, so text, corners and shadow shrink with it.
constexpr float kHeldScale = 0.94f;
// The screen comes up from black after a scene load, over this long.
constexpr float kSceneFadeSeconds = 0.2f;

// `shade` darkens the colour only and `alpha` fades only the opacity, so 1 for either leaves that
// half unchanged.
Color shaded(Color c, float shade, float alpha) { return {c.r * shade, c.g * shade, c.b * shade, c.a * alpha}; }

// The touch that began on the button is still down over it.
bool held(const Button& b, const Input& in, const ScreenRect& r) {
  const Vec3 p = in.pointerPosition();
  return b.pressable() && in.touchCount() > 0 && b.armedBy(in.touchId()) && r.contains(p.x, p.y);
}

// Shrinks about the centre: with k = 0.94 a width of 100 becomes 94, and x moves in by 3 on the
// left.
ScreenRect shrunk(ScreenRect r, float k) {
  return {r.x + r.w * (1 - k) * 0.5f, r.y + r.h * (1 - k) * 0.5f, r.w * k, r.h * k};
}

}  // namespace

// Falls in a straight line from 1 at the load to 0 after kSceneFadeSeconds: 0.05 s in, it is 1 -
// 0.25 = 0.75. The clamp keeps it at 0 from then on.
float SceneRenderer::sceneFade(const Scene& scene, float now) {
  return std::clamp(1.0f - (now - scene.loadedAt()) / kSceneFadeSeconds, 0.0f, 1.0f);

}  // namespace

// Returns the member frame, so the reference's contents last only until the next build(). clear()
// keeps the vectors' room for reuse. Fields not set here, such as showFps and the output size,
// keep whatever the caller last put in them.
RenderFrame& SceneRenderer::build(Scene& scene, int width, int height, float now) {
  frame_.width = width;
  frame_.height = height;
  frame_.passes.clear();
  frame_.meshes.clear();
  frame_.particles.clear();
  frame_.ui.clear();
  addPasses(scene, width, height);
  addMeshes(scene);
  addUi(scene, height, now);
  // Must come after addUi(): the list is painted in order, so only the last entry covers every
  // widget.
  if (float black = sceneFade(scene, now); black > 0)
    frame_.ui.push_back(UiRect{0, 0, float(width), float(height), Color{0, 0, 0, black}});
  return frame_;
}

void SceneRenderer::addPasses(Scene& scene, int width, int height) {
  std::vector<const Camera*> cameras;
  for (const auto& obj : scene.objects())
    if (auto* cam = obj->getComponent<Camera>(); cam && cam->isActiveAndEnabled()) cameras.push_back(cam);
  // Lower depths draw first and higher ones over them. The stable sort keeps cameras of equal
  // depth in scene order, so their overlap doesn't change between frames.
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  const Environment& env = scene.environment();
  for (const Camera* cam : cameras) {
    CameraPass pass;
    pass.view = cam->view();
    pass.proj = cam->projection(width, height);
    pass.sky = env.sky;
    pass.skyTop = env.skyTop;
    pass.ballRim = env.ballRim;
    pass.clearColor = cam->clearSky;
    pass.lightDir = env.lightDirection;
    pass.lightColor = env.lightColor;
    pass.ambient = env.ambient;
    // The scene's fog distances count only when its fogEnd is above 0, and then both are taken.
    // Otherwise they follow the camera: a farClip of 100 gives fog from 45 to 100.
    pass.fogStart = env.fogEnd > 0 ? env.fogStart : cam->farClip * 0.45f;
    pass.fogEnd = env.fogEnd > 0 ? env.fogEnd : cam->farClip;
    frame_.passes.push_back(pass);
  }
}

void SceneRenderer::addMeshes(Scene& scene) {
  for (const auto& obj : scene.objects()) {
    // Skips the object's particles as well as its mesh.
    if (!obj->activeInHierarchy()) continue;
    if (auto* mr = obj->getComponent<MeshRenderer>(); mr && mr->enabled()) {
      MeshDraw d;
      d.kind = mr->mesh;
      d.model = obj->transform().localToWorld();
      // Without a material the draw keeps MeshDraw's default colour and shininess, and is still
      // added.
      if (const Material* m = mr->material) {
        d.color = m->color;
        d.shininess = m->shininess;
        // Tiling is copied only along with a texture, as it has no effect on a flat colour.
        if (!m->texture.empty() && textures_) {
          d.texture = textures_(m->texture);
          d.tiling[0] = m->tiling[0];
          d.tiling[1] = m->tiling[1];
        }
      }
      // The range check comes before the cast, so a number outside the enum leaves the mark at
      // None.
      if (mr->mark > 0 && mr->mark < kSurfaceMarkCount) d.mark = static_cast<SurfaceMark>(mr->mark);
      frame_.meshes.push_back(d);
    }
    // particles() is more than a getter: it makes a burst not yet made and applies the motion
    // saved up since the last draw.
    if (auto* ps = obj->getComponent<ParticleSystem>(); ps && ps->enabled())
      for (const Particle& p : ps->particles()) {
        // Life left, from 1 at birth to 0: with a lifetime of 0.6 and an age of 0.15 it is 0.75. A
        // lifetime of 0 or less gives 0 instead of dividing by it.
        float life = ps->lifetime > 0 ? std::clamp(1.0f - p.age / ps->lifetime, 0.0f, 1.0f) : 0.0f;
        Color c = ps->color;
        c.a *= life;
        // Size goes from full to half while alpha goes to 0; at life 0.75 the quad is 0.875 of its
        // size.
        frame_.particles.push_back({p.position, ps->size * (0.5f + 0.5f * life), c, true, 1});
      }
  }
}

void SceneRenderer::addUi(Scene& scene, int height, float now) {
  UiSystem::drawOrder(scene, order_);
  for (GameObject* obj : order_) addWidget(*obj, height, now);
}

// Pushes an object's parts back to front: image, slider, field, button label, text. Reordering the
// blocks changes what covers what. Without a RectTransform there is no place to draw, so nothing
// is added.
void SceneRenderer::addWidget(GameObject& obj, int height, float now) {
  auto* rt = obj.getComponent<RectTransform>();
  if (!rt) return;
  const Fade& fade = rt->fade;
  const float alpha = fade.alpha(now);
  // A null widget never shows. A disabled one still does while the fade's drawsOff() holds for its
  // part.
  auto shows = [&](const Component* widget, Fade::Part part) {
    return widget && (widget->enabled() || fade.drawsOff(part, now));
  };
  ScreenRect r = rt->rect(height);
  float s = RectTransform::uiScale(height) * obj.transform().lossyScale().x;
  // The shake is scaled like the canvas and applied before held(), so the press test follows the
  // rectangle as it is drawn.
  r.x += rt->shake.offset(now) * RectTransform::uiScale(height);
  auto* button = obj.getComponent<Button>();
  const bool dim = button && !button->interactable;
  float shade = 1.0f;
  // Tested against the full rectangle before shrinking, so a finger near the edge still counts as
  // on the button.
  if (button && held(*button, obj.scene().engine().input(), r)) {
    shade = kHeldShade;
    r = shrunk(r, kHeldScale);
    s *= kHeldScale;
  }
  // Dimming comes first, then the held shade and the fade. The slider and field colours bypass
  // this and take only the fade.
  auto tint = [&](Color c) { return shaded(dim ? dimmed(c) : c, shade, alpha); };
  if (auto* img = obj.getComponent<Image>(); shows(img, Fade::kImage)) {
    UiRect ui{r.x, r.y, r.w, r.h, tint(img->color)};
    if (!img->sprite.name.empty() && sprites_) ui.sprite = sprites_(img->sprite.name);
    ui.radius = img->cornerRadius * s;
    ui.gradient = button ? 0.18f : 0.06f;
    // Only rounded images without a sprite cast a shadow. A name that resolves to a null id counts
    // as having no sprite.
    ui.shadow = img->cornerRadius > 0 && ui.sprite.isNull() ? 6.0f * s : 0.0f;
    frame_.ui.push_back(ui);
  }
  if (auto* slider = obj.getComponent<Slider>(); shows(slider, Fade::kSlider)) {
    float span = slider->maxValue - slider->minValue;
    // Value 2.5 in a range of 0 to 10 gives 0.25. An empty or reversed range gives 0, which also
    // avoids the division.
    float f = span > 0 ? std::clamp((slider->value - slider->minValue) / span, 0.0f, 1.0f) : 0.0f;
    UiRect back{r.x, r.y, r.w, r.h, shaded(slider->backColor, 1, alpha), r.h * 0.5f};
    frame_.ui.push_back(back);
    UiRect fill{r.x, r.y, r.w * f, r.h, shaded(slider->fillColor, 1, alpha), r.h * 0.5f};
    fill.gradient = 0.25f;
    // At the minimum the fill has no width and is left out.
    if (fill.w > 0) frame_.ui.push_back(fill);
  }
  // A field linked to a Text widget leaves the drawing to it.
  if (auto* field = obj.getComponent<InputField>(); shows(field, Fade::kField) && !field->textComponent) {
    bool empty = field->text.empty();
    Color c = shaded(field->color, 1, alpha);
    if (empty) c.a *= 0.45f;
    // The caret is added to the real text, not the placeholder, so a focused empty field
    // alternates between "|" and its placeholder every half second.
    std::string shown = empty ? field->placeholder : field->text;
    // A blinking caret while focused.
    if (field->focused && std::fmod(now, 1.0f) < 0.5f) shown = field->text + "|";
    frame_.ui.push_back(UiText{shown, static_cast<float>(field->fontSize) * s, c, r.x, r.y, r.w, r.h, TextAlign::Center});
  }
  // shows() also covers the null button, so it has to stay first in this condition.
  if (shows(button, Fade::kLabel) && !button->label.empty() && button->labelSize > 0)
    frame_.ui.push_back(UiText{button->label, static_cast<float>(button->labelSize) * s, tint(button->labelColor), r.x, r.y,
                               r.w, r.h, TextAlign::Center, true});
  if (auto* text = obj.getComponent<Text>(); shows(text, Fade::kText) && text->fontSize > 0)
    frame_.ui.push_back(UiText{text->content, static_cast<float>(text->fontSize) * s, tint(text->color), r.x, r.y, r.w, r.h,
                               text->align, true, text->outline});
}

}  // namespace engine
