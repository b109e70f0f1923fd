// Helper threads that share the rows of a large draw with the drawing
// thread. Each row of the target is written by one thread only, and a row's
// pixels do not depend on which rows the others take, so the picture is the
// same whoever draws it.
#pragma once

namespace kitblend {

// Calls rows(context, first, end) over [first, end) in pieces of rows,
// some on helper threads, and returns once every piece is drawn. rows must
// write only the target's rows it is given and read nothing another piece
// writes.
using KitRowsJob = void (*)(const void* context, int first, int end);
void KitShareRows(int first, int end, KitRowsJob rows, const void* context);

// How many helper threads draw; 0 draws everything on the calling thread,
// -1 (the default) up to three, one fewer than the processors.
void KitSetDrawHelpers(int count);
// Their number, starting those not running yet.
int KitDrawHelpers();

}  // namespace kitblend
