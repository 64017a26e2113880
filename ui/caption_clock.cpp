/*
 * Composes a window's caption with a running clock, and turns a date text into a French day name
 * in steps: number, abbreviation, full name. A text that is no date gives 0, which JourSemaine and
 * then FullDayName turn into empty text.
 */
#include "ui/caption_clock.h"

#include <array>

#include "session/program.h"
#include "forms/runtime.h"
#include "base/convert.h"

namespace ui {

std::string JourSemaine(int weekday) {
  static constexpr std::array<const char*, 7> names{"Dim", "Lun", "Mar", "Mer", "Jeu", "Ven", "Sam"};
  if (weekday < 1 || weekday > 7) return "";
  return names[static_cast<std::size_t>(weekday - 1)];
}

std::string FullDayName(std::string_view a) {
  if (a == "Lun") return "Lundi ";
  if (a == "Mar") return "Mardi ";
  if (a == "Mer") return "Mercredi ";
  if (a == "Jeu") return "Jeudi ";
  if (a == "Ven") return "Vendredi ";
  if (a == "Sam") return "Samedi ";
  if (a == "Dim") return "Dimanche ";
  return "";
}

int WeekdayOf(std::string_view dateText) {
  const auto d = base::parseDate(dateText);
  return d ? base::weekday(*d) : 0;
}

std::string GeneralDateTime() {
  auto& rt = forms::rt();
  return base::formatDate(rt.today()) + " " + base::formatTime(rt.now());
}

void CaptionClock(forms::Form& form, std::string_view title, std::string_view dayName) {
  // Nothing is put between title and dayName, so any blank wanted there has to come from the
  // title.
  std::string caption(title);
  caption += dayName;
  caption += "  ";
  caption += GeneralDateTime();
  caption += session::g_CaptionSuffix;
  form.setCaption(caption);
}

}  // namespace ui
