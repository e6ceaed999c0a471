// MapTable: how each map launches its balls and the spawn bounds it starts
// with; the values a restart returns to.
#pragma once

enum class Launch { None, Force, Velocity };

struct MapSetup {
  Launch launch;
  float x, y, z;  // force or velocity, by `launch`
  float minTimeDelta, maxTimeDelta;
};

class MapTable {
 public:
  // Null for a number outside 1 to 9: such a map launches nothing.
  static const MapSetup* find(int map);
};
