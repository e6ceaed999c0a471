// MenuDialogs: every dialog of the menu scene, one row each: the handlers that
// show and hide it, its widgets in switching order (a full-screen dim first:
// it takes the taps, and its state is whether the dialog is open), the title
// it writes and the dialog it may open in front of. Menu registers both
// handlers of every row; a new dialog is a row here and its objects in the
// menu scene.
#pragma once

#include <array>
#include <cstddef>
#include <iterator>
#include <string_view>

#include "game/Dialog.h"

namespace game {

struct MenuDialog {
  // A text of the dialog set, once it shows, to the app's name and maybe its version.
  struct Title {
    const char* object = nullptr;  // null: no title
    bool withVersion = false;      // "<name> v <version>"
  };

  // Which open dialog this one may stand in front of; every other open one
  // keeps it shut. The exit question stands in front of any.
  struct Front {
    bool ofAny = false;
    const char* of = nullptr;  // the show handler of the one dialog it opens from
  };

  game::Dialog dialog;
  Title title{};
  Front front{};
};

namespace detail {
using W = game::Dialog::Widgets;
}  // namespace detail

inline constexpr MenuDialog kMenuDialogs[] = {
    {{"OnExitClick",
      "OnExitNoClick",
      {{"ExitDim", detail::W::Image},
       {"ExitDialog", detail::W::Image},
       {"ExitYesButton", detail::W::ButtonThenImage},
       {"ExitText", detail::W::Text},
       {"ExitNoButton", detail::W::ButtonThenImage}}},
     {},
     {true}},
    {{"OnMoreClick",
      "OnMoreBackClick",
      {{"MoreDim", detail::W::Image},
       {"MoreDialog", detail::W::Image},
       {"BackMoreButton", detail::W::ButtonThenImage},
       {"MoreCompanyText", detail::W::Text},
       {"MoreGameTitle", detail::W::Text},
       {"MoreSiteText", detail::W::Text},
       {"EuConsentButton", detail::W::ImageThenButton},
       {"EuConsentText", detail::W::Text}}},
     {"MoreGameTitle", true}},
    // The back label is switched twice; harmless, and kept as the dialog always did.
    {{"OnAdWatchClick",
      "OnAdWatchBackClick",
      {{"AdWarningDim", detail::W::Image},
       {"AdWarningDialog", detail::W::Image},
       {"BackAdWarningButton", detail::W::ButtonThenImage},
       {"BackAdWarningText", detail::W::Text},
       {"AdWarningText", detail::W::Text},
       {"AdWarningDetail1", detail::W::Text},
       {"AdWarningDetail2", detail::W::Text},
       {"BackAdWarningText", detail::W::Text}}}},
    {{"ShowRate",
      "OnRateNoClick",
      {{"RateDim", detail::W::Image},
       {"RateDialog", detail::W::Image},
       {"RateYesButton", detail::W::ButtonThenImage},
       {"RateText", detail::W::Text},
       {"RateNoButton", detail::W::ButtonThenImage},
       {"RateImage", detail::W::Image}}}},
    {{"ShowDialogLogin",
      "HideDialogLogin",
      {{"LoginDim", detail::W::Image},
       {"LoginDialog", detail::W::Image},
       {"LoginNoButton", detail::W::ImageThenButton},
       {"LoginYesButton", detail::W::ImageThenButton},
       {"LoginText", detail::W::Text},
       {"LoginStatusText", detail::W::Text}}}},
    {{"ShowDialogAge",
      "HideDialogAge",
      {{"AgeDim", detail::W::Image},
       {"AgeDialog", detail::W::Image},
       {"AgeQuestion", detail::W::Text},
       {"BirthYearText", detail::W::Text},
       {"InputFieldYear", detail::W::ImageThenInput},
       {"PlaceholderYear", detail::W::Text},
       {"ConfirmButton", detail::W::ImageThenButton},
       {"ConfirmText", detail::W::Text}}}},
    {{"ShowDialogEuConsent",
      "HideDialogEuConsent",
      {{"EuConsentDim", detail::W::Image},
       {"EuConsentDialog", detail::W::Image},
       {"EuConsentImage", detail::W::Image},
       {"EuConsentGameTitle", detail::W::Text},
       {"EuConsentQuestion1", detail::W::Text},
       {"EuConsentQuestion2", detail::W::Text},
       {"EuConsentQuestion3", detail::W::Text},
       {"EuConsentYesButton", detail::W::ImageThenButton},
       {"EuConsentYesText", detail::W::Text},
       {"EuConsentNoButton", detail::W::ImageThenButton},
       {"EuConsentNoText", detail::W::Text}}},
     {"EuConsentGameTitle", false},
     {false, "OnMoreClick"}},
    {{"ShowInvalidYear",
      "HideInvalidYear",
      {{"InvalidYearDim", detail::W::Image},
       {"DialogInvalidYear", detail::W::Image},
       {"TextInvalidYear", detail::W::Text},
       {"ButtonInvalidYearCancel", detail::W::ButtonThenImage}}},
     {},
     {false, "ShowDialogAge"}},
};

// The row shown by `handler`; a name no row has does not compile where a
// constant needs it.
constexpr const MenuDialog& menuDialogShownBy(std::string_view handler) {
  for (const MenuDialog& d : kMenuDialogs)
    if (handler == d.dialog.showHandler()) return d;
  throw "no menu dialog is shown by this handler";
}

// Handler names are unique: a scene binds them by name.
constexpr bool menuDialogNamesAreUnique() {
  std::array<std::string_view, 2 * std::size(kMenuDialogs)> names{};
  std::size_t n = 0;
  for (const MenuDialog& d : kMenuDialogs) {
    names[n++] = d.dialog.showHandler();
    names[n++] = d.dialog.hideHandler();
  }
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 1; j < n; ++j)
      if (names[i] == names[j]) return false;
  return true;
}
static_assert(menuDialogNamesAreUnique());

// The dialogs that code opens or closes, beside their buttons.
namespace dialogs {
inline constexpr const MenuDialog& kExit = menuDialogShownBy("OnExitClick");
inline constexpr const MenuDialog& kMore = menuDialogShownBy("OnMoreClick");
inline constexpr const MenuDialog& kRate = menuDialogShownBy("ShowRate");
inline constexpr const MenuDialog& kLogin = menuDialogShownBy("ShowDialogLogin");
inline constexpr const MenuDialog& kAge = menuDialogShownBy("ShowDialogAge");
inline constexpr const MenuDialog& kConsent = menuDialogShownBy("ShowDialogEuConsent");
inline constexpr const MenuDialog& kInvalidYear = menuDialogShownBy("ShowInvalidYear");
}  // namespace dialogs

}  // namespace game
