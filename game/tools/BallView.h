// BallView: the live balls a person could see this frame: on the screen, at
// least a millimetre across on a 65 mm tall phone screen, with nothing opaque
// drawn between the camera and the ball (a wall, a prop, a HUD picture).
#pragma once

#include <vector>

#include "engine/math/Mat4.h"
#include "engine/math/Vec3.h"
#include "game/tools/SeenBall.h"

namespace engine {
class Camera;
class GameObject;
class Scene;
class Screen;
}  // namespace engine

namespace game {

// How a drawn mesh is tested in its own space: its unit box (the box, plane,
// ramp, cylinder and cone lie inside it), the sphere or the capsule it holds.
enum class BallShape { Box, Sphere, Capsule };

class BallView {
 public:
  static constexpr float kLeastMm = 1.0f;
  // The layer of the in-play effects (pops, glows, banners): looks that come
  // and go with the player's own play, so they hide no ball from the built-in player.
  static constexpr int kEffectsLayer = 5;

  // The balls in sight, nearest `home` first, until `most` are found.
  void look(engine::Scene& scene, const engine::Screen& screen, const engine::Camera& camera, engine::Vec3 home,
            std::size_t most, std::vector<SeenBall>& out);

 private:
  struct Occluder {
    engine::Mat4 toLocal;   // the object's unit mesh is [-0.5, 0.5] on each axis
    BallShape shape = BallShape::Box;
    engine::Vec3 low, high; // world bounds, to skip it cheaply
  };
  struct Candidate {
    engine::GameObject* ball;
    engine::Vec3 screen;
    float distance;
  };

  void gatherOccluders(engine::Scene& scene);
  // Something drawn lies on the line from `eye` to `to`.
  bool blocked(engine::Vec3 eye, engine::Vec3 to) const;
  // A HUD picture covers the screen point.
  bool underPicture(engine::Vec3 p, int screenHeight) const;

  std::vector<Occluder> occluders_;
  std::vector<Candidate> candidates_;
  std::vector<engine::GameObject*> order_;
};

}  // namespace game
