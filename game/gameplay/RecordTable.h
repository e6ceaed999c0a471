// RecordTable: the preference keys of each map's three bests (coins, time,
// difficulty).
#pragma once

struct MapRecordKeys {
  const char* score;
  const char* time;
  const char* difficulty;
};

class RecordTable {
 public:
  // Null for a number outside 1 to 9: such a map keeps no records.
  static const MapRecordKeys* find(int map);
};
