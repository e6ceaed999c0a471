// UnlockChain: which map a won map opens, and the key that records it.
// Rock stands outside the chain.
#pragma once

struct Unlock {
  const char* key;
  int nextMap;
};

class UnlockChain {
 public:
  // Null when winning `wonMap` opens nothing (Rock, Hill, any other number).
  static const Unlock* find(int wonMap);
};
