// Fade: a widget object's opacity over a short show or hide, counted from the
// engine clock when it began. Owns no widget: the renderer asks it per frame.
#pragma once

namespace engine {

class Fade {
 public:
  // Which widgets of the object a fade out keeps drawing after they were switched off.
  enum Part : unsigned { kImage = 1, kText = 2, kLabel = 4, kSlider = 8, kField = 16 };
  static constexpr float kSeconds = 0.15f;

  // A show (in) or hide (out) starting at `now`; `shown` lists the parts that
  // were on when a hide began (parts already off stay off).
  void begin(float now, bool in, unsigned shown = 0, float seconds = kSeconds);
  // 1 when no fade runs; rises from 0 over a fade in, falls toward 0 over a fade out.
  float alpha(float now) const;
  // True while a fade out still draws `part` though the widget is off.
  bool drawsOff(Part part, float now) const;

 private:
  float start_ = 0.0f;
  float seconds_ = 0.0f;  // 0: no fade has begun
  bool in_ = true;
  unsigned shown_ = 0;
};

}  // namespace engine
