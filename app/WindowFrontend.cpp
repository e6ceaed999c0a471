// WindowFrontend: window input into the engine, scene into the renderer.
// Owns the window and renderer for the run; the frame loop itself is RunLoop's.
#include "app/WindowFrontend.h"

#include <algorithm>
#include <ostream>

#include "app/Options.h"
#include "engine/core/Engine.h"
#include "engine/render/server/Renderer.h"
#include "engine/core/Scene.h"
#include "engine/platform/Url.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace app {

std::unique_ptr<Frontend> WindowFrontend::open(engine::Engine& engine, const Options& options, std::ostream& err) {
  engine::WindowOptions wo;
  wo.fullscreen = options.fullscreen;
  wo.title = engine.productName();
  std::string error;
  auto window = engine::Window::open(wo, error);
  if (!window) {
    err << "zorvika: cannot open a window (" << error << "); run with --headless\n";
    return nullptr;
  }
  // When this fails, the window opened above is closed as its pointer leaves scope.
  auto renderer = engine::Renderer::create(engine::RendererOptions{}, error);
  if (!renderer) {
    err << "zorvika: cannot draw in the window (" << error << ")\n";
    return nullptr;
  }
  engine.screen().setSize(window->width(), window->height());
  engine.setLinkOpener([&engine](const std::string& url) {
    std::string problem;
    if (!engine::openUrl(url, problem)) engine.errors() << "zorvika: cannot open " << url << ": " << problem << "\n";
  });
  // Plain new, because the constructor is private and std::make_unique could not reach it.
  return std::unique_ptr<Frontend>(new WindowFrontend(engine, std::move(window), std::move(renderer)));
}

// pictures_ takes a reference to the renderer, so it must stay declared after renderer_: it is
// then built later and destroyed earlier.
WindowFrontend::WindowFrontend(engine::Engine& engine, std::unique_ptr<engine::Window> window,
                               std::unique_ptr<engine::Renderer> renderer)
    : engine_(engine), window_(std::move(window)), renderer_(std::move(renderer)), pictures_(engine, *renderer_) {
  pictures_.wire(scene_);
}

// Defined here, where Renderer is a complete type; the header only forward-declares it, which is
// not enough to delete it.
WindowFrontend::~WindowFrontend() = default;

bool WindowFrontend::feedInput(engine::Input& input) {
  // Swaps only if render() drew since the last call; clearing drawn_ then keeps one frame from
  // being presented twice.
  if (drawn_) window_->swap();  // vsync paces the loop here
  drawn_ = false;
  window_->pollEvents(input_);
  if (input_.quit) return false;
  // Must come before the scales below, which read the game's resolution back from the screen.
  engine_.screen().setSize(input_.width, input_.height);
  // The pointer comes in drawable pixels; the game sees its own resolution.
  const engine::Screen& screen = engine_.screen();
  // Drawable to game pixels: with a drawable 2000 wide and a game 1000 wide, sx is 0.5 and a
  // pointer at 600 lands at 300. A zero size gives 1 instead of a division by zero.
  const float sx = input_.width > 0 ? float(screen.width()) / float(input_.width) : 1.0f;
  const float sy = input_.height > 0 ? float(screen.height()) / float(input_.height) : 1.0f;
  // A click shorter than a frame still counts as one frame of touch.
  input.setTouch(input_.pointerHeld || input_.pointerPressed, input_.pointerX * sx, input_.pointerY * sy);
  for (engine::Key k : input_.keysPressed) {
    // F3 is kept from the game; other keys pass through.
    if (k == engine::Key::F3) showFps_ = !showFps_;
    else input.pressKey(k);
  }
  if (!input_.text.empty()) input.addText(input_.text);
  return true;
}

void WindowFrontend::render(engine::Engine& engine) {
  // Leaves drawn_ false, so nothing is swapped and a screenshot is refused.
  if (!engine.hasScene()) return;
  const engine::Screen& screen = engine.screen();
  engine::RenderFrame& frame = scene_.build(engine.scene(), screen.width(), screen.height(), engine.clock().now());
  // Drawn at the game's resolution, stretched onto the whole drawable.
  frame.outputWidth = screen.deviceWidth();
  frame.outputHeight = screen.deviceHeight();
  frame.showFps = showFps_;
  // Added after the scene is built, so the trail and caption follow the scene's own entries in the
  // frame's UI list.
  drawTrail(frame);
  renderer_->render(frame);
  drawn_ = true;
  showTextEntry(engine);
}

void WindowFrontend::showTextEntry(engine::Engine& engine) {
  engine::InputField* field = engine::UiSystem::focusedField(engine.scene());
  auto* rt = field ? field->gameObject().getComponent<engine::RectTransform>() : nullptr;
  // Reached with no focused field, or one without a rectangle; null then ends text entry.
  if (!rt) {
    window_->setTextEntry(nullptr);
    return;
  }
  // The field's rectangle is in game pixels; the window wants drawable ones.
  const engine::Screen& screen = engine.screen();
  // The reverse of feedInput()'s scaling: a game 1000 wide on a device 2000 wide puts a field at x
  // 100, width 300, at 200 and 600. The max keeps a zero size from dividing.
  const float sx = float(screen.deviceWidth()) / float(std::max(1, screen.width()));
  const float sy = float(screen.deviceHeight()) / float(std::max(1, screen.height()));
  const engine::ScreenRect r = rt->rect(screen.height());
  entry_.x = r.x * sx;
  entry_.y = r.y * sy;
  entry_.width = r.w * sx;
  entry_.height = r.h * sy;
  entry_.text = field->text;
  entry_.keypad = field->keypad;
  window_->setTextEntry(&entry_);
}

void WindowFrontend::showTrail(const std::vector<std::pair<float, float>>& points, const std::string& caption) {
  // Stays on every later frame until the next call; empty points and an empty caption remove it.
  trail_ = points;
  caption_ = caption;
}

// The newest point largest and most opaque, so the finger's way reads at a glance.
void WindowFrontend::drawTrail(engine::RenderFrame& frame) const {
  const std::size_t n = trail_.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Runs from 1/n for the oldest point to 1 for the newest. Four points get sizes 15.5, 21, 26.5
    // and 32, and opacities 0.3, 0.45, 0.6 and 0.75.
    const float share = float(i + 1) / float(n);
    const float size = 10.0f + 22.0f * share;
    engine::UiRect dot;
    // Points are centres, while a rectangle starts at its corner, hence half the size off.
    dot.x = trail_[i].first - size / 2;
    dot.y = trail_[i].second - size / 2;
    dot.w = dot.h = size;
    dot.radius = size / 2;
    dot.color = {1.0f, 1.0f, 1.0f, 0.15f + 0.6f * share};
    // Only the newest point gets a border.
    dot.border = i + 1 == n ? 2.0f : 0.0f;
    dot.borderColor = {0.1f, 0.3f, 0.9f, 0.9f};
    frame.ui.emplace_back(dot);
  }
  if (caption_.empty()) return;
  engine::UiText text;
  text.text = caption_;
  text.size = 22.0f;
  text.color = {1.0f, 1.0f, 1.0f, 1.0f};
  text.x = 0;
  text.y = 8;
  text.w = float(frame.width);
  text.h = 30;
  text.outline = true;
  frame.ui.emplace_back(text);
}

bool WindowFrontend::screenshot(const std::string& file, std::string& error) {
  // Works only between render() and the next feedInput(), whose swap gives the back buffer away.
  if (!drawn_) {
    error = "no frame has been drawn yet";
    return false;
  }
  return renderer_->screenshot(file, error);
}

}  // namespace app
