// The settings dialogs' transfer blocks and the Interval dialog's exchange. The handlers of the
// Location, Show, Date, Time, Direction, Horizontal and About commands are members of
// StarMapWindow (settings_dialogs.cpp); the Interval dialog's handler belongs to the animation.
//
// A number field's block entry holds its initial text (at most four characters; two in the Time
// dialog, five in the Horizontal dialog) and, on OK, what the person left in it; the field's
// capacity, the most characters typing can enter, is its own.
#pragma once

#include "platform/classlib/dialog.h"
#include "scene/layer_table.h"
#include "scene/map_state.h"

#pragma pack(push, 1)
struct IntervalTransfer {
    char StepDays[5];
    char StepMonths[5];
    char StepYears[5];
    ScrollBarData Period; // TimerSeconds, range 1..10
};
#pragma pack(pop)

// The Interval dialog ("INTERVAL") with its controls bound to `transfer`; run it with the
// application's ExecDialog.
Dialog* MakeIntervalDialog(Window* parent, IntervalTransfer& transfer);
// The initial texts and scroll position from the state.
void FillIntervalTransfer(const MapState& state, IntervalTransfer& transfer);
// After OK: the three steps through the integer reader (a field that does not convert keeps its
// value) and the period from the scroll position, kept within 1..10.
void ReadIntervalTransfer(const IntervalTransfer& transfer, MapState& state);

// The check box of the Show dialog ("SHOW") that switches `layer`.
int ShowCheckBox(Layer layer);

// Runs a dialog modally through the application (or directly when there is none) and deletes
// it; answers the button that closed it, -1 when it could not be made.
int RunModal(Window* owner, Dialog* dialog);
