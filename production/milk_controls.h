#pragma once
// The writes of the milk module: one cow's control with her lactation carried forward, and the
// deletion of a control with the roll-back of her lactation.
#include <cstdint>
#include <string>
#include <vector>

#include "store/commit.h"
#include "store/milk_records.h"
#include "store/repro_records.h"

namespace milk {

// The control number proposed for a cow: her current lactation's last control number plus one
// (1 without a lactation).
std::int16_t nextControlNo(const std::string& shownNationalNo);

// Writes the controls of a group of cows as one save, each control `r` naming its cow
// (r.ShownNationalNo, r.Quantity, r.ControlNo, r.ControlDate filled): the controls, each carrying
// its cow's running total (her current lactation's total plus the quantity), go to the next
// record numbers in order and the counter follows; each cow's current lactation, when she has
// one, takes her control's number, date and total. Each r.RecNo and r.CumulatedQuantity are
// filled. Room for every control is checked before the first write; the save is whole or not at
// all: a failed write puts every file back, and a power cut is taken back at the next start.
struct Recorded {
  store::WriteResult written;  // the file that could not be written, or the register full
  std::int32_t recNo = 0;      // the first control's record number
  bool ok() const { return recNo > 0; }
};
// `commit` is the save's (the caller tells a failure with it); it is finished here.
Recorded recordControls(store::Commit& commit, std::vector<store::MilkControlRecord>& controls);
// One cow's control, the same way, through a commit of its own.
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
// lactation and the control are written as one save: whole or not at all, after a failed write
// as after a power cut.
struct Deleted {
  store::WriteResult written;  // the file that could not be written
  bool deleted = false;
  bool lactationRolledBack = false;
};
Deleted deleteControl(store::Commit& commit, std::int32_t recNo);
Deleted deleteControl(std::int32_t recNo);
// The deletion of control `recNo` as the start that took it back names it: the control's date and
// its cow.
store::SaveWords controlDeletionWords(std::int32_t recNo);

}  // namespace milk
