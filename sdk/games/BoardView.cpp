// BoardView: the answer is checked row by row: a row without a rank, a name
// or a whole total makes the answer unreadable, not a gap on the screen.
#include "sdk/games/BoardView.h"

#include <nlohmann/json.hpp>

namespace games {

namespace {

using Json = nlohmann::json;

// Fills `row` as it goes, so after a false the caller must throw it away; only the checks above
// the assignments keep get() from meeting a missing or mistyped field.
bool readRow(const Json& j, const std::string& playerId, BoardView::Row& row) {
  if (!j.is_object()) return false;
  const auto rank = j.find("rank"), id = j.find("id"), name = j.find("name"), total = j.find("total");
  if (rank == j.end() || !rank->is_number_integer() || id == j.end() || !id->is_string() || name == j.end() ||
      !name->is_string() || total == j.end() || !total->is_number_integer())
    return false;
  row.rank = rank->get<int>();
  row.id = id->get<std::string>();
  row.name = name->get<std::string>();
  row.total = total->get<std::int64_t>();
  // An empty playerId marks no row, even one whose id is empty too.
  row.player = !playerId.empty() && row.id == playerId;
  return row.rank >= 1;
}

bool readRows(const Json& j, const char* key, std::size_t most, const std::string& playerId,
              std::vector<BoardView::Row>& out) {
  const auto it = j.find(key);
  if (it == j.end() || !it->is_array()) return false;
  for (const Json& e : *it) {
    BoardView::Row row;
    if (!readRow(e, playerId, row)) return false;
    // Rows beyond `most` are still checked but not kept, so a malformed eleventh top entry fails
    // the whole answer.
    if (out.size() < most) out.push_back(std::move(row));
  }
  return true;
}

}  // namespace

bool BoardView::parse(const std::string& json, const std::string& playerId, BoardView& out) {
  // With exceptions off, broken JSON yields a discarded value, which is no object and so fails the
  // next test.
  const Json j = Json::parse(json, nullptr, false);
  if (!j.is_object()) return false;
  BoardView v;
  // Four neighbours plus the player's own row: up to 5 rows around.
  if (!readRows(j, "top", kTop, playerId, v.top) || !readRows(j, "around", kAround + 1, playerId, v.around))
    return false;
  // A missing or null "me" is an unranked player: rank and total stay empty.
  const auto me = j.find("me");
  if (me != j.end() && !me->is_null()) {
    if (!me->is_object() || !me->contains("rank") || !(*me)["rank"].is_number_integer() || !me->contains("total") ||
        !(*me)["total"].is_number_integer())
      return false;
    v.rank = (*me)["rank"].get<int>();
    v.total = (*me)["total"].get<std::int64_t>();
  }
  // Only these four fields change; offline, asOf, name and nameStatus keep what the caller had.
  out.top = std::move(v.top);
  out.around = std::move(v.around);
  out.rank = v.rank;
  out.total = v.total;
  return true;
}

}  // namespace games
