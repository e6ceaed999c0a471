// MenuDialogs: the widgets of every menu dialog in the order they are
// switched on (and off): exit, more, ad warning, rate, login, age, consent,
// invalid year.
#pragma once

#include <array>

#include "game/menu/DialogWidgets.h"

namespace Zorvika::dialogs {

using K = WidgetKind;

inline constexpr std::array<WidgetStep, 6> kExit{{{"ExitDialog", K::Image},
                                                  {"ExitYesButton", K::Button},
                                                  {"ExitYesButton", K::Image},
                                                  {"ExitText", K::Text},
                                                  {"ExitNoButton", K::Button},
                                                  {"ExitNoButton", K::Image}}};

inline constexpr std::array<WidgetStep, 9> kMore{{{"MoreDialog", K::Image},
                                                  {"BackMoreButton", K::Button},
                                                  {"BackMoreButton", K::Image},
                                                  {"MoreCompanyText", K::Text},
                                                  {"MoreGameTitle", K::Text},
                                                  {"MoreSiteText", K::Text},
                                                  {"EuConsentButton", K::Image},
                                                  {"EuConsentButton", K::Button},
                                                  {"EuConsentText", K::Text}}};

inline constexpr std::array<WidgetStep, 6> kAdWarning{{{"AdWarningDialog", K::Image},
                                                       {"BackAdWarningButton", K::Button},
                                                       {"BackAdWarningButton", K::Image},
                                                       {"BackAdWarningText", K::Text},
                                                       {"AdWarningText", K::Text},
                                                       {"BackAdWarningText", K::Text}}};

inline constexpr std::array<WidgetStep, 7> kRate{{{"RateDialog", K::Image},
                                                  {"RateYesButton", K::Button},
                                                  {"RateYesButton", K::Image},
                                                  {"RateText", K::Text},
                                                  {"RateNoButton", K::Button},
                                                  {"RateNoButton", K::Image},
                                                  {"RateImage", K::Image}}};

inline constexpr std::array<WidgetStep, 6> kLogin{{{"LoginDialog", K::Image},
                                                   {"LoginNoButton", K::Image},
                                                   {"LoginNoButton", K::Button},
                                                   {"LoginYesButton", K::Image},
                                                   {"LoginYesButton", K::Button},
                                                   {"LoginText", K::Text}}};

inline constexpr std::array<WidgetStep, 9> kAge{{{"AgeDialog", K::Image},
                                                 {"AgeQuestion", K::Text},
                                                 {"BirthYearText", K::Text},
                                                 {"InputFieldYear", K::Image},
                                                 {"InputFieldYear", K::Input},
                                                 {"PlaceholderYear", K::Text},
                                                 {"ConfirmButton", K::Image},
                                                 {"ConfirmButton", K::Button},
                                                 {"ConfirmText", K::Text}}};

inline constexpr std::array<WidgetStep, 12> kConsent{{{"EuConsentDialog", K::Image},
                                                      {"EuConsentImage", K::Image},
                                                      {"EuConsentGameTitle", K::Text},
                                                      {"EuConsentQuestion1", K::Text},
                                                      {"EuConsentQuestion2", K::Text},
                                                      {"EuConsentQuestion3", K::Text},
                                                      {"EuConsentYesButton", K::Image},
                                                      {"EuConsentYesButton", K::Button},
                                                      {"EuConsentYesText", K::Text},
                                                      {"EuConsentNoButton", K::Image},
                                                      {"EuConsentNoButton", K::Button},
                                                      {"EuConsentNoText", K::Text}}};

inline constexpr std::array<WidgetStep, 4> kInvalidYear{{{"DialogInvalidYear", K::Image},
                                                         {"TextInvalidYear", K::Text},
                                                         {"ButtonInvalidYearCancel", K::Button},
                                                         {"ButtonInvalidYearCancel", K::Image}}};

}  // namespace Zorvika::dialogs
