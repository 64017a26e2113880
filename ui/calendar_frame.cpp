/*
 * Shows a month calendar in a frame and copies the day chosen there into one of the window's date
 * boxes. CalendarFrameOpen stores the box's index in session::g_CalendarTarget, and the handlers
 * set by WireCalendarFrame look the box up from it at the click. That index is shared by the whole
 * session, so the latest opening decides the target.
 */
#include "ui/calendar_frame.h"

#include "session/herd.h"
#include "session/program.h"
#include "base/convert.h"

namespace ui {

CalendarFrame BuildCalendarFrame(forms::Form& form, int left, int top) {
  CalendarFrame cal;
  cal.frame = &form.add<forms::Frame>("FrameCalendrier");
  cal.frame->move(left, top, 4095, 2775);
  cal.frame->setCaption("Kelvane - Calendrier");
  cal.frame->setBackColor(CalendarBack);
  cal.frame->setForeColor(forms::RGB(255, 255, 255));
  cal.frame->setVisible(false);

  cal.view = &form.add<forms::MonthView>("MonthView");
  cal.view->setContainer(cal.frame);
  cal.view->move(120, 240, 2820, 2370);

  cal.today = &form.add<forms::CommandButton>("MonthViewCommand");
  cal.today->setContainer(cal.frame);
  cal.today->setCaption("Date du Jour");
  cal.today->move(3000, 1080, 975, 615);

  cal.close = &form.add<forms::CommandButton>("CommandCalend");
  cal.close->setContainer(cal.frame);
  cal.close->setCaption("X");
  cal.close->move(3840, 0, 255, 255);
  return cal;
}

void CalendarFrameOpen(const CalendarFrame& cal, int index) {
  session::g_CalendarTarget = index;
  cal.frame->setVisible(true);
}

void CalendarFrameDay(const CalendarFrame& cal, forms::MaskEdBox& target, const base::Date& day) {
  target.setText(base::formatDate(day));
  cal.view->setValue(day);
  cal.frame->setVisible(false);
}

void CalendarFrameToday(const CalendarFrame& cal, forms::MaskEdBox& target) {
  target.setText(session::g_RefDate);
  // A reference date that does not parse still goes into the box as text; only the calendar keeps
  // its former day.
  if (const auto d = base::parseDate(session::g_RefDate)) cal.view->setValue(*d);
  cal.frame->setVisible(false);
}

void CalendarFrameClose(const CalendarFrame& cal) { cal.frame->setVisible(false); }

// The handlers keep references to cal and boxes, so both must outlive the controls' events. When
// the window has no box of the stored index, a click writes nothing and leaves the frame open.
void WireCalendarFrame(const CalendarFrame& cal, forms::ControlArray<forms::MaskEdBox>& boxes) {
  cal.view->onDateClick = [&cal, &boxes](const base::Date& d) {
    if (boxes.exists(session::g_CalendarTarget)) CalendarFrameDay(cal, boxes(session::g_CalendarTarget), d);
  };
  cal.today->onClick = [&cal, &boxes] {
    if (boxes.exists(session::g_CalendarTarget)) CalendarFrameToday(cal, boxes(session::g_CalendarTarget));
  };
  cal.close->onClick = [&cal] { CalendarFrameClose(cal); };
}

}  // namespace ui
