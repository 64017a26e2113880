#pragma once
// The writes of the milk module: one cow's control with her lactation carried forward, and the
// deletion of a control with the roll-back of her lactation.
#include <cstdint>
#include <string>

#include "store/milk_records.h"
#include "store/repro_records.h"

namespace milk {

// The control number proposed for a cow: her current lactation's last control number plus one
// (1 without a lactation).
std::int16_t nextControlNo(const std::string& shownNationalNo);

// Writes control `r` of the cow it names (r.ShownNationalNo, r.Quantity, r.ControlNo,
// r.ControlDate filled): the control, carrying her running total (her current lactation's total
// plus the quantity), goes to the next record number and the counter follows; last her current
// lactation, when she has one, takes the control's number, date and total. When a write fails,
// what was written before it is put back and the failure names the file; a power cut never leaves
// a lactation counting a control that is not counted.
struct Recorded {
  store::WriteResult written;  // the file that could not be written, or the register full
  std::int32_t recNo = 0;      // the control's record number
  bool ok() const { return recNo > 0; }
};
Recorded recordControl(store::MilkControlRecord& r);

// The first text of control `r` (quantity, daily yield, rates, reference) that its field would
// not hold whole, or &MilkControlRecord::CumulatedQuantity when the running total the control
// would give the cow's lactation is too long; nullptr when recordControl can store it all whole.
// A save refuses such a control before it writes anything.
std::string store::MilkControlRecord::*firstCutFigure(const store::MilkControlRecord& r);

// Deletes control `recNo` (1..counter, a live one; anything else does nothing): its slot is marked
// "@@@" for good and the counter stays. When the control belongs to the cow's current lactation
// (same calving date), that lactation is recomputed from its remaining live controls (see
// progressFrom); a control of an earlier lactation leaves her lactations as they are. Her
// lactation is rewritten before the control is marked, so that a power cut never leaves a
// lactation counting a deleted control; when a write fails, what was written before it is put
// back and nothing is deleted.
struct Deleted {
  store::WriteResult written;  // the file that could not be written
  bool deleted = false;
  bool lactationRolledBack = false;
};
Deleted deleteControl(std::int32_t recNo);

}  // namespace milk
