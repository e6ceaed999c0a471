// ConsentRequest: flags count only when they read exactly 1; the under-age
// tag wins over the non-personalised flag.
#include "game/services/ConsentRequest.h"

#include "engine/store/PrefStore.h"
#include "game/state/PrefKeys.h"

namespace game {

// Turns the stored answers into an ad request and tells callers whether those answers exist yet.
// answered tests only that both keys are present, so a stored kNpa of 0 counts as an answer.
bool ConsentRequest::answered(const engine::PrefStore& store) {
  return store.hasKey(prefs::kMaxAdContentRating) && store.hasKey(prefs::kNpa);
}

ads::AdRequest ConsentRequest::build(const engine::PrefStore& store, const std::string& testDeviceId) {
  const std::string rating = store.getString(prefs::kMaxAdContentRating);
  const int npa = store.getInt(prefs::kNpa);
  const int underAge = store.getInt(prefs::kTagForUnderAgeOfConsent);
  ads::AdRequest::Builder request;
  request.addTestDevice("SIMULATOR").addTestDevice(testDeviceId).addExtra("max_ad_content_rating", rating);
  // With both flags at 1 only the under-age tag is added; with underAge 0 and npa 1, the npa extra
  // goes out instead.
  if (underAge == 1) request.addExtra("tag_for_under_age_of_consent", "true");
  else if (npa == 1) request.addExtra("npa", "1");
  return request.build();
}

}  // namespace game
