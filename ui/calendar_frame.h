#pragma once
// The calendar frame beside a window's date boxes ("Kelvane - Calendrier"): a button beside date
// box i opens it for that box (g_CalendarTarget), a clicked day or "Date du Jour" writes into the
// box and closes it, "X" closes it. The written date is tested when the user next leaves the box.
#include "forms/controls.h"
#include "forms/form.h"
#include "base/convert.h"

namespace ui {

inline constexpr forms::Color CalendarBack = forms::RGB(179, 200, 227);

struct CalendarFrame {
  forms::Frame* frame = nullptr;          // FrameCalendrier
  forms::MonthView* view = nullptr;       // MonthView
  forms::CommandButton* today = nullptr;  // MonthViewCommand "Date du Jour"
  forms::CommandButton* close = nullptr;  // CommandCalend "X"
};

// Creates the frame and its three controls on a window, hidden, 4095 x 2775 twips at (left, top).
// The window wires the events to its handlers.
CalendarFrame BuildCalendarFrame(forms::Form& form, int left, int top);

// A calendar button beside date box `index`: remembers the box and shows the frame (its date and
// the focus are left as they are).
void CalendarFrameOpen(const CalendarFrame& cal, int index);
// A day clicked: written as "dd/mm/yyyy" into the target box, then the frame is hidden.
void CalendarFrameDay(const CalendarFrame& cal, forms::MaskEdBox& target, const base::Date& day);
// "Date du Jour": the reference date into the target box and the calendar, then hidden.
void CalendarFrameToday(const CalendarFrame& cal, forms::MaskEdBox& target);
// "X": hidden, nothing written.
void CalendarFrameClose(const CalendarFrame& cal);

// Wires the frame of a window to its date boxes: a clicked day and "Date du Jour" fill the box
// the frame was opened for (when the window has that box), "X" closes the frame.
void WireCalendarFrame(const CalendarFrame& cal, forms::ControlArray<forms::MaskEdBox>& boxes);

}  // namespace ui
